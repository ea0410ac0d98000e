#pragma once

// Saving the tax-card table into the payroll (the "&Tallenna" of both
// tax-card windows): columns 8 to 11 of each complete row go into the four
// tax-card columns of the employee found by identity code. Nothing else of
// Palkansaajat, and no pay, is changed.

#include "payroll/inputs/taxcard_table.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

namespace kx::payroll::inputs {

enum class TaxCardWindow { Veroprosentit, Verokortit };

struct TaxCardSaveResult {
    bool refused = false;     // VerokorttienHaku: already saved
    bool endedEarly = false;  // a future year or a No to the date question
    int stored = 0;
};

// Walks the table in order. A row with "virhe" or an empty cell among
// columns 8 to 11 is passed over; a column-11 date of a later year than today
// ends the save with the window's message; a column-11 text that is no date
// asks whether to go on and, on Yes, passes the row over with a message (it
// has no date to store). The rows stored before an early end stay stored.
// The Verokortit window refuses while "data_updated_to_db" of its
// direct-transfer file reads "1" and sets it on a save that reached its end.
TaxCardSaveResult saveTaxCards(platform::db::Database& db, const TaxCardTable& table,
                               TaxCardWindow window, const QString& directTransferFile = {},
                               const QDate& today = QDate::currentDate());

// The summary a completed save gives (message and log line).
QString taxCardSaveSummary(TaxCardWindow window, int stored);

}  // namespace kx::payroll::inputs
