#pragma once

// The two payment runs: the SEPA credit-transfer run (LuoSEPAMaksuaineisto)
// and the domestic LM02 run (LuoMaksuaineisto). Each takes the values its
// window gathered, asks its questions through the prompt service, books its
// payments in OSTOLASK and OMAKSUT in one transaction and writes its file.
// The transaction commits only after the closing summary is accepted; the
// file is written under a temporary name first and renamed into place after
// the commit, so a refused or failed run leaves neither bookings nor a file.

#include "platform/db/database.h"
#include "platform/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kx::purchases {

using kx::platform::Money;

// A marked grid row: the invoice it shows (read again by its number inside
// the run), the amount to pay now (column 8) and the cash discount taken
// (column 6; 0 when none).
struct MarkedRow {
    qint64 nro = 0;
    bool marked = true;
    Money amount;
    Money cashDiscount;
    // MAKSAMATTA as the list showed it; the run refuses the row when the
    // invoice's unpaid amount is no longer that (paid meanwhile). Empty: not
    // compared.
    std::optional<Money> unpaid;
};

// One OMAKSUT row a run added.
struct PaymentBooking {
    qint64 lasku_nro = 0;
    QDate maksupv;
    Money maksut_mk;
    QString pankki;
    QString selite;
    QString tosite;
};

enum class RunOutcome {
    Written,     // the file is in place and the bookings are committed
    Ended,       // ended before anything was booked (a question, a check)
    RolledBack,  // ended after the bookings began: all of them undone
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Ended;
    QString filePath;                      // the file the run wrote, or would have written
    QString fileText;                      // the text written (empty when none was)
    std::vector<PaymentBooking> bookings;  // committed rows (empty otherwise)
    QStringList questions;                 // every message the run showed, in order
    int transfers = 0;                     // payments written to the file
    bool listOutdated = false;             // marked invoices were paid since the list was read
};

// What the SEPA window hands over.
struct SepaRunInput {
    QString fileName;            // Text1(2)
    QString paymentDate;         // Combo2: a date, or the per-invoice choice
    QString payerAccount;        // Combo1
    QString payerBic;            // Text1(6)
    QString payerBusinessId;     // Text1(3)
    QString bookkeepingAccount;  // Text1(4)
    QString discountAccount;     // Text1(5)
    QString voucher;             // Text1(1)
    bool bookingMode = false;    // the window's tag "KIRJAUS"
    Money selectedTotal;         // ValittuSumma
    std::vector<MarkedRow> rows;
    QDateTime now = QDateTime::currentDateTime();
};

RunResult LuoSEPAMaksuaineisto(platform::db::Database& db, const SepaRunInput& input);

// What the domestic window hands over.
struct DomesticRunInput {
    QString fileName;            // Text1(2), the payer account's Tiedostonimi
    QString paymentDate;         // Text1(0)
    QString payerAccount;        // Combo1
    QString payerBusinessId;     // Text1(3)
    QString bookkeepingAccount;  // Text1(4)
    QString discountAccount;     // Text1(5)
    QString voucher;             // Text1(1)
    std::vector<MarkedRow> rows;
    QDateTime now = QDateTime::currentDateTime();
};

RunResult LuoMaksuaineisto(platform::db::Database& db, const DomesticRunInput& input);

// The title of every message of both runs.
inline const QString kRunTitle = QStringLiteral("Maksuaineiston luonti");

}  // namespace kx::purchases
