#include "core/server_sql.h"

#include "core/database.h"
#include "core/error_handler.h"
#include "platform/db/errors.h"
#include "platform/error.h"
#include "platform/money.h"

#include <QRegularExpression>

namespace kx::core {

namespace db = platform::db;
using platform::Error;
using platform::Value;

namespace {

QString localized(const QString& finnish, const QString& english) {
    return platform::englishTexts() ? english : finnish;
}

[[noreturn]] void badName(const QString& name) {
    throw Error(
        db::daoerr::InvalidName,
        localized(QStringLiteral("Nimi '%1' ei kelpaa lauseeseen.").arg(name),
                  QStringLiteral("The name '%1' cannot be used in a statement.").arg(name)));
}

bool isTextType(const QString& typeCode) { return typeCode.trimmed() == u"10"; }

// The words of the select text: split at every single blank, so two blanks
// in a row give an empty word, as the window's definitions were always read.
QStringList wordsOf(const QString& selectText) { return selectText.split(u' '); }

bool sameWord(const QString& word, const char* keyword) {
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// The parts of a name, each without brackets: "Asiakas.Numero" and
// "[Asiakas].[Numero]" both give Asiakas and Numero.
QStringList nameParts(const QString& name) {
    const QString n = name.trimmed();
    QStringList parts;
    QString part;
    bool inBrackets = false;
    for (QChar c : n) {
        if (inBrackets) {
            if (c == u']')
                inBrackets = false;
            else
                part += c;
        } else if (c == u'[') {
            inBrackets = true;
        } else if (c == u'.') {
            parts << part.trimmed();
            part.clear();
        } else if (c == u']') {
            badName(name);
        } else {
            part += c;
        }
    }
    if (inBrackets) badName(name);
    parts << part.trimmed();
    for (const QString& p : parts)
        if (p.isEmpty()) badName(name);
    return parts;
}

// A name as Jet SQL brackets it; the translator turns the brackets into each
// engine's own quoting, so a blank or a Finnish letter in a name, or a name
// that is a keyword, never changes the statement.
QString bracketed(const QStringList& parts) {
    QStringList out;
    for (const QString& p : parts) out << u'[' + p + u']';
    return out.join(u'.');
}

QString quotedName(const QString& name) { return bracketed(nameParts(name)); }

struct Pieces {
    QString base;        // ends with a blank
    QString table;       // bracketed
    QString alias;       // the subquery's: the table's own name and "2", bracketed
    QString key;         // bracketed, as the window names it
    QString keyInAlias;  // the key's own name qualified by the alias
};

Pieces piecesOf(const QString& selectText, const QString& keyColumn, bool lastFrom) {
    Pieces p;
    p.base = selectBase(selectText);
    const QStringList tableParts = nameParts(selectTable(selectText, lastFrom));
    p.table = bracketed(tableParts);
    p.alias = u'[' + tableParts.last() + QStringLiteral("2]");
    const QStringList keyParts = nameParts(keyColumn);
    p.key = bracketed(keyParts);
    p.keyInAlias = p.alias + u'.' + u'[' + keyParts.last() + u']';
    return p;
}

// The key as a value to bind: a text for a text key, otherwise the number
// the literal stands for.
Value keyValueOf(const QString& keyValue, const QString& typeCode) {
    if (isTextType(typeCode)) return Value(keyValue);
    const QString literal = keyLiteral(keyValue, typeCode);
    if (!literal.contains(u'.')) {
        bool ok = false;
        const qint64 whole = literal.toLongLong(&ok);
        if (ok) return Value(static_cast<std::int64_t>(whole));
    }
    // A fraction: exact as a fixed-point number; a number too large for one
    // goes in as the text of the number.
    if (const std::optional<platform::Money> exact = platform::Money::parse(literal))
        return Value(*exact);
    return Value(literal);
}

enum class Outcome { Done, Next, Leave };

// One step under the central error handler with the standard answers.
template <typename Step>
Outcome guarded(Step&& step) {
    for (;;) {
        try {
            step();
            return Outcome::Done;
        } catch (const Error& e) {
            const int answer = KasitteleVirhe(e);
            if (answer == 4) continue;
            return answer == 5 ? Outcome::Next : Outcome::Leave;
        } catch (const std::exception& e) {
            const int answer = KasitteleVirhe(UnexpectedFailureNumber, QString::fromUtf8(e.what()));
            if (answer == 4) continue;
            return answer == 5 ? Outcome::Next : Outcome::Leave;
        }
    }
}

}  // namespace

QString selectTable(const QString& selectText, bool lastFrom) {
    const QStringList words = wordsOf(selectText);
    qsizetype at = -1;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!sameWord(words[i], "FROM")) continue;
        at = i;
        if (!lastFrom) break;
    }
    if (at < 0 || at + 1 >= words.size() || words[at + 1].isEmpty())
        throw Error(db::daoerr::InvalidName,
                    localized(QStringLiteral("Lauseesta puuttuu taulun nimi: %1").arg(selectText),
                              QStringLiteral("The statement names no table: %1").arg(selectText)));
    // A bracketed name with blanks in it spans several words.
    QString table = words[at + 1];
    for (qsizetype i = at + 2; table.count(u'[') > table.count(u']') && i < words.size(); ++i)
        table += u' ' + words[i];
    return table;
}

QString selectBase(const QString& selectText) {
    QString base;
    for (const QString& word : wordsOf(selectText)) {
        if (sameWord(word, "ORDER")) break;
        base += word + u' ';
    }
    return base;
}

QString keyLiteral(const QString& keyValue, const QString& typeCode) {
    if (isTextType(typeCode)) {
        QString t = keyValue;
        t.replace(u'\'', QStringLiteral("''"));
        return u'\'' + t + u'\'';
    }
    const QString v = keyValue.trimmed();
    if (v.isEmpty()) return QStringLiteral("0");
    // Only a plain number is written into the statement: a key that is
    // anything else must not become part of the SQL.
    static const QRegularExpression number(QStringLiteral("^([+-]?)([0-9]+)(?:[.,]([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(v);
    if (!m.hasMatch())
        throw Error(platform::errc::TypeMismatch,
                    localized(QStringLiteral("Avaimen arvo '%1' ei ole numero.").arg(keyValue),
                              QStringLiteral("The key value '%1' is not a number.").arg(keyValue)));
    QString literal = (m.captured(1) == u"-" ? QStringLiteral("-") : QString()) + m.captured(2);
    if (!m.captured(3).isEmpty()) literal += u'.' + m.captured(3);
    return literal;
}

QString OdbcSiirry(short& direction, const QString& selectText, const QString& keyColumn,
                   const QString& keyValue, const QString& typeCode) {
    if (keyValue.isEmpty() && direction != kFirstRecord) direction = kLastRecord;
    const Pieces p = piecesOf(selectText, keyColumn, true);
    switch (direction) {
        case kFirstRecord:
            return p.base + QStringLiteral("WHERE ") + p.key + QStringLiteral(" = (SELECT MIN(") +
                   p.key + QStringLiteral(") FROM ") + p.table + u')';
        case kLastRecord:
            return p.base + QStringLiteral("WHERE ") + p.key + QStringLiteral(" = (SELECT MAX(") +
                   p.key + QStringLiteral(") FROM ") + p.table + u')';
        case kNextRecord:
        case kPreviousRecord: {
            const QString value = keyLiteral(keyValue, typeCode);
            const bool next = direction == kNextRecord;
            const QString op = next ? QStringLiteral(" > ") : QStringLiteral(" < ");
            const QString aggregate = next ? QStringLiteral("MIN(") : QStringLiteral("MAX(");
            return p.base + QStringLiteral("WHERE ") + p.key + op + value +
                   QStringLiteral(" AND ") + p.key + QStringLiteral(" IN (SELECT ") + aggregate +
                   p.key + QStringLiteral(") FROM ") + p.table + QStringLiteral(" AS ") + p.alias +
                   QStringLiteral(" WHERE ") + p.keyInAlias + op + value + u')';
        }
        default:
            return {};
    }
}

bool OnkoReunatietue(short direction, const QString& selectText, const QString& keyColumn,
                     const QString& keyValue, const QString& typeCode) {
    const Pieces p = piecesOf(selectText, keyColumn, true);
    const QString aggregate =
        direction == kFirstRecord ? QStringLiteral("MIN(") : QStringLiteral("MAX(");
    const QString sql = p.base + QStringLiteral("WHERE ") + p.key + QStringLiteral(" = ? AND ") +
                        p.key + QStringLiteral(" = (SELECT ") + aggregate + p.key +
                        QStringLiteral(") FROM ") + p.table + u')';
    const Value key = keyValueOf(keyValue, typeCode);

    db::Database handle;
    AvaaTietokanta(handle);
    YhteinenRecordset = db::Recordset();
    // The key is bound, not written into the text; the opening is reported
    // as AvaaRecordset reports it.
    guarded([&] {
        if (!handle.isOpen()) AvaaTietokanta(handle);
        YhteinenRecordset = handle.openRecordset(sql, db::RecordsetType::Dynaset, {key});
    });
    // Without a recordset the next line fails, and the failure is the caller's.
    const bool noRow = YhteinenRecordset.eof();
    YhteinenRecordset.close();
    return noRow;
}

QString TeeWhereEhto(const QString& selectText, const QString& keyColumn, const QString& keyValue,
                     const QString& typeCode) {
    const Pieces p = piecesOf(selectText, keyColumn, true);
    return p.base + QStringLiteral("WHERE ") + p.key + QStringLiteral(" = ") +
           keyLiteral(keyValue, typeCode);
}

QString TeeDeleteSql(const QString& selectText, const QString& keyColumn, const QString& keyValue,
                     const QString& typeCode) {
    const QString table = quotedName(selectTable(selectText, false));
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") +
           quotedName(keyColumn) + QStringLiteral(" = ") + keyLiteral(keyValue, typeCode);
}

void LisaaTietue(const QString& selectText, const QString& keyColumn, const QString& keyValue,
                 const QString& typeCode) {
    const QString table = quotedName(selectTable(selectText, false));
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                        quotedName(keyColumn) + QStringLiteral(") VALUES (?)");
    const Value key = keyValueOf(keyValue, typeCode);
    db::Database handle;
    AvaaTietokanta(handle);
    handle.execute(sql, {key});
    handle.close();
}

QString SeuraavaAvainArvo(const QString& selectText, const QString& keyColumn) {
    const QString sql = QStringLiteral("SELECT MAX(") + quotedName(keyColumn) +
                        QStringLiteral(") FROM ") + quotedName(selectTable(selectText, false)) +
                        u' ';
    db::Database handle;
    AvaaTietokanta(handle);
    YhteinenRecordset = db::Recordset();
    AvaaRecordset(handle, YhteinenRecordset, sql);
    QString result = QStringLiteral("1001");
    if (!YhteinenRecordset.eof()) {
        const Value greatest = YhteinenRecordset.value(0);
        if (!greatest.isNull())
            result =
                SeuraavaAvain(greatest.toText(), db::typeCode(YhteinenRecordset.field(0).type()));
    }
    YhteinenRecordset.close();
    return result;
}

QString OdbcSql(const QString& statement) { return statement; }

QString PoistaValilyonnit(const QString& text) {
    QString t = text;
    t.remove(u' ');
    return t;
}

}  // namespace kx::core
