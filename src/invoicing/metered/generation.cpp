#include "invoicing/metered/generation.h"

#include "core/company_record.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/text.h"
#include "invoicing/contracts/contract_steps.h"
#include "invoicing/contracts/first_number.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;
namespace ui = kx::platform::ui;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::invoicing::metered {

namespace {

const QString kTitle = u"Laskujen muodostus"_s;
const QString kPerusmaksu = u"PERUSMAKSU"_s;
const QString kMuu = u"MUU"_s;
const QString kArvio = u"ARVIO"_s;
const QString kTasaus = u"TASAUS"_s;
// Where a user puts a fee type in a group, and the groups the run knows:
// without it a newcomer has to guess the code word.
const QString kFeeGroupAdvice =
    u"\n\nTasauslaskutus laskuttaa ne tuotteet, joiden kentässä 'Maksulajin ryhmä' "
    "(Perustiedot > Tuotteet) on TASAUS. Kentän koodit: PERUSMAKSU, ARVIO, TASAUS ja MUU."_s;

// An invoice's row number is a 16-bit count.
constexpr int kMaxRows = 32767;

struct Product {
    QString tuotekoodi, nimike, yks, ryhma;  // ryhma in upper case
    Money yksHinta, yksHintaNetto;
    Value alvPros;
};

struct StandingRow : BillingRowValues {
    QString maksulajiId;
};

struct EstimateSum {
    QString tuotekoodi, nimike, yks;
    Money yksHinta, yksHintaNetto, alvPros;
    // The unit price and VAT rate the estimates were invoiced at, as their
    // rows hold them (in the company's pricing, as every invoice row).
    Value laskutettuHinta, laskutettuAlv;
    Money maara, yhteensa, alVeroton, alv;
};

struct Reading {
    Value lukemaId, edPaivays, paivays;
    Money edLukema, lukema;
    Value kulutus;
    // What the balancing row bills: the stored consumption, or for a reading
    // stored without one the consumption the reading rule gives.
    Money billed() const {
        if (!kulutus.isNull()) return kulutus.toMoney();
        return lukema > Money() ? lukema - edLukema : Money();
    }
};

// The codes of products are looked up as the database compares texts:
// without regard to letter case.
QString codeKey(const QString& code) { return code.toUpper(); }

QHash<QString, Product> readProducts(Database& db) {
    QHash<QString, Product> out;
    Recordset rs = db.openRecordset(
        u"SELECT Tuotekoodi, Nimike, Yks, Yks_hinta, Yks_hinta_netto, Alv_pros, Ryhma FROM Tuotteet"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        Product p;
        p.tuotekoodi = core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText();
        p.nimike = core::KentanArvo(rs, u"Nimike"_s, 10).toText();
        p.yks = core::KentanArvo(rs, u"Yks"_s, 10).toText();
        p.yksHinta = core::KentanArvo(rs, u"Yks_hinta"_s, 7).toMoney();
        p.yksHintaNetto = core::KentanArvo(rs, u"Yks_hinta_netto"_s, 7).toMoney();
        p.alvPros = core::KentanArvo(rs, u"Alv_pros"_s, 7);
        p.ryhma = core::KentanArvo(rs, u"Ryhma"_s, 10).toText().toUpper();
        out.insert(codeKey(p.tuotekoodi), p);
    }
    return out;
}

// The standing rows of every meter, in row order.
QHash<qint64, QList<StandingRow>> readStandingRows(Database& db) {
    QHash<qint64, QList<StandingRow>> out;
    Recordset rs = db.openRecordset(
        u"SELECT MittariID, MaksulajiID, Nimike, Yksikko, Maara, Yksikkohinta, Alvprosentti, "
        "Yhteensa, Al_veroton, Alv FROM Laskutusrivit WHERE MittariID IS NOT NULL "
        "ORDER BY Rivi, ID"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        StandingRow r;
        static_cast<BillingRowValues&>(r) = readBillingRowValues(rs);
        r.maksulajiId = core::KentanArvo(rs, u"MaksulajiID"_s, 10).toText();
        out[core::KentanArvo(rs, u"MittariID"_s, 7).toInt()].append(r);
    }
    return out;
}

// One estimate row invoiced and not yet deducted by a balancing, with the
// date of its invoice and the key that marks it deducted.
struct EstimateRow {
    EstimateSum sum;  // the row's own amounts, its product as it is now
    qint64 asNro = 0;
    QDate paivays;
    Value laskuNro, rivi;
};

// The estimate rows invoiced on or after since that no balancing has
// deducted yet, per meter, in the order of customer and product. A
// balancing marks every row it deducts (and its own deduction rows) with
// its invoice number in TOIM_LASKUNRO, which metered invoices use for
// nothing else: so an estimate is deducted once, by the balancing of its
// own period, and a deduction row never counts as an estimate, whatever
// the invoices' dates.
QHash<qint64, QList<EstimateRow>> readEstimateRows(Database& db, const QDate& since) {
    QHash<qint64, QList<EstimateRow>> out;
    Recordset rs = db.openRecordset(
        u"SELECT L.As_nro, L.Paivays, A.Lasku_nro, A.Rivi, T.Tuotekoodi, T.Nimike, T.Yks, "
        "T.Yks_hinta, T.Yks_hinta_netto, T.Alv_pros, A.MittariId, A.Maara, A.Yht_mk, "
        "A.Al_veroton, A.Alv_mk, A.Yks_hinta AS RiviHinta, A.Alv_pros AS RiviAlv "
        "FROM (Ajorivit AS A INNER JOIN Laskut AS L ON A.Lasku_nro = L.Laskunro) "
        "INNER JOIN Tuotteet AS T ON A.Tuotekoodi = T.Tuotekoodi "
        "WHERE T.Ryhma = ? AND (A.Tilityslaji IS NULL OR A.Tilityslaji = '') AND L.Paivays >= ? "
        "AND (A.TOIM_LASKUNRO IS NULL OR A.TOIM_LASKUNRO = 0) AND A.MittariId IS NOT NULL "
        "ORDER BY A.MittariId, L.As_nro, T.Tuotekoodi, A.Lasku_nro, A.Rivi"_s,
        RecordsetType::Snapshot, {kArvio, Value(since)});
    for (; !rs.eof(); rs.moveNext()) {
        EstimateRow r;
        EstimateSum& s = r.sum;
        s.tuotekoodi = core::KentanArvo(rs, u"Tuotekoodi"_s, 10).toText();
        s.nimike = core::KentanArvo(rs, u"Nimike"_s, 10).toText();
        s.yks = core::KentanArvo(rs, u"Yks"_s, 10).toText();
        s.yksHinta = core::KentanArvo(rs, u"Yks_hinta"_s, 7).toMoney();
        s.yksHintaNetto = core::KentanArvo(rs, u"Yks_hinta_netto"_s, 7).toMoney();
        s.alvPros = round2(core::KentanArvo(rs, u"Alv_pros"_s, 7).toMoney());
        s.maara = core::KentanArvo(rs, u"Maara"_s, 7).toMoney();
        s.yhteensa = core::KentanArvo(rs, u"Yht_mk"_s, 7).toMoney();
        s.alVeroton = core::KentanArvo(rs, u"Al_veroton"_s, 7).toMoney();
        s.alv = core::KentanArvo(rs, u"Alv_mk"_s, 7).toMoney();
        s.laskutettuHinta = rs.value(u"RiviHinta"_s);
        if (const Value alv = rs.value(u"RiviAlv"_s); !alv.isNull())
            s.laskutettuAlv = Value(round2(alv.toMoney()));
        r.asNro = core::KentanArvo(rs, u"As_nro"_s, 7).toInt();
        r.paivays = rs.value(u"Paivays"_s).toDate();
        r.laskuNro = rs.value(u"Lasku_nro"_s);
        r.rivi = rs.value(u"Rivi"_s);
        out[core::KentanArvo(rs, u"MittariId"_s, 7).toInt()].append(r);
    }
    return out;
}

// The estimates a balancing of readings up to lastReading deducts: one sum
// per customer, product and the price and VAT rate they were invoiced at,
// so that a price changed between the estimates and their balancing gives
// one deduction row per price, each credited at its own price: the row's
// quantity times its price is then what it credits, on paper, in the
// e-invoice and in the invoice window alike. An estimate invoiced after the
// last reading bills a later period and waits for that period's balancing.
QList<EstimateSum> estimatesOfPeriod(const QList<EstimateRow>& rows, const QDate& lastReading,
                                     QList<const EstimateRow*>* taken) {
    QList<EstimateSum> sums;
    QList<qint64> customers;  // beside sums
    for (const EstimateRow& r : rows) {
        if (lastReading.isValid() && r.paivays.isValid() && r.paivays > lastReading) continue;
        taken->append(&r);
        qsizetype at = 0;
        for (; at < sums.size(); ++at) {
            const EstimateSum& s = sums.at(at);
            if (customers.at(at) == r.asNro && codeKey(s.tuotekoodi) == codeKey(r.sum.tuotekoodi) &&
                s.laskutettuHinta == r.sum.laskutettuHinta &&
                s.laskutettuAlv == r.sum.laskutettuAlv)
                break;
        }
        if (at < sums.size()) {
            EstimateSum& s = sums[at];
            s.maara += r.sum.maara;
            s.yhteensa += r.sum.yhteensa;
            s.alVeroton += r.sum.alVeroton;
            s.alv += r.sum.alv;
            continue;
        }
        customers.append(r.asNro);
        sums.append(r.sum);
    }
    return sums;
}

// The readings balancing bills: not billed yet, and above the reading before.
QHash<qint64, QList<Reading>> readUnbilledReadings(Database& db) {
    QHash<qint64, QList<Reading>> out;
    Recordset rs = db.openRecordset(
        u"SELECT LukemaID, MittariID, EdPaivays, EdLukema, Paivays, Lukema, Kulutus FROM Lukemat "
        "WHERE (Laskutettu IS NULL OR Laskutettu < 1) AND Lukema > EdLukema"_s,
        RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        Reading r;
        r.lukemaId = rs.value(u"LukemaID"_s);
        r.edPaivays = rs.value(u"EdPaivays"_s);
        r.paivays = rs.value(u"Paivays"_s);
        r.edLukema = core::KentanArvo(rs, u"EdLukema"_s, 7).toMoney();
        r.lukema = core::KentanArvo(rs, u"Lukema"_s, 7).toMoney();
        r.kulutus = rs.value(u"Kulutus"_s);
        out[core::KentanArvo(rs, u"MittariID"_s, 7).toInt()].append(r);
    }
    return out;
}

// Older estimate rows written without their meter get the meter that their
// invoice names in Viitteenne2, so that balancing can deduct them.
void giveEstimateRowsTheirMeter(Database& db) {
    QList<std::pair<Value, Value>> pairs;  // invoice, meter
    {
        Recordset rs = db.openRecordset(
            u"SELECT DISTINCT L.Laskunro, M.MittariID FROM ((Laskut AS L "
            "INNER JOIN Mittarit AS M ON L.Viitteenne2 = M.Mittarinumero) "
            "INNER JOIN Ajorivit AS A ON A.Lasku_nro = L.Laskunro) "
            "INNER JOIN Tuotteet AS T ON A.Tuotekoodi = T.Tuotekoodi "
            "WHERE T.Ryhma = ? AND (A.MittariId IS NULL OR A.MittariId = 0) "
            "ORDER BY L.Laskunro, M.MittariID"_s,
            RecordsetType::Snapshot, {kArvio});
        for (; !rs.eof(); rs.moveNext())
            if (pairs.isEmpty() || !(pairs.last().first == rs.value(0)))
                pairs.append({rs.value(0), rs.value(1)});
    }
    for (const auto& [invoice, meter] : pairs)
        db.execute(
            u"UPDATE Ajorivit SET MittariId = ? WHERE Lasku_nro = ? AND "
            "(MittariId IS NULL OR MittariId = 0)"_s,
            {meter, invoice});
}

// The meters whose rows are on an invoice marked with the period: written in
// the invoice's own transaction, so they say exactly which meters a cut-short
// run finished.
QSet<qint64> invoicedMeters(Database& db, const QString& marker) {
    QSet<qint64> out;
    Recordset rs = db.openRecordset(
        u"SELECT DISTINCT A.MittariId FROM Ajorivit AS A INNER JOIN Laskut AS L ON "
        "A.Lasku_nro = L.Laskunro WHERE A.MittariId IS NOT NULL AND "_s +
            markerCondition(u"L."_s),
        RecordsetType::Snapshot, markerParams(marker));
    for (; !rs.eof(); rs.moveNext()) out.insert(core::KentanArvo(rs.value(0), 7).toInt());
    return out;
}

Value wholeNumberOrNull(const QString& text, const QString& what) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        throw platform::Error(platform::errc::TypeMismatch,
                              what + u" '"_s + text + u"' ei ole numero."_s);
    return Value(std::int64_t(n));
}

bool invoiced(const MeterLine& m, bool anySelected) {
    return m.laskutusryhma.toUpper() != u"EI LASKUTETA"_s && (m.selected || !anySelected);
}

// One invoice row as written.
struct InvoiceRow {
    QString tuotekoodi, nimike, yks;
    Value entinen, uusi, paiva1, paiva2;
    Value maara, yksHinta, alvPros;
    Money yht, veroton, alv;
    bool deduction = false;  // marked deducted by its own invoice
};

InvoiceRow balancingRow(const StandingRow& s, const Product& p, const Reading& r, bool net) {
    InvoiceRow row;
    row.tuotekoodi = s.maksulajiId;
    row.nimike = s.nimike;
    row.yks = s.yksikko.left(6);
    row.entinen = Value(r.edLukema);
    row.uusi = Value(r.lukema);
    row.paiva1 = r.edPaivays;
    row.paiva2 = r.paivays;
    const Money quantity = r.billed();
    row.maara = Value(quantity);
    row.alvPros = p.alvPros;
    // Prices without VAT: the price typed is the net one, and the price with
    // VAT beside it is a rounded derivation of it. The row bills the net
    // price, and its VAT is added, as the company's invoice rows do, so the
    // quantity times the printed price is the row's net amount. Prices with
    // VAT: the total comes first and the amount without VAT is taken out.
    const Money price = net ? p.yksHintaNetto : p.yksHinta;
    row.yksHinta = Value(price);
    const BillingAmounts a = billingAmounts(quantity, price, p.alvPros.toMoney(), net);
    row.veroton = a.net;
    row.alv = a.vat;
    row.yht = a.total;
    return row;
}

// A deduction credits the amounts invoiced, at the price they were invoiced
// at; only an estimate row stored without a price takes the fee type's
// present one.
InvoiceRow deductionRow(const EstimateSum& e, bool net) {
    InvoiceRow row;
    row.tuotekoodi = e.tuotekoodi;
    row.nimike = e.nimike;
    row.yks = e.yks.left(6);
    row.maara = Value(-round2(e.maara));
    row.yksHinta =
        e.laskutettuHinta.isNull() ? Value(net ? e.yksHintaNetto : e.yksHinta) : e.laskutettuHinta;
    row.alvPros = e.laskutettuAlv.isNull() ? Value(e.alvPros) : e.laskutettuAlv;
    row.yht = -round2(e.yhteensa);
    row.veroton = -round2(e.alVeroton);
    row.alv = -round2(e.alv);
    row.deduction = true;
    return row;
}

InvoiceRow standingRow(const StandingRow& s) {
    InvoiceRow row;
    row.tuotekoodi = s.maksulajiId;
    row.nimike = s.nimike;
    row.yks = s.yksikko.left(6);
    row.maara = s.maara;
    row.yksHinta = Value(s.yksikkohinta);
    row.alvPros = s.alvprosentti;
    row.yht = round2(s.yhteensa);
    row.veroton = round2(s.alVeroton);
    row.alv = round2(s.alv);
    return row;
}

const QString kRowSql =
    u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Tuotekoodi, Nimike, Yks, EntinenLukema, UusiLukema, "
    "Paiva1, Paiva2, Maara, Yks_hinta, Al_pros, Al_mk, Alv_pros, Yht_mk, Al_veroton, Alv_mk, "
    "MittariId, TOIM_LASKUNRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?)"_s;
const QString kHeaderSql =
    u"INSERT INTO Laskut (Laskunro, Paivays, Maksuehto, Erapv, Toimituspv, Toimitus, Viitteemme2, "
    "Viiv_korko, Viitteenne2, As_nro, ALV_netto, Alv_mk, Yht_mk, Maksamatta, Maksut_mk, "
    "Pankkiviite) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"_s;

}  // namespace

bool pricesWithoutVat(Database& db) {
    Recordset rs = db.openRecordset(u"SELECT ALV_Laskenta FROM Yhtio"_s, RecordsetType::Snapshot);
    const QString mode =
        rs.eof() ? QString() : core::KentanArvo(rs.value(0), 10).toText().trimmed();
    return mode.startsWith(u'1') || mode.startsWith(u'4');
}

QString phaseCaption(const QString& group) {
    if (group == kPerusmaksu) return u"Perusmaksut laskutusperusteiden mukaisesti"_s;
    if (group == kMuu) return u"Muut maksut laskutusperusteiden mukaisesti"_s;
    if (group == kTasaus) return u"Tasauslaskutus mittarilukemien perusteella"_s;
    if (group == kArvio) return u"Arviolaskutus laskutusperusteiden mukaisesti"_s;
    return {};
}

GenerationOutcome MuodostaLaskut(Database& db, const GenerationRun& run) {
    GenerationOutcome out;
    const int info = ui::style::Information;
    const Phases& ph = run.phases;
    const QString marker = run.boxes.ajalta();
    if (marker.trimmed().isEmpty()) {
        ui::MsgBox(u"Merkitse tieto kohtaan 'Laskutus ajalta'."_s, info, kTitle);
        return out;
    }
    // Without the VAT mode the rows' prices and the invoice totals are read
    // by different rules: no invoice is made.
    if (const std::optional<QString> missing = core::missingBatchValue(db)) {
        ui::MsgBox(core::missingBatchValueMessage(*missing), info, kTitle);
        return out;
    }
    QString confirm;
    if (ph.arviolaskutus) confirm += phaseCaption(kArvio) + u"\n"_s;
    if (ph.tasauslaskutus) confirm += phaseCaption(kTasaus) + u"\n"_s;
    if (ph.perusmaksut) confirm += phaseCaption(kPerusmaksu) + u"\n"_s;
    if (ph.muutmaksut) confirm += phaseCaption(kMuu) + u"\n"_s;
    if (!ph.any()) {
        ui::MsgBox(u"Valitse laskutettavat maksulajiryhmät kohdasta 'Laskujen muodostusvaihe'"_s,
                   info, kTitle);
        return out;
    }
    QDate since;
    if (ph.tasauslaskutus) {
        since = core::parseDateText(run.arviotAlkaen.trimmed());
        if (!since.isValid()) {
            ui::MsgBox(
                u"Merkitse tasauslaskutusta varten päiväys, mistä alkaen arviot vähennetään."_s,
                info, kTitle);
            return out;
        }
        confirm += u"\nArviolaskutetut määrät vähennetään "_s + run.arviotAlkaen + u" alkaen.\n"_s;
    }
    // A header box the invoice cannot take stops the run here, before anything
    // is written, instead of failing at the first header.
    QString misfit;
    const std::optional<BatchParameters> p =
        parseBatchBoxes(run.boxes, BatchWindow::Vesilaskut, &misfit);
    if (!p) {
        ui::MsgBox(misfit, info, kTitle);
        return out;
    }
    if (ui::MsgBox(confirm + u"\nJatketaanko?"_s, ui::style::OkCancel | ui::style::Question,
                   kTitle) != ui::answer::Ok)
        return out;

    // Failures before the first invoice: Retry repeats the step, Ignore goes
    // on with the next one, anything else ends the run.
    auto failed = [&](int answer) {
        if (answer == ui::answer::Cancel || answer == ui::answer::Abort)
            ui::MsgBox(u"Laskujen muodostus epäonnistui. Käsiteltiin "_s +
                           QString::number(out.invoices) +
                           u" laskua. Uusia laskuja ei muodostettu."_s,
                       info, kTitle);
        return out;
    };
    qint64 earlier = 0;
    QSet<qint64> done;  // meters that have an invoice of this period
    if (const int a = guardedAnswer([&] {
            Recordset rs =
                db.openRecordset(u"SELECT Count(*) FROM Laskut WHERE "_s + markerCondition(),
                                 RecordsetType::Snapshot, markerParams(marker));
            earlier = rs.eof() ? 0 : core::KentanArvo(rs.value(0), 7).toInt();
            done = invoicedMeters(db, marker);
        });
        a != 0 && a != ui::answer::Ignore)
        return failed(a);
    bool anySelected = false;
    for (const MeterLine& m : run.meters) anySelected = anySelected || m.selected;
    // A run cut short (or stopped at a failure) leaves part of the period
    // invoiced; running it again bills only the meters still without an
    // invoice of the period, so no meter is billed twice.
    auto alreadyDone = [&](const MeterLine& m) {
        bool ok = false;
        const qint64 id = m.mittariId.trimmed().toLongLong(&ok);
        return ok && done.contains(id);
    };
    int remaining = 0;
    for (const MeterLine& m : run.meters)
        if (invoiced(m, anySelected) && !alreadyDone(m)) ++remaining;
    if (earlier > 0 &&
        ui::MsgBox(u"Tälle ajalle on jo tehty "_s + QString::number(earlier) +
                       u" laskua. Varmista asia ennen kuin jatkat laskujen muodostusta. "
                       "Muodostetuissa laskuissa näkyy sama merkintä kuin kohdassa "
                       "'Laskutus ajalta'.\n\nLaskutettuja mittareita "_s +
                       QString::number(done.size()) + u" kpl, laskuttamatta "_s +
                       QString::number(remaining) +
                       u" kpl. Jo laskutetut mittarit ohitetaan.\n\nJatketaanko?"_s,
                   ui::style::YesNo | ui::style::DefaultButton2 | ui::style::Question,
                   kTitle) != ui::answer::Yes)
        return out;
    const std::optional<long> leastNumber = batchNumberFloor(db, run.reference, kTitle);
    if (!leastNumber) return out;

    out.started = true;
    BusyCursor busy;
    bool netPrices = false;
    if (const int a = guardedAnswer([&] { netPrices = pricesWithoutVat(db); });
        a != 0 && a != ui::answer::Ignore)
        return failed(a);
    QHash<QString, Product> products;
    QHash<qint64, QList<StandingRow>> standing;
    QHash<qint64, QList<EstimateRow>> estimates;
    QHash<qint64, QList<Reading>> readings;
    auto prepare = [&](const std::function<void()>& step) {
        const int a = guardedAnswer(step);
        return a == 0 || a == ui::answer::Ignore ? 0 : a;
    };
    if (const int a = prepare([&] {
            products = readProducts(db);
            standing = readStandingRows(db);
        }))
        return failed(a);
    if (ph.tasauslaskutus) {
        bool tasaus = false;
        for (const Product& pr : std::as_const(products)) tasaus = tasaus || pr.ryhma == kTasaus;
        if (!tasaus) {
            ui::MsgBox(
                u"Tasauslaskutuksen maksulajia ei löydy. Maksulajitiedot on tarkistettava "
                "ennen kuin voidaan muodostaa tasauslaskut."_s +
                    kFeeGroupAdvice,
                info, kTitle);
            return out;
        }
        // The meter repair and the reading clean-up stay whatever happens to the
        // invoices; they are one step, so a failure leaves none of it half done.
        if (const int a = prepare([&] {
                platform::db::WriteTransaction tx(db);
                giveEstimateRowsTheirMeter(db);
                db.execute(
                    u"DELETE FROM Lukemat WHERE (EdLukema = 0 OR EdLukema IS NULL) AND "
                    "(Lukema = 0 OR Lukema IS NULL)"_s);
                db.execute(
                    u"UPDATE Lukemat SET EdPaivays = ?, EdLukema = 0 WHERE "
                    "(EdLukema = 0 OR EdLukema IS NULL) AND EdPaivays IS NULL"_s,
                    {Value(QDate(run.today.year() - 1, 1, 1))});
                tx.commit();
            }))
            return failed(a);
        if (const int a = prepare([&] {
                estimates = readEstimateRows(db, since);
                readings = readUnbilledReadings(db);
            }))
            return failed(a);
    }
    long number = 0;
    if (const int a = guardedAnswer([&] { number = std::max(SeuraavaLaskuNro(db), *leastNumber); }))
        return failed(a);

    const int gridRows = int(run.meters.size());
    const bool standingPhases = ph.arviolaskutus || ph.perusmaksut || ph.muutmaksut;
    auto copied = [&](const QString& group) {
        return (group == kArvio && ph.arviolaskutus) || (group == kPerusmaksu && ph.perusmaksut) ||
               (group == kMuu && ph.muutmaksut);
    };

    bool ended = false;     // a failure ended the run
    QStringList leftOut;    // meters of the balancing without a new reading
    QStringList zeroTotal;  // meters whose invoice would have been 0,00
    for (int g = 0; g < gridRows && !ended; ++g) {
        const MeterLine& meter = run.meters[g];
        if (invoiced(meter, anySelected) && !alreadyDone(meter)) {
            // One invoice: its rows, its header and its readings' marks commit
            // together, or nothing of it stays.
            int answer = guardedAnswer([&] {
                platform::db::WriteTransaction tx(db);
                const Value meterId = wholeNumberOrNull(meter.mittariId, u"Mittarin tunnus"_s);
                const qint64 id = meterId.toInt();
                int rowNo = 0;
                Money net, vat, total;
                auto add = [&](const InvoiceRow& r) {
                    if (rowNo >= kMaxRows)
                        throw platform::Error(platform::errc::Overflow, u"Ylivuoto"_s);
                    ++rowNo;
                    db.execute(kRowSql,
                               {Value(std::int64_t(number)), Value(rowNo), r.tuotekoodi, r.nimike,
                                r.yks, r.entinen, r.uusi, r.paiva1, r.paiva2, r.maara, r.yksHinta,
                                r.alvPros, Value(r.yht), Value(r.veroton), Value(r.alv), meterId,
                                r.deduction ? Value(std::int64_t(number)) : Value()});
                    net += r.veroton, vat += r.alv, total += r.yht;
                };
                const QList<StandingRow> rows = standing.value(id);
                // A meter is balanced only with a new reading: without one
                // neither its consumption nor its estimates are settled, and
                // the estimates wait for the balancing of their period.
                const QList<Reading> unbilled =
                    ph.tasauslaskutus ? readings.value(id) : QList<Reading>();
                if (ph.tasauslaskutus && unbilled.isEmpty()) {
                    bool balanced = !estimates.value(id).isEmpty();
                    for (const StandingRow& s : rows) {
                        const auto pr =
                            products.constFind(codeKey(core::SiistiTeksti(s.maksulajiId)));
                        balanced = balanced || (pr != products.constEnd() && pr->ryhma == kTasaus);
                    }
                    if (balanced && !leftOut.contains(meter.mittarinumero))
                        leftOut << meter.mittarinumero;
                }
                if (!unbilled.isEmpty()) {
                    QDate lastReading;
                    for (const Reading& r : unbilled)
                        if (r.paivays.toDate() > lastReading) lastReading = r.paivays.toDate();
                    for (const StandingRow& s : rows) {
                        const QString code = core::SiistiTeksti(s.maksulajiId);
                        const auto pr = products.constFind(codeKey(code));
                        if (code.isEmpty() || pr == products.constEnd() || pr->ryhma != kTasaus)
                            continue;
                        for (const Reading& r : unbilled) {
                            add(balancingRow(s, *pr, r, netPrices));
                            db.execute(u"UPDATE Lukemat SET Laskutettu = ? WHERE LukemaID = ?"_s,
                                       {Value(std::int64_t(number)), r.lukemaId});
                        }
                    }
                    QList<const EstimateRow*> taken;
                    const QList<EstimateRow> own = estimates.value(id);
                    for (const EstimateSum& e : estimatesOfPeriod(own, lastReading, &taken))
                        add(deductionRow(e, netPrices));
                    for (const EstimateRow* e : std::as_const(taken))
                        db.execute(
                            u"UPDATE Ajorivit SET TOIM_LASKUNRO = ? WHERE Lasku_nro = ? AND "
                            "Rivi = ?"_s,
                            {Value(std::int64_t(number)), e->laskuNro, e->rivi});
                }
                if (standingPhases) {
                    for (const StandingRow& s : rows) {
                        if (s.maksulajiId.isEmpty()) continue;
                        const auto pr = products.constFind(codeKey(s.maksulajiId));
                        if (pr != products.constEnd() && copied(pr->ryhma)) add(standingRow(s));
                    }
                }
                if (rowNo == 0) return;  // nothing to bill: no invoice, no number used
                // Rows that come to 0,00 ask nothing and settle nothing: no
                // invoice is made, its readings and estimates wait for the next
                // balancing, and the run names the meter.
                if (round2(total).isZero()) {
                    if (!zeroTotal.contains(meter.mittarinumero)) zeroTotal << meter.mittarinumero;
                    return;
                }
                QString base = QString::number(number);
                QString reference = core::MuodostaViite(base, run.reference);
                if (run.rfViite && !reference.isEmpty())
                    reference = core::MuodostaRFViite(reference);
                total = round2(total);
                db.execute(
                    kHeaderSql,
                    {Value(std::int64_t(number)), Value(p->paivays), p->maksuehto, Value(p->erapv),
                     Value(p->paivays), p->toimitus, p->viitteemme2,
                     p->viivKorko ? Value(*p->viivKorko) : Value(), meter.mittarinumero,
                     wholeNumberOrNull(meter.asiakasnumero, u"Asiakasnumero"_s), Value(round2(net)),
                     Value(round2(vat)), Value(total), Value(total), reference});
                tx.commit();
                ++number;
                ++out.invoices;
            });
            // Ignore goes on with the next meter; the failed invoice left nothing.
            if (answer != 0 && answer != ui::answer::Ignore) {
                failed(answer);
                ended = true;
                continue;
            }
        }
        if (run.progress) run.progress(g + 1, gridRows);
    }
    if (!ended) {
        QString done = u"Laskujen muodostus valmis. Muodostettiin "_s +
                       QString::number(out.invoices) +
                       (out.invoices == 1 ? u" lasku."_s : u" laskua."_s);
        if (!leftOut.isEmpty())
            done +=
                u"\n\nTasauslaskutuksesta jäivät pois mittarit, joilla ei ole uutta "
                "lukemaa: "_s +
                leftOut.join(u", "_s) +
                u". Niiden arviot vähennetään, kun niille on tallennettu uusi lukema."_s;
        if (!zeroTotal.isEmpty())
            done += u"\n\nLaskua ei muodostettu, koska sen summa on 0,00: mittarit "_s +
                    zeroTotal.join(u", "_s) + u"."_s;
        ui::MsgBox(done, info, kTitle);
    }
    // The invoices committed before a failure stay, so the number moves on too.
    long next = 0;
    if (guardedStatement([&] { next = SeuraavaLaskuNro(db); })) out.nextNumber = next;
    return out;
}

}  // namespace kx::invoicing::metered
