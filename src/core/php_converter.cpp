#include "core/php_converter.h"

#include "core/text.h"

#include <QStringList>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace kx::core {

namespace {

bool startsWithAny(const QString& text, std::initializer_list<QString> heads) {
    for (const QString& head : heads)
        if (text.startsWith(head)) return true;
    return false;
}

// Pass 1: every variable declared with a type character becomes a "$"
// variable throughout the text, inside longer words and strings too.
void markDeclaredVariables(QString& text, const QStringList& lines) {
    static const QString typeCharacters = u"%&@$"_s;
    for (const QString& original : lines) {
        QString line = SiistiTeksti(original);
        if (line.contains(u'\'') && !line.startsWith(u"'dim "_s)) line.truncate(line.indexOf(u'\''));
        if (!line.startsWith(u"'dim "_s) && !line.startsWith(u"dim "_s)) continue;
        // Arrays and typed declarations are left to the hand finishing.
        if (line.contains(u'(') || line.contains(u" as "_s)) continue;
        line.replace(u"'dim "_s, QString()).replace(u"dim "_s, QString());
        for (QString part : line.split(u", "_s)) {
            part = part.trimmed();
            QChar type;
            for (const QChar c : typeCharacters)
                if (part.contains(c)) {
                    type = c;
                    break;
                }
            // A one-letter counter and its type character stays as it is.
            if (type.isNull() || part.size() <= 2) continue;
            const QString name = QString(part).remove(type);
            text.replace(part, u'$' + name);
            text.replace(name + u' ', u'$' + name + u' ');
            text.replace(u' ' + name, u" $"_s + name);
            text.replace(name + u',', u'$' + name + u',');
            text.replace(u'(' + name, u"($"_s + name);
            text.replace(u"$$$"_s, u"$"_s);
            text.replace(u"$$"_s, u"$"_s);
        }
    }
}

// Pass 2, one statement: the code of a line without its comment.
QString phpCode(QString code) {
    code = SiistiTeksti(code);
    if (code.startsWith(u"exit function"_s)) code.replace(u"exit function"_s, u"return"_s);
    if (code.startsWith(u"exit sub"_s)) code.replace(u"exit sub"_s, u"return"_s);
    if (code.startsWith(u"texttolog "_s)) code.replace(u"texttolog "_s, u"texttolog("_s).append(u')');
    if (code.startsWith(u"msgbox "_s)) {
        code.replace(u"msgbox "_s, u"$msgbox = "_s);
        // Only the message goes over; the buttons and the title do not.
        const qsizetype comma = code.indexOf(u',');
        if (comma + 1 > 8) code.truncate(comma);
    }
    if (code.contains(u"if "_s)) {
        code.replace(u"if "_s, u"if ("_s).replace(u" then"_s, u") {"_s).replace(u" = "_s, u" == "_s);
    } else if (code == u"else") {
        code = u"} else {"_s;
    } else if (code.contains(u"end if"_s)) {
        code.replace(u"end if"_s, u"}"_s);
    } else if (code.contains(u')') && code.contains(u'(') && code.contains(u'=')) {
        // An assignment to an array element.
        code = u'$' + code.replace(u'(', u'[').replace(u')', u']');
    } else if (!code.contains(u'$')) {
        code.replace(u'"', u'\'');
        while (code.endsWith(u' ')) code.chop(1);
        code.append(u';').replace(u" & "_s, u" . "_s);
    }
    return code;
}

QString rightTrimmed(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

// Pass 2, one line: its indentation, its code and its comment.
QString phpLine(const QString& original) {
    qsizetype blanks = 0;
    while (blanks < original.size() && original.at(blanks) == u' ') ++blanks;
    const QString indentation = original.left(blanks);
    QString line = SiistiTeksti(original);
    // Declarations and resizes become comments.
    if (line.contains(u"redim "_s)) line.replace(u"redim "_s, u"'redim "_s);
    if (line.contains(u"dim "_s)) line.replace(u"dim "_s, u"'dim "_s);
    QString code = line, comment;
    if (const qsizetype quote = line.indexOf(u'\''); quote >= 0) {
        comment = line.mid(quote).replace(u"'"_s, u"//"_s);
        if (quote > 0) comment.prepend(u"    "_s);
        code = line.left(quote);
    }
    if (!code.isEmpty()) code = phpCode(code);
    line = rightTrimmed(indentation + code + comment);
    if (!line.isEmpty() && !line.contains(u"//"_s) && !line.endsWith(u';') &&
        !line.endsWith(u'{') && !line.endsWith(u'}'))
        line.append(u';');
    line.replace(u':', u';');
    // Procedure heads and ends: only those written from the first column.
    if (startsWithAny(line, {u"function "_s, u"private "_s, u"sub "_s, u"end "_s}))
        line.prepend(u"//"_s);
    return line;
}

}  // namespace

QString phpVersionOf(const QString& source) {
    QString text = source.toLower();
    text.replace(u"\r\n"_s, u"\n"_s);
    markDeclaredVariables(text, text.split(u'\n'));
    QString out;
    for (const QString& line : text.split(u'\n')) out += phpLine(line) + u"\r\n"_s;
    out.replace(u" & "_s, u" . "_s).replace(u"vbcrlf"_s, u"PHP_EOL"_s).replace(u"$$"_s, u"$"_s);
    return out;
}

}  // namespace kx::core
