#include "invoicing/metered/meters.h"

#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "invoicing/contracts/contract_steps.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace db = platform::db;
using platform::Money;
using platform::Value;

bool neverInvoiced(const QString& laskutusryhma) {
    return laskutusryhma.trimmed().toUpper() == u"EI LASKUTETA"_s;
}

Money kulutus(Money edLukema, Money lukema) {
    return lukema > Money() ? lukema - edLukema : Money();
}

RowAmounts basisAmounts(Money maara, Money yksikkohinta, Money alvProsentti, bool netPrice) {
    const BillingAmounts b = billingAmounts(maara, yksikkohinta, alvProsentti, netPrice);
    RowAmounts a;
    a.yhteensa = b.total;
    a.alVeroton = b.net;
    a.alv = b.vat;
    return a;
}

RowAmounts rowAmounts(Money maara, Money yksikkohinta, double alvProsentti) {
    return basisAmounts(maara, yksikkohinta, Money::fromReal(alvProsentti), false);
}

QString defaultNumberText(Money value) {
    QString text = value.toText(4);
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
    return text.replace(u'.', core::userLocale().decimalPoint());
}

QString readingText(Money reading, int decimals) {
    int shown = std::max(decimals, 2);
    while (shown > 2 && reading.rounded(shown - 1) == reading) --shown;
    return reading.format(core::userLocale(), std::min(shown, decimals), false);
}

namespace {

// A statement of the housekeeping stopped by the user's answer to its error.
struct Stopped {
    int number;
};

// Runs one statement under the central error handler: retry runs it again,
// ignore goes on with the next statement, any other answer stops the run.
void guarded(const std::function<void()>& statement) {
    for (;;) {
        int number = 0;
        int pressed = 0;
        try {
            statement();
            return;
        } catch (const platform::Error& e) {
            number = e.number();
            pressed = core::KasitteleVirhe(e);
        }
        if (pressed == platform::ui::answer::Retry) continue;
        if (pressed == platform::ui::answer::Ignore) return;
        throw Stopped{number};
    }
}

struct LatestReading {
    qint64 rivi = 0;
    Value paivays;
    Value lukema;
};

}  // namespace

HousekeepingResult PaivitaMittarilukemat(db::Database& database, const HousekeepingValues& values) {
    HousekeepingResult result;
    try {
        QList<qint64> meters;
        QHash<qint64, LatestReading> latest;
        QSet<qint64> unbilled, open, withRows;
        guarded([&] {
            meters.clear();
            db::Recordset rs =
                database.openRecordset(u"SELECT MittariID FROM Mittarit ORDER BY MittariID"_s,
                                       db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) meters << rs.value(0).toInt();
        });
        guarded([&] {
            // Ordered by date, the last row of a meter is its latest completed reading.
            latest.clear();
            db::Recordset rs = database.openRecordset(
                u"SELECT MittariID, Rivi, Paivays, Lukema FROM Lukemat WHERE EdPaivays Is Not Null "
                "AND Paivays Is Not Null ORDER BY MittariID, Paivays, LukemaID"_s,
                db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) {
                const Value rivi = rs.value(1);
                latest.insert(rs.value(0).toInt(),
                              {rivi.isNull() ? 0 : rivi.toInt(), rs.value(2), rs.value(3)});
            }
        });
        guarded([&] {
            unbilled.clear();
            db::Recordset rs = database.openRecordset(
                u"SELECT DISTINCT MittariID FROM Lukemat WHERE Laskutettu = 0"_s,
                db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) unbilled << rs.value(0).toInt();
        });
        guarded([&] {
            withRows.clear();
            db::Recordset rs = database.openRecordset(u"SELECT DISTINCT MittariID FROM Lukemat"_s,
                                                      db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) withRows << rs.value(0).toInt();
        });
        guarded([&] {
            open.clear();
            db::Recordset rs = database.openRecordset(
                u"SELECT DISTINCT MittariID FROM Lukemat WHERE Paivays Is Null"_s,
                db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) open << rs.value(0).toInt();
        });
        if (meters.isEmpty()) {
            result.flag = -1;
            return result;
        }
        // The first readings of a company are stored before readings are typed
        // here. Once the company has begun them, a meter added later gets its
        // row though no reading is completed yet: a meter with no row was
        // left out of the grid while another meter's first period was open.
        if (withRows.isEmpty()) return result;
        const QDate firstStart(values.today.year() - 1, 1, 1);
        for (const qint64 meter : meters) {
            if (unbilled.contains(meter)) continue;
            const auto found = latest.constFind(meter);
            if (latest.isEmpty() && withRows.contains(meter)) continue;
            QList<Value> row;
            if (found != latest.cend()) {
                if (open.contains(meter)) continue;
                row = {std::int64_t(meter), std::int64_t(found->rivi + 1), found->paivays,
                       found->lukema};
            } else {
                row = {std::int64_t(meter), 1, Value(firstStart), Money()};
            }
            bool written = false;
            guarded([&] {
                database.execute(
                    u"INSERT INTO Lukemat (MittariID, Rivi, EdPaivays, EdLukema, "
                    "Laskutettu) VALUES (?, ?, ?, ?, 0)"_s,
                    row);
                written = true;
            });
            if (written) ++result.added;
        }
    } catch (const Stopped& stop) {
        result.flag = stop.number;
    }
    return result;
}

QString readingUpdateSql(const ReadingUpdate& u) {
    QString sql = u"UPDATE Lukemat SET "_s;
    if (u.edPaivays) sql += u"EdPaivays = ?, "_s;
    sql += u"EdLukema = ?, "_s;
    if (u.paivays) sql += u"Paivays = ?, "_s;
    return sql + u"Lukema = ?, Kulutus = ? WHERE LukemaID = ?"_s;
}

void tallennaLukema(db::Database& database, const ReadingUpdate& u) {
    QList<Value> values;
    if (u.edPaivays) values << Value(*u.edPaivays);
    values << u.edLukema;
    if (u.paivays) values << Value(*u.paivays);
    values << (u.lukema ? Value(*u.lukema) : Value()) << u.kulutus
           << Value(std::int64_t(u.lukemaId));
    database.execute(readingUpdateSql(u), values);
}

std::optional<LastReading> lastReading(db::Database& database, qint64 mittariId,
                                       qint64 ownLukemaId) {
    db::Recordset rs = database.openRecordset(
        u"SELECT EdPaivays, EdLukema, Paivays, Lukema FROM Lukemat WHERE MittariID = ? AND "
        "LukemaID <> ? ORDER BY LukemaID"_s,
        db::RecordsetType::Snapshot,
        {Value(std::int64_t(mittariId)), Value(std::int64_t(ownLukemaId))});
    std::optional<LastReading> last;
    for (; !rs.eof(); rs.moveNext()) {
        // A row read is its reading; one not read yet stands for its start.
        const bool read = !rs.value(2).isNull() && !rs.value(3).isNull();
        const Value date = read ? rs.value(2) : rs.value(0);
        const Value reading = read ? rs.value(3) : rs.value(1);
        if (date.isNull()) continue;
        const LastReading r{date.toDate(), reading.isNull() ? Money() : reading.toMoney()};
        if (!last || r.paivays >= last->paivays) last = r;
    }
    return last;
}

bool meterHasOtherReadings(db::Database& database, qint64 mittariId, qint64 ownLukemaId) {
    db::Recordset rs = database.openRecordset(
        u"SELECT Count(*) FROM Lukemat WHERE MittariID = ? AND LukemaID <> ?"_s,
        db::RecordsetType::Snapshot,
        {Value(std::int64_t(mittariId)), Value(std::int64_t(ownLukemaId))});
    return !rs.eof() && rs.value(0).toInt() > 0;
}

bool askStartReading(Money reading, const QString& day, StartReadingPlace place) {
    const bool form = place == StartReadingPlace::Form;
    return platform::ui::MsgBox(
               u"Mittarilla ei ole aiempaa lukemaa. Onko lukema "_s + defaultNumberText(reading) +
                   (day.isEmpty() ? QString() : u" ("_s + day + u')') +
                   u" mittarin alkulukema?\n\nKyllä: lukema tallennetaan alkulukemaksi "_s +
                   (form ? u"kenttiin 'Edellinen lukupäivä' ja 'Edellinen lukema'"_s
                         : u"sarakkeisiin 'Edell. pvm' ja 'Ed. Lukema'"_s) +
                   u", ja ensimmäinen tasauslaskutus laskuttaa kulutuksen tästä lukemasta "
                   "alkaen. "_s +
                   (form ? u"Seuraava lukema syötetään kohdassa Laskutus > Mittarilukemien "
                           "syöttö."_s
                         : u"Seuraava lukema syötetään seuraavalla lukukerralla."_s) +
                   u"\nEi: mittari alkaa lukemasta 0, ja koko lukema laskutetaan "
                   "kulutuksena."_s,
               platform::ui::style::YesNo | platform::ui::style::Question,
               u"Mittarilukema"_s) == platform::ui::answer::Yes;
}

QString halfReadingRefusal(bool hasDate, Money reading, bool readingTyped,
                           const QString& dateCaption, const QString& readingCaption) {
    const bool hasReading = readingTyped && reading > Money();
    if (hasDate == hasReading) return {};
    if (hasDate) return readingCaption + u" puuttuu. Lukupäivää ei tallenneta ilman lukemaa."_s;
    return dateCaption + u" puuttuu. Lukemaa ei tallenneta ilman lukupäivää."_s;
}

void restoreReadingDate(db::Database& database, qint64 lukemaId, const Value& paivays) {
    database.execute(u"UPDATE Lukemat SET Paivays = ? WHERE LukemaID = ?"_s,
                     {paivays, Value(std::int64_t(lukemaId))});
}

int refreshMeterTotals(db::Database& database, RowlessMeters rowless) {
    struct Sums {
        Money alVeroton, alv, yhteensa;
    };
    QHash<qint64, Sums> sums;
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT MittariID, Sum(Al_veroton), Sum(Alv), Sum(Yhteensa) FROM Laskutusrivit "
            "WHERE MittariID Is Not Null GROUP BY MittariID"_s,
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            sums.insert(rs.value(0).toInt(),
                        {rs.value(1).toMoney(), rs.value(2).toMoney(), rs.value(3).toMoney()});
    }
    int corrected = 0;
    db::Recordset rs =
        database.openRecordset(u"SELECT MittariID, Al_veroton, Alv, Yhteensa FROM Mittarit"_s,
                               db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const auto found = sums.constFind(rs.value(0).toInt());
        if (found == sums.cend() && rowless == RowlessMeters::Kept) continue;
        // A meter never given rows keeps its empty totals: they read as the
        // zero its rows sum to.
        const Sums sum = found == sums.cend() ? Sums{} : *found;
        if (rs.value(1).toMoney() == sum.alVeroton && rs.value(2).toMoney() == sum.alv &&
            rs.value(3).toMoney() == sum.yhteensa)
            continue;
        database.execute(
            u"UPDATE Mittarit SET Al_veroton = ?, Alv = ?, Yhteensa = ? WHERE MittariID = ?"_s,
            {sum.alVeroton, sum.alv, sum.yhteensa, rs.value(0)});
        ++corrected;
    }
    return corrected;
}

}  // namespace kx::invoicing::metered
