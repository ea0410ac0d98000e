/*
 * Pairs each estimate row with its meter's latest measured period, works out a new estimate from
 * that period, and stores accepted estimates in the billing rows. HaeMittarit supplies the
 * consumption and days that Laske_arvio scales to one billing period, while the format, text and
 * search functions serve the display. tallennaArviot takes the estimates back by rowId, the
 * Laskutusrivit.ID read at the start, so that id has to stay with its line throughout. The
 * functions share no state beyond the database.
 */
#include "invoicing/metered/estimates.h"

#include "core/error_handler.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "invoicing/metered/generation.h"
#include "invoicing/metered/meters.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace db = platform::db;
using platform::Money;
using platform::Value;

// Runs two queries and joins them in memory by meter. The first uses inner joins, so a row whose
// meter has no customer, or whose fee type is no product, is left out. A meter with two estimate
// rows gives two lines, both with the same reading.
QList<EstimateLine> HaeMittarit(db::Database& database, const EstimateQuery& query) {
    QList<EstimateLine> lines;
    QString sql =
        u"SELECT Mittarit.MittariID, Mittarit.Mittarinumero, Mittarit.Mittarinimi, "
        "Mittarit.Laskutusryhma, Asiakk.Nimi, Mittarit.Katuosoite, Mittarit.Postinumero, "
        "Mittarit.Postitoimipaikka, Tuotteet.Tuotekoodi, Tuotteet.Ryhma, Laskutusrivit.Nimike, "
        "Laskutusrivit.Maara, Laskutusrivit.ID FROM Mittarit, Asiakk, Laskutusrivit, Tuotteet "
        "WHERE Mittarit.Asiakasnumero = Asiakk.Asiakasnum AND Mittarit.MittariID = "
        "Laskutusrivit.MittariID AND Laskutusrivit.MaksulajiID = Tuotteet.Tuotekoodi AND "
        "Tuotteet.Ryhma = 'ARVIO'"_s;
    QList<Value> parameters;
    if (!query.asiakasryhma.isEmpty()) {
        sql += u" AND Asiakk.Asiakasryhma = ?"_s;
        parameters << query.asiakasryhma;
    }
    sql += u" ORDER BY Mittarit.MittariID, Laskutusrivit.Rivi"_s;
    {
        db::Recordset rs = database.openRecordset(sql, db::RecordsetType::Snapshot, parameters);
        for (; !rs.eof(); rs.moveNext()) {
            EstimateLine l;
            l.mittariId = rs.value(0).toInt();
            l.mittarinumero = rs.value(1).toText();
            l.mittarinimi = rs.value(2).toText();
            l.laskutusryhma = rs.value(3).toText();
            l.nimi = rs.value(4).toText();
            l.katuosoite = rs.value(5).toText();
            l.postinumero = rs.value(6).toText();
            l.postitoimipaikka = rs.value(7).toText();
            l.maksulaji = rs.value(8).toText();
            l.tyyppi = rs.value(9).toText();
            l.selite = rs.value(10).toText();
            l.nykyinenArvio = rs.value(11).isNull() ? 0 : rs.value(11).toDouble();
            l.rowId = rs.value(12).toInt();
            lines << l;
        }
    }
    // Without estimate rows the query over the readings is not run.
    if (lines.isEmpty()) return lines;
    // The latest completed reading of each meter, used only when it spans days.
    struct Reading {
        QDate edPaivays, paivays;
        qint64 paivat;
        Money kulutus;
    };
    QHash<qint64, Reading> readings;
    // The subquery fixes the latest date among readings with both dates, and only then must the
    // period be longer than zero days. If the sole reading on that latest date starts and ends the
    // same day, the meter gets no reading at all; an earlier one does not take its place. The
    // order by LukemaID decides which reading counts as the first of a day.
    db::Recordset rs = database.openRecordset(
        u"SELECT Lukemat.MittariID, Lukemat.LukemaID, Lukemat.EdPaivays, Lukemat.Paivays, "
        "DATEDIFF('d', Lukemat.EdPaivays, Lukemat.Paivays) AS Kpaivat, Lukemat.Kulutus "
        "FROM Lukemat WHERE Lukemat.Paivays > Lukemat.EdPaivays AND Lukemat.Paivays = "
        "(SELECT Max(L2.Paivays) FROM Lukemat AS L2 WHERE L2.MittariID = Lukemat.MittariID "
        "AND L2.EdPaivays Is Not Null AND L2.Paivays Is Not Null) "
        "ORDER BY Lukemat.MittariID, Lukemat.LukemaID"_s,
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 meter = rs.value(0).toInt();
        if (readings.contains(meter)) continue;  // two on the same day: the first one
        readings.insert(meter, {rs.value(2).toDate(), rs.value(3).toDate(), rs.value(4).toInt(),
                                rs.value(5).toMoney()});
    }
    for (EstimateLine& l : lines) {
        const auto found = readings.constFind(l.mittariId);
        // A meter without a qualifying reading keeps its line, with hasReading false and zero
        // days, for which Laske_arvio gives 0.
        if (found == readings.cend()) continue;
        l.hasReading = true;
        l.edPaivays = found->edPaivays;
        l.paivays = found->paivays;
        l.paivat = found->paivat;
        l.kulutus = found->kulutus;
    }
    return lines;
}

// A consumption of 120 over 90 days with n = 12 gives a period of 365 / 12 = 30.4167 days and 120
// * 30.4167 / 90 = 40.5556, rounded to 41 with d = 0 and 40.56 with d = 2. An n of 0 or less makes
// the period, and so the estimate, zero; d is held between 0 and 4.
Money Laske_arvio(Money kulutus, qint64 paivat, int n, int d) {
    const double period = n > 0 ? 365.0 / n : 0.0;
    if (paivat <= 0) return Money();
    const double arvio = kulutus.toDouble() * period / double(paivat);
    return Money::fromReal(arvio).rounded(std::clamp(d, 0, 4), platform::Rounding::HalfEven);
}

QString estimateFormat(int d) { return d <= 0 ? u"#0"_s : u"#0."_s + QString(d, u'0'); }

QString estimateText(Money arvio, int d) {
    return arvio.format(core::userLocale(), std::clamp(d, 0, 4), false);
}

// With start 3 and five rows the order is 4, 5, 1, 2; start 0 searches from the top. start must
// not be negative, because row start + 1 is read at index start. The shorter list sets the row
// count, so both can be indexed by the same row.
int searchEstimateRow(const QStringList& numerot, const QStringList& nimet, const QString& text,
                      int start) {
    const QString wanted = text.toUpper();
    const bool byNumber = core::leadingNumber(text) != 0;
    const int n = int(std::min(numerot.size(), nimet.size()));
    const auto matches = [&](int row) {
        // The typed text is compared, not its numeric value: "12" finds "1207" but not "0012".
        if (byNumber) return numerot[row - 1].toUpper().startsWith(wanted);
        const QString name = nimet[row - 1].toUpper();
        // Qt finds an empty text in every string, so without the first test an empty search would
        // also stop at blank names.
        return !name.isEmpty() && name.contains(wanted);
    };
    for (int row = start + 1; row <= n; ++row)
        if (matches(row)) return row;
    // The bound n + 1 keeps the row inside the lists when start lies beyond the last row: start 9
    // with five rows tries 1 to 5.
    for (int row = 1; row < std::min(start, n + 1); ++row)
        if (matches(row)) return row;
    return 0;
}

EstimateSaveResult tallennaArviot(db::Database& database, const QList<EstimateSaveLine>& lines) {
    EstimateSaveResult result;
    const core::StepResult step = core::runWritingStep([&] {
        // Reset inside the step, so that running it again would not add to an earlier count.
        result.rows = 0;
        // The rows' prices are held as the company prices (without VAT in
        // modes 1 and 4), and the amounts follow by the one rule the run and
        // the billing-basis form use, so the estimate invoice bills the same.
        const bool net = pricesWithoutVat(database);
        // The rows' own prices and VAT, read once and looked up per line.
        struct Priced {
            Money hinta;
            Money alv;
        };
        QHash<qint64, Priced> rows;
        {
            db::Recordset rs = database.openRecordset(
                u"SELECT ID, Yksikkohinta, Alvprosentti FROM Laskutusrivit"_s,
                db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                rows.insert(
                    rs.value(0).toInt(),
                    {rs.value(1).toMoney(), rs.value(2).isNull() ? Money() : rs.value(2).toMoney()});
        }
        for (const EstimateSaveLine& line : lines) {
            const auto found = rows.constFind(line.rowId);
            // A row no longer in the table is passed over and not counted. A rowId given twice is
            // written and counted twice, and the later estimate stays.
            if (found == rows.cend()) continue;
            const RowAmounts a = basisAmounts(line.uusiArvio, found->hinta, found->alv, net);
            database.execute(
                u"UPDATE Laskutusrivit SET Maara = ?, Yhteensa = ?, Al_veroton = ?, "
                "Alv = ? WHERE ID = ?"_s,
                {line.uusiArvio.toDouble(), a.yhteensa, a.alVeroton, a.alv,
                 Value(std::int64_t(line.rowId))});
            ++result.rows;
        }
        // Has to follow the updates, since the meters' totals are summed from the rows just
        // written.
        result.meters = refreshMeterTotals(database);
    });
    result.saved = step == core::StepResult::Done;
    // The counts may have been raised before the failure, so they are cleared to match what was
    // kept.
    if (!result.saved) result.rows = result.meters = 0;
    return result;
}

}  // namespace kx::invoicing::metered
