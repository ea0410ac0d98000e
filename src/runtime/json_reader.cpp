#include "runtime/json_reader.h"

#include <QHash>
#include <optional>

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
    explicit Reader(const QString& text, const JsonRecordSink* sink = nullptr)
        : text_(text), n_(text.size()), sink_(sink) {}

    JsonReadResult run() {
        JsonReadResult result;
        skipGap();
        if (pos_ >= n_ || (text_[pos_] != u'{' && text_[pos_] != u'[')) {
            result.errors = QStringLiteral("Invalid JSON");
            result.refused = true;
            return result;
        }
        result.value = readValue(0, sink_ != nullptr);
        // Only blanks and comments may follow the value: anything else is a
        // corruption, such as a "}" or "]" that closed the value too early.
        if (!aborted_) {
            skipGap();
            if (!aborted_ && pos_ < n_)
                fault(QStringLiteral("Text after the end at position "), pos_);
        }
        result.errors = errors_;
        result.refused = refused_;
        return result;
    }

  private:
    // Blanks, tabs, line ends, parentheses (around a whole answer) and
    // comments lie between tokens. A "/" or "*" that opens no comment is a
    // stray character: it ends the reading.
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
                    ++pos_;
                    continue;
                case u'/':
                    if (pos_ + 1 < n_ && text_[pos_ + 1] == u'/') {
                        pos_ += 2;
                        while (pos_ < n_ && text_[pos_] != u'\n' && text_[pos_] != u'\r') ++pos_;
                        continue;
                    }
                    if (pos_ + 1 < n_ && text_[pos_ + 1] == u'*') {
                        const qsizetype close = text_.indexOf(u"*/", pos_ + 2);
                        pos_ = close < 0 ? n_ : close + 2;
                        continue;
                    }
                    fault(QStringLiteral("Invalid character at position "), pos_);
                    return;
                case u'*':
                    fault(QStringLiteral("Invalid character at position "), pos_);
                    return;
                default:
                    return;
            }
        }
    }

    // Every entry refuses the text except the note of a repeated key.
    void addError(const QString& entry, bool refuses = true) {
        if (refuses) refused_ = true;
        if (entries_ >= kMaxErrorEntries) return;
        ++entries_;
        errors_ += entry;
        errors_ += u"\r\n";
    }

    // A fault after which nothing more of the text can be trusted: it is
    // reported with its position and an excerpt, and the reading stops.
    void fault(const QString& what, qsizetype at) {
        if (aborted_) return;
        addError(what + position(at) + QStringLiteral(" : ") + excerpt(at, 20));
        aborted_ = true;
    }

    QString position(qsizetype at) const { return QString::number(at + 1); }
    QString excerpt(qsizetype from, qsizetype length = kMaxExcerpt) const {
        return text_.mid(from, std::min(length, kMaxExcerpt));
    }

    // recordLevel: the value stands at the top or inside collections only, where
    // a dictionary is a record that goes to the sink instead of the tree.
    JsonValue readValue(int depth, bool recordLevel = false) {
        skipGap();
        if (aborted_) return JsonValue();
        // Nothing left where a value should be: what a number cut off by the
        // end of the text reads as.
        if (pos_ >= n_) return JsonValue();
        switch (text_[pos_].unicode()) {
            case u'{':
                return readObject(depth + 1, recordLevel);
            case u'[':
                return readArray(depth + 1, recordLevel);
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

    bool tooDeep(int depth) {
        if (depth <= kJsonMaxNesting) return false;
        addError(QStringLiteral("Nesting too deep at position ") + position(pos_));
        aborted_ = true;
        return true;
    }

    JsonValue readObject(int depth, bool recordLevel) {
        if (tooDeep(depth)) return JsonValue();
        JsonDictionary dictionary;
        ++pos_;  // "{"
        bool afterMember = false;
        while (!aborted_) {
            const qsizetype before = pos_;
            skipGap();
            if (aborted_) break;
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
                // A comma separates members: none may come before the first.
                if (!afterMember) {
                    fault(QStringLiteral("Invalid Key at position "), pos_);
                    break;
                }
                ++pos_;
                skipGap();
                if (aborted_) break;
                // A comma closes no object: "}" after it is read as a key,
                // which no key can begin with.
            } else if (afterMember && pos_ == before) {
                // A comma left out between members is tolerated where a
                // blank or a comment stands instead, as in hand-written texts,
                // never between two tokens that touch.
                fault(QStringLiteral("Missing ',' at position "), pos_);
                break;
            }
            if (pos_ >= n_) continue;  // reported as the missing "}"
            const std::optional<QString> key = readKey();
            if (!key || aborted_) break;
            JsonValue value = readValue(depth);
            if (aborted_) break;
            afterMember = true;
            if (!dictionary.add(*key, value)) {
                // Answers that repeat a key mean the later value; the repeat
                // is still reported.
                dictionary.replace(*key, std::move(value));
                addError(kRepeatedKey + QStringLiteral(": ") + *key, false);
            }
        }
        if (recordLevel && sink_) {
            // Handed on whole and not kept: a listing's records never all
            // stand in memory as a tree beside what the caller makes of them.
            if (!aborted_) (*sink_)(JsonValue(std::move(dictionary)));
            return JsonValue();
        }
        return JsonValue(std::move(dictionary));
    }

    JsonValue readArray(int depth, bool recordLevel) {
        if (tooDeep(depth)) return JsonValue();
        JsonCollection collection;
        ++pos_;  // "["
        bool afterElement = false;
        while (!aborted_) {
            const qsizetype before = pos_;
            skipGap();
            if (aborted_) break;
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
                // [,1]: a comma must follow an element too.
                if (!afterElement) {
                    fault(QStringLiteral("Invalid value at position "), pos_);
                    break;
                }
                ++pos_;
                skipGap();
                if (aborted_) break;
                // [1,] and [1,,2]: a comma must be followed by an element.
                if (pos_ < n_ && (text_[pos_] == u']' || text_[pos_] == u',')) {
                    fault(QStringLiteral("Invalid value at position "), pos_);
                    break;
                }
            } else if (afterElement && pos_ == before) {
                fault(QStringLiteral("Missing ',' at position "), pos_);
                break;
            }
            afterElement = true;
            JsonValue value = readValue(depth, recordLevel);
            if (aborted_) break;
            if (!(recordLevel && sink_)) collection.append(std::move(value));
        }
        return JsonValue(std::move(collection));
    }

    static bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
    static bool isBareKeyChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

    // A key: quoted with either quote and decoded exactly like a string
    // value (escapes, the other quote an ordinary character), or bare: one
    // run of letters, digits, "_" and "$". Blanks and line ends written
    // inside a quoted key are dropped ("first name" reads as firstname); an
    // escaped one is kept. The ":" after it is stepped over. Anything else
    // where a key should be is a fault.
    std::optional<QString> readKey() {
        const qsizetype start = pos_;
        QString key;
        const QChar first = text_[pos_];
        if (first == u'"' || first == u'\'') {
            ++pos_;
            // The common key: no escape and no blank before its closing
            // quote, taken straight from the text.
            qsizetype close = pos_;
            while (close < n_ && text_[close] != first && text_[close] != u'\\' &&
                   !isBlank(text_[close]))
                ++close;
            if (close < n_ && text_[close] == first) {
                key = interned(QStringView(text_).mid(pos_, close - pos_));
                pos_ = close + 1;
                return afterKey(key);
            }
            QString builder;
            bool closed = false;
            while (pos_ < n_) {
                const QChar c = text_[pos_];
                if (c == first) {
                    ++pos_;
                    closed = true;
                    break;
                }
                if (c == u'\\') {
                    readEscape(builder);
                    continue;
                }
                if (!isBlank(c)) builder.append(c);
                ++pos_;
            }
            key = interned(builder);
            // Cut off by the end of the text: the object reports its end.
            if (!closed) return key;
        } else {
            qsizetype end = pos_;
            while (end < n_ && isBareKeyChar(text_[end])) ++end;
            if (end == pos_) {
                fault(QStringLiteral("Invalid Key at position "), start);
                return std::nullopt;
            }
            key = interned(QStringView(text_).mid(pos_, end - pos_));
            pos_ = end;
        }
        return afterKey(key);
    }

    // The keys read so far, each kept once: the records of a listing repeat
    // the same few keys, and every repeat shares the first one's text
    // instead of holding a copy of its own. Bounded, so that a text of
    // countless different keys only stops sharing.
    QString interned(QStringView key) {
        if (const auto it = keys_.constFind(key); it != keys_.constEnd()) return *it;
        QString text = key.toString();
        if (keys_.size() < kMaxInternedKeys) keys_.insert(QStringView(text), text);
        return text;
    }

    // After a key: the ":" that must follow it, stepped over.
    std::optional<QString> afterKey(const QString& key) {
        skipGap();
        if (aborted_) return std::nullopt;
        if (pos_ >= n_) return key;
        if (text_[pos_] != u':') {
            addError(QStringLiteral("Invalid Key at position ") + position(pos_) +
                     QStringLiteral(" : ") + key);
            aborted_ = true;
            return std::nullopt;
        }
        ++pos_;
        return key;
    }

    JsonValue readString() {
        const QChar quote = text_[pos_++];
        // A plain QString: the fixed-chunk string builder would allocate and
        // fill a whole chunk for every short key and value of a listing.
        QString builder;
        // A value with escapes is built a character at a time between its
        // runs: room for the whole of it at once, as it never decodes longer
        // than it is written.
        qsizetype end = pos_;
        bool escaped = false;
        while (end < n_ && text_[end] != quote) {
            if (text_[end] == u'\\') {
                escaped = true;
                ++end;
            }
            ++end;
        }
        if (escaped) builder.reserve(std::min(end, n_) - pos_);
        while (pos_ < n_) {
            // Plain characters are taken as one run.
            qsizetype runEnd = pos_;
            while (runEnd < n_ && text_[runEnd] != quote && text_[runEnd] != u'\\') ++runEnd;
            if (runEnd > pos_) builder.append(QStringView(text_).mid(pos_, runEnd - pos_));
            pos_ = runEnd;
            if (pos_ >= n_) break;
            if (text_[pos_] == quote) {
                ++pos_;
                return JsonValue(builder);
            }
            readEscape(builder);
        }
        // Cut off by the end of the text: what was read so far. The container
        // around it reports the missing end.
        return JsonValue(builder);
    }

    void readEscape(QString& builder) {
        const qsizetype backslash = pos_++;
        if (pos_ >= n_) return;
        const QChar e = text_[pos_++];
        switch (e.unicode()) {
            case u'b':
                builder.append(QChar(u'\b'));
                return;
            case u'f':
                builder.append(QChar(u'\f'));
                return;
            case u'n':
                builder.append(QChar(u'\n'));
                return;
            case u'r':
                builder.append(QChar(u'\r'));
                return;
            case u't':
                builder.append(QChar(u'\t'));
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
                builder.append(QChar(static_cast<char16_t>(value)));
                return;
            }
            case u'"':
            case u'\'':
            case u'\\':
            case u'/':
            case u' ':
                // The quotes, backslash and slash stand for themselves, and
                // so does a blank, which a key keeps only escaped.
                builder.append(e);
                return;
            default:
                // "\a", "\0", "\e": no escape of JSON, and no character is
                // guessed for it.
                addError(QStringLiteral("Invalid escape at position ") + position(backslash) +
                         QStringLiteral(" : ") + excerpt(backslash, 2));
                builder.append(e);
                return;
        }
    }

    // A number as JSON writes one: an optional minus, an integer part without
    // leading zeros, optional decimals and an optional exponent. 1.2.3,
    // -152..0, a lone "-" or "e" are corruptions, not numbers.
    static bool wellFormedNumber(QStringView t) {
        qsizetype i = 0;
        const qsizetype n = t.size();
        auto digits = [&] {
            const qsizetype from = i;
            while (i < n && t[i] >= u'0' && t[i] <= u'9') ++i;
            return i - from;
        };
        if (i < n && t[i] == u'-') ++i;
        if (i < n && t[i] == u'0') {
            ++i;
        } else if (digits() == 0) {
            return false;
        }
        if (i < n && t[i] == u'.') {
            ++i;
            if (digits() == 0) return false;
        }
        if (i < n && (t[i] == u'e' || t[i] == u'E')) {
            ++i;
            if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
            if (digits() == 0) return false;
        }
        return i == n;
    }

    JsonValue readNumber() {
        const qsizetype start = pos_;
        while (pos_ < n_ && isNumberChar(text_[pos_])) ++pos_;
        if (pos_ >= n_) return JsonValue();  // cut off by the end of the text
        if (pos_ == start) {
            fault(QStringLiteral("Invalid value at position "), start);
            return JsonValue();
        }
        const QStringView number = QStringView(text_).mid(start, pos_ - start);
        if (!wellFormedNumber(number)) {
            fault(QStringLiteral("Invalid number at position "), start);
            return JsonValue();
        }
        return JsonValue(number.toString());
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
        fault(QStringLiteral("Invalid Boolean at position "), pos_);
        return JsonValue(false);
    }

    JsonValue readNull() {
        if (QStringView(text_).mid(pos_, 4) == u"null") {
            pos_ += 4;
            return JsonValue::null();
        }
        fault(QStringLiteral("Invalid null value at position "), pos_);
        return JsonValue();
    }

    static constexpr qsizetype kMaxInternedKeys = 1024;
    QHash<QStringView, QString> keys_;  // views into the values' own texts
    const QString& text_;
    const qsizetype n_;
    const JsonRecordSink* sink_;
    qsizetype pos_ = 0;
    QString errors_;
    int entries_ = 0;
    bool aborted_ = false;
    bool refused_ = false;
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

bool readJsonRecords(const QString& text, const JsonRecordSink& record) {
    JsonReadResult result = Reader(text, &record).run();
    lastErrors() = result.errors;
    // The top-level value was a dictionary or a collection unless the text
    // was refused as "Invalid JSON", which refusal covers.
    return !result.refused;
}

}  // namespace kx::runtime
