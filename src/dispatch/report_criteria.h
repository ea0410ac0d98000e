#pragma once

// The criteria of a report as the criteria dialog builds them: each row's
// values normalised by the row's kind, and the criteria kept as clauses
// (a field, an operator and a typed value). A clause is rendered three
// ways: as report formula text for the report engine, as the Jet text the
// menu lines' WHERE conditions are written in, and as bound SQL with "?" for
// every value, which is what the routines that query the database run. A
// value never becomes part of an SQL text.

#include "platform/report/report.h"
#include "platform/value.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace kx::dispatch {

// The kind of a criteria row, kept in Label1's tag as "'", "date" and "".
enum class RowKind { Number, Date, Text };

// One value box after normalising: what it shows, and the literals written
// for the formula and for the Jet text; value is the typed value of the box
// (Null when it gives no criterion).
struct CriteriaBox {
    QString text;
    QString formulaLiteral;
    QString jetLiteral;
    platform::Value value;
};

// One row of the criteria dialog.
struct CriteriaRow {
    QString caption;
    RowKind kind = RowKind::Number;
    QString field;         // "Table.Field"; without "." the value is for the caller only
    bool codeList = false;  // a code-list row: its value comes from a combo box
    bool range = true;      // the separator is shown (two boxes)
    CriteriaBox from, to;
    QString chosen;  // the code-list row's chosen value
};

// field op value. For a code-list row the kind is Text.
struct CriteriaClause {
    QString field;  // "Table.Field"
    QString op;     // "=", ">=" or "<="
    RowKind kind = RowKind::Text;
    QString formulaLiteral;
    QString jetLiteral;
    platform::Value value;
};

// Clauses joined with " And ".
struct CriteriaClauses {
    QList<CriteriaClause> clauses;

    bool isEmpty() const { return clauses.isEmpty(); }
    QString formula() const;  // {Laskut.Paivays} >= Date(2024,1,1) And ...
    QString jetText() const;  // Laskut.Paivays >= #01/01/2024# And ...
    // [Laskut].[Paivays] >= ? AND ...; a date compared whole days, so that
    // an entry at 10:00 on the last day counts: "<= d" is "< d+1" and "= d"
    // is ">= d AND < d+1".
    platform::report::SqlCondition boundSql() const;
};

// The results of the dialog: the text rows alone (Text4) and the text rows
// with the code-list rows (Text3).
struct CriteriaResults {
    CriteriaClauses textRows;
    CriteriaClauses all;
};

// TextFmt: normalises one box by the row's kind. A date is completed and
// checked by PaivaysArvo (which tells the user of an invalid date and
// empties the box); a number is read from its start with "." as the decimal
// point and written back in plain form (0 and what reads as 0 empty the
// box, except the exact text "0"); a text is quoted. Both literals of a
// number are written with ".", whatever the regional separator.
void normaliseBox(RowKind kind, CriteriaBox& box, const QLocale& locale);

// True when the text is a date the dialog accepts (KentatOk's test).
bool isCriteriaDate(const QString& text);

// cmdOk_Click's building of the results from rows already normalised.
CriteriaResults buildCriteria(const QList<CriteriaRow>& rows);

// The Jet text of a date: #mm/dd/yyyy#.
QString jetDateLiteral(const QDate& date);
// The Jet text of a text: 'O''Brien'.
QString jetTextLiteral(const QString& text);
// "[Table].[Field]" of "Table.Field", each part bracketed.
QString bracketedField(const QString& field);

}  // namespace kx::dispatch
