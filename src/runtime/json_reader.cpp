#include "runtime/json_reader.h"

#include "runtime/string_builder.h"

namespace kx::runtime {

namespace {

// The wording the reader has always used for a key given twice.
const QString kRepeatedKey =
    QStringLiteral("This key is already associated with an element of this collection");

// An excerpt of the text in a message is never longer than this, and a text
// full of faults stops adding messages after kMaxErrorEntries: the message
// only has to say what went wrong, and a hostile answer must not make it huge.
constexpr qsizetype kMaxExcerpt = 1000;
constexpr int kMaxErrorEntries = 200;

bool isNumberChar(QChar c) {
    switch (c.unicode()) {
        case u'+':
        case u'-':
        case u'.':
        case u'e':
        case u'E':
        case u'0':
        case u'1':
        case u'2':
        case u'3':
        case u'4':
        case u'5':
        case u'6':
        case u'7':
        case u'8':
        case u'9':
            return true;
        default:
            return false;
    }
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    return -1;
}

class Reader {
  public:
    explicit Reader(const QString& text) : text_(text), n_(text.size()) {}

    JsonReadResult run() {
        JsonReadResult result;
        skipGap();
        if (pos_ >= n_ || (text_[pos_] != u'{' && text_[pos_] != u'[')) {
            result.errors = QStringLiteral("Invalid JSON");
            return result;
        }
        result.value = readValue(0);
        result.errors = errors_;
        return result;
    }

  private:
    // Blanks, tabs, line ends, parentheses and comments lie between tokens.
    // A lone "/" or "*" is passed over as well.
    void skipGap() {
        while (pos_ < n_) {
            const QChar c = text_[pos_];
            switch (c.unicode()) {
                case u' ':
                case u'\t':
                case u'\r':
                case u'\n':
                case u'(':
                case u')':
                case u'*':
                    ++pos_;
                    continue;
                case u'/':
                    if (pos_ + 1 < n_ && text_[pos_ + 1] == u'/') {
                        pos_ += 2;
                        while (pos_ < n_ && text_[pos_] != u'\n' && text_[pos_] != u'\r') ++pos_;
                    } else if (pos_ + 1 < n_ && text_[pos_ + 1] == u'*') {
                        const qsizetype close = text_.indexOf(u"*/", pos_ + 2);
                        pos_ = close < 0 ? n_ : close + 2;
                    } else {
                        ++pos_;
                    }
                    continue;
                default:
                    return;
            }
        }
    }

    void addError(const QString& entry) {
        if (entries_ >= kMaxErrorEntries) return;
        ++entries_;
        errors_ += entry;
        errors_ += u"\r\n";
    }

    QString position(qsizetype at) const { return QString::number(at + 1); }
    QString excerpt(qsizetype from, qsizetype length = kMaxExcerpt) const {
        return text_.mid(from, std::min(length, kMaxExcerpt));
    }

    JsonValue readValue(int depth) {
        skipGap();
        // Nothing left where a value should be: what a number cut off by the
        // end of the text reads as.
        if (pos_ >= n_) return JsonValue();
        switch (text_[pos_].unicode()) {
            case u'{':
                return readObject(depth + 1);
            case u'[':
                return readArray(depth + 1);
            case u'"':
            case u'\'':
                return readString();
            case u't':
            case u'f':
                return readBoolean();
            case u'n':
                return readNull();
            default:
                return readNumber();
        }
    }

    // A value that left the reading position where it was, not at the end of
    // the text: its first character begins no value, or a literal was
    // misspelt (which has reported itself already).
    bool stuckAt(qsizetype start) const { return pos_ == start && pos_ < n_; }
    bool literalStart(qsizetype at) const {
        const char16_t c = text_[at].unicode();
        return c == u't' || c == u'f' || c == u'n';
    }
    void reportInvalidValue(qsizetype at) {
        addError(QStringLiteral("Invalid value at position ") + position(at) +
                 QStringLiteral(" : ") + excerpt(at, 20));
    }

    bool tooDeep(int depth) {
        if (depth <= kJsonMaxNesting) return false;
        addError(QStringLiteral("Nesting too deep at position ") + position(pos_));
        aborted_ = true;
        return true;
    }

    JsonValue readObject(int depth) {
        if (tooDeep(depth)) return JsonValue();
        JsonDictionary dictionary;
        ++pos_;  // "{"
        while (!aborted_) {
            skipGap();
            if (pos_ >= n_) {
                addError(QStringLiteral("Missing '}': ") + text_.right(20));
                break;
            }
            const QChar c = text_[pos_];
            if (c == u'}') {
                ++pos_;
                break;
            }
            if (c == u',') {
                ++pos_;
                skipGap();
            }
            // Any other character starts a member directly: a missing comma
            // between members is tolerated.
            const QString key = readKey();
            skipGap();
            const qsizetype start = pos_;
            JsonValue value = readValue(depth);
            if (aborted_) break;
            if (stuckAt(start) && !literalStart(start)) reportInvalidValue(start);
            if (!dictionary.add(key, std::move(value))) {
                addError(kRepeatedKey + QStringLiteral(": ") + key);
                break;
            }
        }
        return JsonValue(std::move(dictionary));
    }

    JsonValue readArray(int depth) {
        if (tooDeep(depth)) return JsonValue();
        JsonCollection collection;
        ++pos_;  // "["
        while (!aborted_) {
            skipGap();
            if (pos_ >= n_) {
                addError(QStringLiteral("Missing ']': ") + text_.right(20));
                break;
            }
            const QChar c = text_[pos_];
            if (c == u']') {
                ++pos_;
                break;
            }
            if (c == u',') {
                ++pos_;
                skipGap();
            }
            const qsizetype start = pos_;
            JsonValue value = readValue(depth);
            if (aborted_) break;
            if (stuckAt(start)) {
                // Reading the same element again would never end. A comma or
                // bracket there (as in [1,] or [1,,2]) lets the loop go on in
                // step with the text; anything else ends the array.
                reportInvalidValue(start);
                const QChar at = text_[pos_];
                if (at == u']' || at == u',') continue;
                break;
            }
            collection.append(std::move(value));
        }
        return JsonValue(std::move(collection));
    }

    // Keys are read up to an unquoted ":". Either quote toggles quoting and
    // is not part of the key; blanks and line ends are dropped even inside
    // quotes; no escapes are processed.
    QString readKey() {
        skipGap();
        QString key;
        bool quoted = false;
        while (pos_ < n_) {
            const QChar c = text_[pos_];
            if (c == u':' && !quoted) {
                ++pos_;
                return key;
            }
            if (c == u'"' || c == u'\'') {
                quoted = !quoted;
                ++pos_;
                if (!quoted) {
                    skipGap();
                    if (pos_ >= n_) return key;
                    if (text_[pos_] == u':') {
                        ++pos_;
                    } else {
                        addError(QStringLiteral("Invalid Key at position ") + position(pos_) +
                                 QStringLiteral(" : ") + key);
                    }
                    return key;
                }
                continue;
            }
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') key += c;
            ++pos_;
        }
        return key;
    }

    JsonValue readString() {
        const QChar quote = text_[pos_++];
        cStringBuilder builder;
        while (pos_ < n_) {
            // Plain characters are taken as one run.
            qsizetype runEnd = pos_;
            while (runEnd < n_ && text_[runEnd] != quote && text_[runEnd] != u'\\') ++runEnd;
            if (runEnd > pos_) builder.Append(QStringView(text_).mid(pos_, runEnd - pos_));
            pos_ = runEnd;
            if (pos_ >= n_) break;
            if (text_[pos_] == quote) {
                ++pos_;
                return JsonValue(builder.toString());
            }
            readEscape(builder);
        }
        // Cut off by the end of the text: what was read so far. The container
        // around it reports the missing end.
        return JsonValue(builder.toString());
    }

    void readEscape(cStringBuilder& builder) {
        const qsizetype backslash = pos_++;
        if (pos_ >= n_) return;
        const QChar e = text_[pos_++];
        switch (e.unicode()) {
            case u'b':
                builder.Append(QChar(u'\b'));
                return;
            case u'f':
                builder.Append(QChar(u'\f'));
                return;
            case u'n':
                builder.Append(QChar(u'\n'));
                return;
            case u'r':
                builder.Append(QChar(u'\r'));
                return;
            case u't':
                builder.Append(QChar(u'\t'));
                return;
            case u'u': {
                int value = 0;
                int digits = 0;
                while (digits < 4 && pos_ < n_ && hexDigit(text_[pos_]) >= 0) {
                    value = value * 16 + hexDigit(text_[pos_]);
                    ++pos_;
                    ++digits;
                }
                // Only the hexadecimal digits are taken, so a short escape
                // never swallows the closing quote; it is reported all the same.
                if (digits < 4)
                    addError(QStringLiteral("Invalid escape at position ") + position(backslash) +
                             QStringLiteral(" : ") + excerpt(backslash, 6));
                builder.Append(QChar(static_cast<char16_t>(value)));
                return;
            }
            default:
                // The quotes, backslash and slash, and any other character,
                // stand for themselves.
                builder.Append(e);
                return;
        }
    }

    JsonValue readNumber() {
        const qsizetype start = pos_;
        while (pos_ < n_ && isNumberChar(text_[pos_])) ++pos_;
        if (pos_ >= n_) return JsonValue();  // cut off by the end of the text
        return JsonValue(text_.mid(start, pos_ - start));
    }

    JsonValue readBoolean() {
        if (QStringView(text_).mid(pos_, 4) == u"true") {
            pos_ += 4;
            return JsonValue(true);
        }
        if (QStringView(text_).mid(pos_, 5) == u"false") {
            pos_ += 5;
            return JsonValue(false);
        }
        addError(QStringLiteral("Invalid Boolean at position ") + position(pos_) +
                 QStringLiteral(" : ") + excerpt(pos_));
        return JsonValue(false);
    }

    JsonValue readNull() {
        if (QStringView(text_).mid(pos_, 4) == u"null") {
            pos_ += 4;
            return JsonValue::null();
        }
        addError(QStringLiteral("Invalid null value at position ") + position(pos_) +
                 QStringLiteral(" : ") + excerpt(pos_));
        return JsonValue();
    }

    const QString& text_;
    const qsizetype n_;
    qsizetype pos_ = 0;
    QString errors_;
    int entries_ = 0;
    bool aborted_ = false;
};

// The error text of the last ParseJson; read on the window thread only.
QString& lastErrors() {
    static QString errors;
    return errors;
}

}  // namespace

JsonReadResult readJsonText(const QString& text) { return Reader(text).run(); }

JsonValue ParseJson(const QString& text) {
    JsonReadResult result = readJsonText(text);
    lastErrors() = result.errors;
    if (!result.complete()) return JsonValue();
    return std::move(result.value);
}

QString JsonParseErrors() { return lastErrors(); }

}  // namespace kx::runtime
