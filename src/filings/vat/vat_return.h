#pragma once

// The periodic VAT return VSRALVKV: its field table, the figures of one
// month, quarter or year from the journal, the record text and the
// small-business relief. The window gathers its controls into a
// VatReturnRequest and shows the rows it gets back.

#include "filings/vat/record_text.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace kx::filings::vat {

// The table of the VAT REST window, 37 entries "code description": the 33
// fields in grid order (the relief and its reason 336 among them), then the
// four reasons of a correction return, which make no row.
FieldTable vatReturnFieldTable();
// The table of the e-filing API window, shipped as data/efiling/VSRALVKV.txt:
// 36 entries, 32 rows, no relief reason 336.
FieldTable vsralvkvFieldTable();

enum class PeriodLength { Month, Quarter, Year };  // positions of "Verokauden pituus"

struct VatRelief {
    platform::Money turnover;  // 315
    platform::Money tax;       // 316
    platform::Money amount;    // 317; a zero amount reports no relief
    QString reason;            // "2 Kalenterivuoden viimeinen neljännes": 336 is its first digit
};

struct VatReturnRequest {
    PeriodLength length = PeriodLength::Month;
    int period = -1;  // list position from 0: month 0-11, quarter 0-3; -1 none chosen
    QString year;     // as typed
    bool noActivity = false;
    QString correctionReason;  // "333 Verotarkastuksessa saatu ohjaus"; empty: no correction
    bool cashBasis = false;
    std::optional<VatRelief> relief;
    QString businessId;                                        // 010
    QDateTime clock;                                           // 198 and 049
    QString producerId;                                        // 014 is this and "_KP"
    QString software = QStringLiteral("KALVENTO KIRJANPITO");  // 048
    FieldTable fieldTable = vatReturnFieldTable();
};

inline const QString kNoVatData = QStringLiteral("Alv-tietoja ei löydy valitulta kaudelta.");
QString negativeMarginMessage();

struct VatReturn {
    RecordRows rows;  // the grid: 33 rows, 34 with a correction reason
    // Why no figures were computed (shown titled with the return type); the
    // rows are then the laid-out table with empty values.
    QString refusal;
    bool negativeMargin = false;  // show negativeMarginMessage() after the grid
    // One message per negative amount of the grid, in row order: a refund in
    // 308 is what the return is for and raises none.
    QStringList negativeAmounts;
    bool complete() const {
        return refusal.isEmpty() && !rows.isEmpty() && rows.first().value == u"VSRALVKV";
    }
};

// The return of the chosen period (HaeAlvTiedotKirjanpidosta). The journal
// is read once, grouped by the posting's and the account's reporting codes,
// the period bound as numbers. A month or quarter without a chosen period,
// and a year that is not a whole number, are refused.
VatReturn HaeAlvTiedotKirjanpidosta(platform::db::Database& db, const VatReturnRequest& request);

// The warning of a negative amount in a row of the return.
QString negativeAmountMessage(const QString& description, const QString& value);

// The small-business relief from the relief turnover and tax
// (laskeAlarajahuojennus); nullopt when the figures leave the money range.
std::optional<platform::Money> laskeAlarajahuojennus(platform::Money turnover, platform::Money tax);

}  // namespace kx::filings::vat
