#pragma once

// Loading a MySQL script into the test server statement by statement, and
// reading rows back as texts.

#include "common/odbc_test_helper.h"
#include "platform/windows1252.h"

#include <QByteArray>
#include <QStringList>

namespace kx::test {

// The statements of a script, one per ";" at a line's end; comments and
// empty lines between statements left out.
inline QStringList statementsOf(const QByteArray& script) {
    QStringList statements;
    QString current;
    for (const QString& line : platform::decodeWindows1252(script).split(QStringLiteral("\r\n"))) {
        if (current.isEmpty() && (line.isEmpty() || line.startsWith(QStringLiteral("--")))) continue;
        current += (current.isEmpty() ? QString() : QStringLiteral("\n")) + line;
        if (line.endsWith(u';')) {
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    return statements;
}

// Every row of the query, its cells joined by "|", Null as "<Null>".
inline QStringList rowTexts(OdbcConnection& c, const QString& sql) {
    QStringList rows;
    for (const OdbcRow& row : c.query(sql)) {
        QStringList cells;
        for (const OdbcValue& v : row) cells << (v ? *v : QStringLiteral("<Null>"));
        rows << cells.join(u'|');
    }
    return rows;
}

}  // namespace kx::test
