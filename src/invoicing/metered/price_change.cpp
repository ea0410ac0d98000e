#include "invoicing/metered/price_change.h"

#include "core/error_handler.h"
#include "invoicing/metered/generation.h"
#include "invoicing/metered/meters.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QHash>

using namespace Qt::StringLiterals;

namespace kx::invoicing::metered {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Money;
using platform::Value;

namespace {

// The messages carry the program's own name ("Vesilaskutus",
// "Kaukolämpölaskutus"): the heading of the kind's menu, the application's
// title.
QString title() { return ui::applicationTitle(); }
const QString kHeading =
    u"Maksulajien uusien hintojen päivitys mittarikohtaisiin laskutustietoihin."_s;

// The hourglass for the run, set back before every message and at the end.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { release(); }
    void release() {
        if (on) QApplication::restoreOverrideCursor();
        on = false;
    }
    bool on = true;
};

QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << u"?"_s;
    return marks.join(u", "_s);
}

}  // namespace

QString maksulajiQuery(bool vainKaytetyt) {
    QString sql = u"SELECT Tuotekoodi, Nimike, Yks_hinta, Yks_hinta_netto FROM TUOTTEET"_s;
    if (vainKaytetyt) sql += u" WHERE Tuotekoodi IN (SELECT MaksulajiId FROM LASKUTUSRIVIT)"_s;
    return sql + u" GROUP BY Tuotekoodi, Nimike, Yks_hinta, Yks_hinta_netto ORDER BY Tuotekoodi"_s;
}

QList<FeeTypeLine> feeTypeLines(db::Recordset& rs, const QString& alvLaskenta) {
    const bool net = alvLaskenta == u"1"_s || alvLaskenta == u"4"_s;
    QList<FeeTypeLine> lines;
    if (!rs.eof()) rs.moveFirst();
    for (; !rs.eof(); rs.moveNext())
        lines << FeeTypeLine{rs.value(0).toText(), rs.value(1).toText(),
                             rs.value(net ? 3 : 2).toMoney()};
    return lines;
}

QList<FeeTypeLine> HaeMaksulajit(db::Database& database, bool vainKaytetyt,
                                 const QString& alvLaskenta) {
    db::Recordset rs =
        database.openRecordset(maksulajiQuery(vainKaytetyt), db::RecordsetType::Snapshot);
    return feeTypeLines(rs, alvLaskenta);
}

QString priceChangeSelection(const QStringList& codes) {
    if (codes.isEmpty()) return {};
    QStringList quoted;
    for (QString c : codes) quoted << u"'"_s + c.replace(u"'"_s, u"''"_s) + u"'"_s;
    return u"{Laskutusrivit.MaksulajiId} IN ["_s + quoted.join(u", "_s) + u"]"_s;
}

bool confirmPriceChange() {
    const QString question = kHeading + u"\n\n"_s +
                             u"Koska muutoksia voi tulla paljon, huolehdi varmistuskopioista ennen "
                             "päivitystä."_s +
                             u"\n\n"_s +
                             // The report is this window's own: no menu has one.
                             u"Tulosta ennen päivitystä raportti tämän ikkunan painikkeella "
                             "'Näytä hintamuutokset'. Raportti näyttää mittarikohtaisesti "
                             "muutettavat a-hinnat."_s +
                             u"\n\n"_s + u"Jatketaanko?"_s;
    if (ui::MsgBox(question, ui::style::YesNo + ui::style::Exclamation + ui::style::DefaultButton2,
                   title()) == ui::answer::Yes)
        return true;
    ui::MsgBox(kHeading + u"\n\n"_s + u"Keskeytys - laskutustietoja ei päivitetty."_s,
               ui::style::Information, title());
    return false;
}

PriceChangeResult Vesi_hintamuutos(db::Database& database, const QStringList& codes) {
    PriceChangeResult result;
    Hourglass hourglass;
    if (codes.isEmpty()) {
        hourglass.release();
        ui::MsgBox(u"Valitse ensin päivitettävät maksulajit."_s, ui::style::Information);
        return result;
    }
    struct FeeType {
        Money hinta;
        double alv;
    };
    QHash<QString, FeeType> feeTypes;
    qint64 billingRows = 0;
    // The billing bases are priced as the company prices: where prices
    // exclude VAT a basis holds the net price and its VAT is added to it.
    bool netPrices = false;
    const core::StepResult read = core::runStep([&] {
        feeTypes.clear();
        netPrices = pricesWithoutVat(database);
        QList<Value> values;
        for (const QString& c : codes) values << c;
        db::Recordset rs = database.openRecordset(
            u"SELECT Tuotekoodi, Alv_pros, Yks_hinta, Yks_hinta_netto FROM Tuotteet WHERE "
            "Tuotekoodi IN ("_s +
                placeholders(codes.size()) + u")"_s,
            db::RecordsetType::Snapshot, values);
        for (; !rs.eof(); rs.moveNext())
            feeTypes.insert(
                rs.value(0).toText(),
                {rs.value(netPrices ? 3 : 2).toMoney(), rs.value(1).isNull() ? 0 : rs.value(1).toDouble()});
        db::Recordset count = database.openRecordset(u"SELECT Count(*) FROM Laskutusrivit"_s,
                                                     db::RecordsetType::Snapshot);
        billingRows = count.value(0).toInt();
    });
    if (read != core::StepResult::Done) {
        result.outcome = PriceChangeResult::Outcome::Failed;
        return result;
    }
    if (feeTypes.isEmpty()) {
        hourglass.release();
        ui::MsgBox(u"Maksulajeja ei löydy."_s, ui::style::Information);
        result.outcome = PriceChangeResult::Outcome::NoFeeTypes;
        return result;
    }
    if (billingRows == 0) {
        hourglass.release();
        ui::MsgBox(u"Laskutustietoja ei löydy."_s, ui::style::Information);
        result.outcome = PriceChangeResult::Outcome::NoBillingRows;
        return result;
    }
    const core::StepResult write = core::runWritingStep([&] {
        result.rows = 0;
        struct Change {
            qint64 id;
            Money hinta;
            double alv;
            RowAmounts amounts;
        };
        QList<Change> changes;
        {
            db::Recordset rs = database.openRecordset(
                u"SELECT ID, MaksulajiID, Yksikkohinta, Maara, Alvprosentti FROM Laskutusrivit "
                "ORDER BY ID"_s,
                db::RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext()) {
                const QString code = rs.value(1).toText();
                if (code.isEmpty()) continue;
                const auto found = feeTypes.constFind(code);
                if (found == feeTypes.cend()) continue;
                const Money own = rs.value(2).toMoney();
                const double ownAlv = rs.value(4).isNull() ? 0 : rs.value(4).toDouble();
                const bool newPrice = !found->hinta.isZero() && found->hinta != own;
                if (!newPrice && found->alv == ownAlv) continue;
                // A fee type without a price keeps the row's own price.
                const Money hinta = found->hinta.isZero() ? own : found->hinta;
                const Money maara =
                    rs.value(3).isNull() ? Money() : Money::fromReal(rs.value(3).toDouble());
                changes << Change{rs.value(0).toInt(), hinta, found->alv,
                                  basisAmounts(maara, hinta, Money::fromReal(found->alv),
                                               netPrices)};
            }
        }
        for (const Change& c : changes)
            database.execute(
                u"UPDATE Laskutusrivit SET Yksikkohinta = ?, Alvprosentti = ?, "
                "Yhteensa = ?, Al_veroton = ?, Alv = ? WHERE ID = ?"_s,
                {c.hinta, c.alv, c.amounts.yhteensa, c.amounts.alVeroton, c.amounts.alv,
                 Value(std::int64_t(c.id))});
        result.rows = int(changes.size());
        result.meters = refreshMeterTotals(database);
    });
    hourglass.release();
    if (write != core::StepResult::Done) {
        result.rows = result.meters = 0;
        result.outcome = PriceChangeResult::Outcome::Failed;
        return result;
    }
    result.outcome = PriceChangeResult::Outcome::Done;
    ui::MsgBox(kHeading + u"\n\n"_s + u"Maksulajin hintamuutos päivitettiin "_s +
                   QString::number(result.rows) + u" laskutusriville."_s,
               ui::style::Information, title());
    return result;
}

}  // namespace kx::invoicing::metered
