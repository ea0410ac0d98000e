#include "payroll/imports/batch_compute.h"

#include "core/locale_settings.h"
#include "payroll/compute_pay.h"
#include "payroll/window/palkkaformi.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace kx::payroll::imports {

namespace {
namespace ui = kx::platform::ui;
namespace db = kx::platform::db;
using kx::platform::Money;
using kx::platform::Value;

QDate dateOf(const Value& v) { return v.isNull() ? QDate() : v.toDate(); }
Money moneyOf(const Value& v) { return v.isNull() ? Money() : Money::fromReal(v.toDouble()); }

// A pay of the batch made before its employee had all a pay takes from the
// record (an import's new person is completed afterwards): what the
// employee now has fills what the pay lacks, and what neither has is named.
struct PayGaps {
    std::int64_t palkkaId = 0, henkiloId = 0;
    QString name;
    // What the employee now has: the card (method and its three figures),
    // the pension system, the bank group and the account.
    std::optional<QList<Value>> card;
    std::optional<Value> pension;
    std::optional<QList<Value>> account;
    QStringList missing;  // still without
};

std::vector<PayGaps> batchPayGaps(db::Database& database, std::int64_t batch,
                                  const QDate& maksupv) {
    std::vector<PayGaps> out;
    db::Recordset rs = database.openRecordset(
        u"SELECT Palkat.PalkkaId, Palkat.Nimi, Palkat.Veromuoto, Palkat.ElmPerinta, "
        u"Palkat.TiliNro, "
        "Palkansaajat.Veromuoto, Palkansaajat.Perusprosentti, Palkansaajat.Lisaprosentti, "
        "Palkansaajat.Tuloraja, Palkansaajat.Elmperinta, Palkansaajat.Pankkiryhma, "
        "Palkansaajat.Pankkitili, "
        "Palkat.HenkiloId FROM Palkat LEFT JOIN Palkansaajat ON Palkat.HenkiloId = "
        "Palkansaajat.HenkiloId WHERE "
        "Palkat.Kuukausi = ? AND Palkat.Maksupv = ? ORDER BY Palkat.PalkkaId"_s,
        db::RecordsetType::Snapshot, {Value(batch), maksupv.isValid() ? Value(maksupv) : Value()});
    for (; !rs.eof(); rs.moveNext()) {
        const auto empty = [&rs](int i) { return rs.text(i).trimmed().isEmpty(); };
        PayGaps g;
        g.palkkaId = rs.value(0).toInt();
        g.henkiloId = rs.value(12).isNull() ? 0 : rs.value(12).toInt();
        g.name = rs.text(1);
        if (empty(2) && !empty(5))
            g.card = QList<Value>{rs.value(5), rs.value(6), rs.value(7), rs.value(8)};
        if (empty(3) && !empty(9)) g.pension = rs.value(9);
        if (empty(4) && !empty(11)) g.account = QList<Value>{rs.value(10), rs.value(11)};
        if (empty(2) && empty(5)) g.missing << u"verokortti"_s;
        // Work compensation carries no pension contribution: it needs none.
        const QString method = (empty(2) ? rs.text(5) : rs.text(2)).trimmed().toUpper();
        if (empty(3) && empty(9) && method != u"TYÖKORVAUS EI SOTUA")
            g.missing << u"eläkejärjestelmä (El.maksuperintä)"_s;
        if (empty(4) && empty(11)) g.missing << u"pankkitili"_s;
        if (g.card || g.pension || g.account || !g.missing.isEmpty()) out.push_back(std::move(g));
    }
    return out;
}

// Within the batch's transaction: the pay takes from its employee what it
// lacks and the employee now has.
void fillPayGaps(db::Database& database, const PayGaps& g) {
    const Value id(g.palkkaId);
    if (g.card)
        database.execute(
            u"UPDATE Palkat SET Veromuoto = ?, Perusprosentti = ?, Lisaprosentti = ?, "
            "Tuloraja = ? WHERE PalkkaId = ?"_s,
            QList<Value>(*g.card) << id);
    if (g.pension)
        database.execute(u"UPDATE Palkat SET ElmPerinta = ? WHERE PalkkaId = ?"_s,
                         {*g.pension, id});
    if (g.account)
        database.execute(u"UPDATE Palkat SET Pankki = ?, TiliNro = ? WHERE PalkkaId = ?"_s,
                         QList<Value>(*g.account) << id);
}

// Every person of the batch still without what a pay needs, named before
// anything is computed; the user decides whether to compute anyway.
bool computeDespiteGaps(const std::vector<PayGaps>& gaps) {
    QStringList lines;
    QSet<std::int64_t> named;  // a person once, however many pays
    for (const PayGaps& g : gaps)
        if (!g.missing.isEmpty() && (g.henkiloId == 0 || !named.contains(g.henkiloId))) {
            named.insert(g.henkiloId);
            lines << g.name + u": "_s + g.missing.join(u", "_s);
        }
    if (lines.isEmpty()) return true;
    const QString text =
        u"Seuraavilta palkansaajilta puuttuu tietoja, joita palkka tarvitsee:\r\n\r\n"_s +
        lines.join(u"\r\n"_s) +
        u"\r\n\r\nIlman eläkejärjestelmää palkasta ei lasketa eläke- eikä "
        u"työttömyysvakuutusmaksua, "
        "ilman verokorttia ennakonpidätys on "_s +
        QString::number(kNoCardWagePercent) + u" % palkasta (työkorvauksesta "_s +
        QString::number(kNoCardWorkCompensationPercent) +
        u" %) ja ilman pankkitiliä palkkaa ei "
        "voi maksaa maksuaineistolla. Merkitse tiedot kohdassa 'Perustiedot' / 'Palkansaajat' ja "
        "laske "
        "palkat sen jälkeen.\r\n\r\nLasketaanko palkat silti?"_s;
    return ui::MsgBox(text, ui::style::YesNo + ui::style::Exclamation +
                                ui::style::DefaultButton2) == ui::answer::Yes;
}

}  // namespace

std::optional<PayInput> readStoredPayInput(db::Database& database, std::int64_t palkkaId)
{
    db::Recordset rs = database.openRecordset(
        u"SELECT HenkiloId, Maksupv, Kuukausi, Veropaivia, Veromuoto, ElmPerinta, Suorituslaji, TulolajiKoodi, "
        "VakPoikkeus, SotuMaksuPros, VerolaskAlkPv, Perusprosentti, Lisaprosentti, Tuloraja, Lisaelakepros, "
        "Lisaelake_tapros FROM Palkat WHERE PalkkaId = ?"_s,
        db::RecordsetType::Snapshot, {Value(palkkaId)});
    if (rs.eof()) return std::nullopt;
    PayInput in;
    in.palkkaId = palkkaId;
    in.henkiloId = rs.value(0).isNull() ? 0 : rs.value(0).toInt();
    in.maksupv = dateOf(rs.value(1));
    in.kuukausi = rs.value(2).isNull() ? 0 : static_cast<int>(rs.value(2).toInt());
    in.veropaivia = rs.value(3).isNull() ? 0 : static_cast<int>(rs.value(3).toInt());
    in.veromuoto = rs.text(4);
    in.elmPerinta = rs.text(5);
    in.suorituslaji = rs.text(6);
    in.tulolajiKoodi = rs.text(7);
    in.vakPoikkeus = rs.text(8);
    in.sotuMaksuPros = moneyOf(rs.value(9));
    in.verolaskAlkPv = dateOf(rs.value(10));
    in.perusprosentti = moneyOf(rs.value(11));
    in.lisaprosentti = moneyOf(rs.value(12));
    in.tuloraja = moneyOf(rs.value(13));
    in.lisaelakepros = moneyOf(rs.value(14));
    in.lisaelakeTapros = moneyOf(rs.value(15));
    db::Recordset rows = database.openRecordset(
        u"SELECT Palkkalajit.PalkkalajiNro, Erittely.Tulolaji, Erittely.Mk FROM Erittely INNER JOIN Palkkalajit ON "
        "Erittely.PalkkalajiId = Palkkalajit.PalkkalajiId WHERE Erittely.PalkkaId = ? ORDER BY Erittely.RiviNro"_s,
        db::RecordsetType::Snapshot, {Value(palkkaId)});
    for (; !rows.eof(); rows.moveNext())
        in.rows.push_back({rows.text(0).trimmed(), rows.text(1), gridNumber(rows.value(2)), false});
    return in;
}

int computeImportBatch(db::Database& database)
{
    QDate maksupv;
    std::int64_t batch = 0;
    {
        db::Recordset rs = database.openRecordset(u"SELECT Maksupv, Kuukausi FROM Maksutiedot ORDER BY Maksupv"_s,
                                                  db::RecordsetType::Snapshot);
        if (rs.eof()) {
            ui::MsgBox(u"Palkanmaksun aloitustietoja ei löytynyt. Keskeytetään."_s, ui::style::Information);
            return 0;
        }
        maksupv = dateOf(rs.value(0));
        batch = rs.value(1).isNull() ? 0 : rs.value(1).toInt();
    }
    const QString question =
        u"Tämä ohjelma laskee palkat. Ohjelma avaa laskentaikkunan taustalla ja suorittaa saman "
        "laskennan, jonka voi tehdä manuaalisesti yksi palkka kerrallaan kohdassa "
        "'Palkanlaskenta' / 'Palkanlaskenta'\r\n\r\n"
        "Maksupäivä, jolta palkat lasketaan: "_s +
        (maksupv.isValid() ? maksupv.toString(kx::core::GetShortDateFormat()) : QString()) +
        u"\r\n\r\nJatketaanko?"_s;
    if (ui::MsgBox(question, ui::style::YesNo + ui::style::Information) != ui::answer::Yes) return 0;
    std::vector<std::pair<std::int64_t, QString>> pays;  // PalkkaId, the earner
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT PalkkaId, Nimi FROM Palkat WHERE Kuukausi = ? AND Maksupv = ? ORDER BY PalkkaId"_s,
            db::RecordsetType::Snapshot,
            {Value(batch), maksupv.isValid() ? Value(maksupv) : Value()});
        for (; !rs.eof(); rs.moveNext())
            pays.emplace_back(rs.value(0).toInt(), rs.text(1).trimmed());
    }
    if (pays.empty()) {
        ui::MsgBox(u"Laskettavia palkkoja ei löytynyt."_s, ui::style::Information);
        return 0;
    }
    const std::vector<PayGaps> gaps = batchPayGaps(database, batch, maksupv);
    if (!computeDespiteGaps(gaps)) return 0;
    // One transaction for the batch; the messages wait until it has ended,
    // so that no question on the screen holds the database's write lock.
    int computed = 0;
    QStringList failed;
    QStringList withoutCard;  // the earners withheld at the law's rate, each once
    std::vector<PayMessage> messages;
    {
        PayBatch paysOfBatch(database);
        for (const PayGaps& g : gaps) fillPayGaps(database, g);
        for (const auto& [id, name] : pays) {
            const std::optional<PayInput> in = readStoredPayInput(database, id);
            if (!in) {
                failed << QString::number(id);
                continue;
            }
            PayResult r = paysOfBatch.compute(*in);
            messages.insert(messages.end(), r.messages.begin(), r.messages.end());
            if (r.stored && r.noTaxCard && !withoutCard.contains(name)) withoutCard << name;
            if (r.stored)
                ++computed;
            else
                failed << QString::number(id);
        }
        paysOfBatch.commit();
    }
    for (const PayMessage& m : messages)
        ui::MsgBox(m.text, m.icon == Icon::Exclamation ? ui::style::Exclamation : ui::style::Information,
                   m.title);
    if (!withoutCard.isEmpty())
        ui::MsgBox(noTaxCardMessage(withoutCard), ui::style::Exclamation,
                   QString::fromUtf8(kNoTaxCardTitle));
    if (!failed.isEmpty())
        ui::MsgBox(u"Palkkoja ei laskettu (PalkkaId): "_s + failed.join(u", "_s), ui::style::Information);
    ui::MsgBox(u"Palkkojen laskenta valmis."_s, ui::style::Information);
    return computed;
}

}  // namespace kx::payroll::imports
