#pragma once

// "Tallenna" of the pay import windows: the checks and questions in their
// order, the employee step, then the pays and pay rows of the grid, all of
// one payment batch. The pays and rows of a save are one transaction: a
// missing pay type or a failure leaves none of them behind.

#include "payroll/imports/import_reader.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kx::payroll::imports {

// One of window 2's six pay-type links: the combo's text and the PalkkalajiId
// of the list entry it names (none when the text is no entry).
struct PayTypeLink {
    QString text;
    std::optional<std::int64_t> palkkalajiId;
};

struct ImportSaveInput {
    ImportKind kind = ImportKind::PayRows;
    std::vector<QStringList> rows;
    std::array<PayTypeLink, 6> links;  // window 2
    QString paymentKind;               // window 2: the "Suorituslaji" text
};

struct ImportSaveResult {
    bool saved = false;
    int pays = 0;
    int payRows = 0;
    // The persons the save stopped at for want of a tax card (identity
    // codes), to be completed before the save is run again.
    QStringList missingTaxCards;
};

// The start data a save checks and its pays take: the Maksutiedot row with
// the earliest payment date.
struct ImportStartData {
    std::int64_t kuukausi = 1;
    QDate maksupv;
    QString ajalta;
    QDate ajaltaPv1, ajaltaPv2, kausiPv1, kausiPv2;
    std::int64_t veropaivia = 0, tyopaivia = 0;
};

// What is wrong in the rows' fields, checked before anything is stored:
// one line a wrong field, naming its row, column and value ("Rivi 3/Sarake
// 2. Henkilötunnus: '...' virheellinen."), every row's at once. Empty when
// every field may be stored.
QStringList importRowProblems(ImportKind kind, const std::vector<QStringList>& rows);
QString importRowsRefused(const QStringList& problems);

// The checks, each of which shows its own message and answers false.
bool checkImportPayTypeNumbers(platform::db::Database& db, const std::vector<QStringList>& rows);
QString missingImportTaxCodes(platform::db::Database& db);
QString unlinkedImportSlots(const std::array<PayTypeLink, 6>& links);
// Start data without a row, or without a payment date, stops a save with
// these messages, which say where the start data is kept.
QString importStartDataMissing();
QString importPaymentDateMissing();
std::optional<ImportStartData> checkImportStartData(platform::db::Database& db, ImportKind kind,
                                                    const QDate& today);

ImportSaveResult saveImport(platform::db::Database& db, const ImportSaveInput& input,
                            const QDate& today = QDate::currentDate());

// The health-insurance contribution percentage of an imported pay: the
// company's, or 0 for a tax method without it or an age outside the pay
// calculation's limits, so that the first calculation keeps it.
double importSotuMaksuPros(const QString& sotu, const QString& veromuoto, const QDate& maksupv,
                           double companyPercent);

}  // namespace kx::payroll::imports
