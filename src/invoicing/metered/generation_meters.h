#pragma once

// What the invoice-generation window lists and computes besides the run: the
// meter list under its filters, the search over it, the selection label and
// the opening date of "Arviot vähennetään alkaen".

#include <QDate>
#include <QList>
#include <QString>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing::metered {

// One row of the meter list: its nine columns as the grid shows them.
struct MeterListRow {
    QString mittariId, mittarinumero, mittarinimi, laskutusryhma, asiakasnumero, nimi;
    QString alVeroton, alv, yhteensa;  // amounts as the grid shows them
};

// Every meter joined to its customer, ordered by meter number and key; only
// the customers of group when it is not empty, and without the meters never
// invoiced when onlyBillable is set (a meter without a billing group is
// left out then too).
QList<MeterListRow> HaeMittarit(platform::db::Database& db, const QString& group,
                                bool onlyBillable);

// The first row (1-based) that the search text finds, or 0. A text whose
// numeric value is not 0 looks at the meter numbers, where a row matches when
// its number begins with the text in upper case; any other text looks for
// itself in the customer names, in upper case. after is 0 for a new search
// over every row; otherwise the selected row after which F3 goes on: the rows
// below it, then from the first row down to the one above it.
int findMeter(const QList<MeterListRow>& rows, const QString& text, int after);

// The label over the list after a click: "Valittu " and the number selected,
// or "Valittu (kaikki)" when none or every row is.
QString selectionLabel(int selected, int listed);
// The label when the list is loaded or the selection cleared.
QString listedLabel(int listed);

// The opening value of "Arviot vähennetään alkaen": the first day of the next
// month, one year back.
QDate arviotAlkaenDefault(const QDate& today);

}  // namespace kx::invoicing::metered
