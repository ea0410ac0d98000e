#pragma once

// Meters and their reading periods: the housekeeping that opens the next
// reading period of every meter before readings are typed, and the small
// rules of metered billing that the windows share.

#include "platform/money.h"
#include "platform/value.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::invoicing::metered {

// A meter of this billing group, in any letter case, is never invoiced.
bool neverInvoiced(const QString& laskutusryhma);

// The consumption of a reading period: the new reading less the previous
// one when the new reading is above 0, and 0 otherwise.
platform::Money kulutus(platform::Money edLukema, platform::Money lukema);

// The totals of a billing row from its quantity and VAT-inclusive unit
// price: the total, the part without VAT and the VAT, each to 2 decimals
// with a half going to the even neighbour.
struct RowAmounts {
    platform::Money yhteensa;
    platform::Money alVeroton;
    platform::Money alv;
};
RowAmounts rowAmounts(platform::Money maara, platform::Money yksikkohinta, double alvProsentti);
// The same for a billing basis priced as the company prices (`netPrice`
// when the company's prices exclude VAT): a net unit price gives the part
// without VAT first and the VAT is added to it; a VAT-inclusive one as above.
RowAmounts basisAmounts(platform::Money maara, platform::Money yksikkohinta,
                        platform::Money alvProsentti, bool netPrice);

// A number as the program's default text shows it: no trailing zeros, the
// user's decimal separator ("12,5", "100").
QString defaultNumberText(platform::Money value);

// A reading as the messages about it show it: its own decimals up to the
// kind's, never fewer than two, in the user's format ("480,00", "1250,5",
// "3224,125" where four are kept). Shown with all four, a district-heating
// reading typed "480" read "480,0000".
QString readingText(platform::Money reading, int decimals);

struct HousekeepingValues {
    QDate today;  // its year dates the start of a meter's first period
};

struct HousekeepingResult {
    // 0 when the run finished, -1 when there is no meter, otherwise the
    // number of the error that stopped the run.
    int flag = 0;
    int added = 0;  // reading rows opened
};

// Opens one reading row for every meter whose latest completed reading is
// billed and that has no open row yet, continuing from that reading; a
// meter without any completed reading starts from the reading 0 on 1
// January of the previous year. Nothing is added while the company has no
// reading row at all; while it has no completed reading, only a meter
// without any row gets one. Each row is written by itself: a row is whole
// on its own, and the rows added before a failure are right as they stand.
HousekeepingResult PaivitaMittarilukemat(platform::db::Database& db,
                                         const HousekeepingValues& values);

// What a finished cell of the reading grid writes back to its row. A date
// that is missing (its cell empty or no date) keeps the stored one; a
// missing reading is written empty.
struct ReadingUpdate {
    qint64 lukemaId = 0;
    std::optional<QDate> edPaivays;
    platform::Money edLukema;
    std::optional<QDate> paivays;
    std::optional<platform::Money> lukema;
    platform::Money kulutus;
};

// A meter's last stored reading other than the reading row own: its date and
// reading (a row with no reading yet counts with its previous ones), none
// for a meter without another row.
struct LastReading {
    QDate paivays;
    platform::Money lukema;
};
std::optional<LastReading> lastReading(platform::db::Database& db, qint64 mittariId,
                                       qint64 ownLukemaId);
// Whether the meter has a reading row other than own.
bool meterHasOtherReadings(platform::db::Database& db, qint64 mittariId, qint64 ownLukemaId);

// Where the start reading goes when the user says a first reading is one.
enum class StartReadingPlace { Form, Grid };
// The question about a meter's first reading, wherever it is typed: Yes
// when the reading (of the day, when given) is the meter's start reading.
bool askStartReading(platform::Money reading, const QString& day, StartReadingPlace place);

// A reading and its date are stored together or not at all: a date with no
// reading stands as one more open period of the meter (and the balancing
// bills it from 0), a reading with no date is no completed reading and
// opens no next period. A reading of 0 is none, as the consumption rule
// reads it. The empty text when the two go together, else the message that
// names the missing one by its caption.
QString halfReadingRefusal(bool hasDate, platform::Money reading, bool readingTyped,
                           const QString& dateCaption, const QString& readingCaption);

// The one UPDATE of a reading row, in the form its dates ask for, with a
// "?" for every value in the order they are bound.
QString readingUpdateSql(const ReadingUpdate& update);
// Writes the row by itself (one statement changes it whole or not at all).
void tallennaLukema(platform::db::Database& db, const ReadingUpdate& update);
// Puts a reading row's date back (a null value empties it), for a date typed
// with a reading that was then refused.
void restoreReadingDate(platform::db::Database& db, qint64 lukemaId,
                        const platform::Value& paivays);

// What a refresh does with a meter that has no billing rows: the price
// change and the estimate review leave its totals as they are; where rows
// are deleted or moved to another meter, the totals of a meter left without
// rows are its rows' sums, zero.
enum class RowlessMeters { Kept, Zeroed };

// Brings every meter's three totals back to the sums of its standing
// billing rows. Returns the number of meters corrected. Runs inside the
// caller's transaction.
int refreshMeterTotals(platform::db::Database& db, RowlessMeters rowless = RowlessMeters::Kept);

}  // namespace kx::invoicing::metered
