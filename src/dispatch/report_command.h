#pragma once

// The report command's reading of its menu lines: the report file, the
// title, the report variables, the sort fields, the criteria rows of the
// criteria dialog, the formula lines and the fixed SELECT and WHERE lines.
//
// Menu lines reach the database, so they are taken only in a form that
// cannot carry anything else: every row field and every "FIELD" value must
// name a column of the company database, a SELECT line must be a report
// formula over such columns, and a WHERE line a Jet condition over such
// columns whose values are bound as parameters. A line that is none of
// these is refused, naming the item and the line; so is a command with more
// rows than the dialog has.

#include "dispatch/report_criteria.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kx::dispatch {

// The dialog's limits.
inline constexpr int kCriteriaRows = 5;
inline constexpr int kCodeListRows = 2;

// The command words of the report road.
bool isReportCommandWord(const QString& upperCaseWord);
// The five invoice delivery words, whose dialog shows only its preview button.
bool isDeliveryCommandWord(const QString& upperCaseWord);

// A code-list row's list: a code list of Koodit, or a column's values
// ("DBTABLE" with "FIELD").
struct CodeListSource {
    QString codeList;     // the "C" value
    QString tableColumn;  // "FIELD" when codeList is "DBTABLE"
};

struct ReportCommand {
    QString funktio;           // the command word in upper case
    QString raporttiTiedosto;  // ReportFile in upper case
    QString raporttiOtsikko;
    std::array<int, 5> raporttiMuuttujat{};  // ReportVariable1..5
    QStringList lajittelukentat{QString()};  // from entry 1: "+{T.F}", "-{T.F}"
    QStringList raporttiKaavat{QString()};   // from entry 1: the FORMULA lines
    QString kiinteaValinta;                  // SELECT lines joined with " And "
    QString kiinteaEhto;                     // WHERE lines, Jet text, joined with " And "
    platform::report::SqlCondition kiinteaEhtoSql;  // the same, bound
    QList<CriteriaRow> rows;                 // in line order
    QList<int> codeListRows;                 // indexes into rows, at most two
    QList<QStringList> comboValues;          // per code-list row: the combo's entries
    int viimeinenRivi = -1;
    bool previewOnly = false;                // the delivery commands
};

// A menu line the command will not take; message names the item and the line.
struct CommandRefused {
    QString message;
};

// The value of the key ReportFile in upper case; empty when missing.
QString reportFileOf(const QString& commandText);

// Reads the command text. The current company database answers for the
// columns and fills the code lists. Throws CommandRefused.
ReportCommand readReportCommand(const QString& commandText, const QString& funktio,
                                const QString& itemCaption, const platform::db::Database& db);

// A report variable's value: its numeric prefix ("." as decimal point),
// rounded to whole with halves to even; 0 when it begins with no number.
// Throws Error 6 outside -32768..32767.
int reportVariableValue(const QString& text);

// A WHERE line's Jet condition in bound form: every literal a parameter,
// every column checked against the database's catalogue, and what is left
// read by the Jet parser as one condition. Throws CommandRefused, with the
// reason, for anything that is not a plain condition over columns.
platform::report::SqlCondition boundWhereCondition(const QString& jetCondition,
                                                   const platform::db::Database& db);

// The tables a report formula names ({Table.Field}), in order, once each.
QStringList formulaTables(const QString& formula);

// The message of a refused line.
QString refusedLineMessage(const QString& item, const QString& line, const QString& reason);

}  // namespace kx::dispatch
