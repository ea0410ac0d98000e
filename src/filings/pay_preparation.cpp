#include "filings/pay_preparation.h"

#include "core/date_entry.h"
#include "core/text.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"
#include "platform/ui/prompt.h"

#include <QDate>
#include <QHash>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using platform::Money;
using platform::Value;

namespace {

// The reports hand the window's ISO date; a typed one is in the local form.
QDate dateOf(const QString& text) {
    const QString trimmed = text.trimmed();
    const QDate iso = QDate::fromString(trimmed, Qt::ISODate);
    return iso.isValid() ? iso : core::parseDateText(trimmed);
}

QString isoText(const Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(u"yyyy-MM-dd"_s);
}

}  // namespace

QString Sana1(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    if (blank <= 0) return text;
    return text.left(blank);
}

QString Sana2(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0) return {};
    return text.mid(blank + 1);
}

QString AutonIkaryhmaKoodi(const QString& paymentYear, const QString& carYear) {
    const Money age = core::TekstiRahaksi(paymentYear) - core::TekstiRahaksi(carYear);
    if (age < Money()) return {};
    if (age <= Money::fromUnits(2)) return u"1"_s;
    if (age <= Money::fromUnits(5)) return u"2"_s;
    return u"3"_s;
}

void PaivitaSuorituslajit(db::Database& database, const QString& fromDate, const QString& toDate) {
    const QDate from = dateOf(fromDate);
    const QDate to = dateOf(toDate);
    if (!from.isValid() || !to.isValid()) return;
    db::WriteTransaction transaction(database);
    database.execute(u"UPDATE Palkansaajat SET Sivutoimi = 'E' WHERE Sivutoimi IS NULL"_s);
    // Pays under source tax are left as they are; a pay whose earner is
    // missing too.
    const QString pays =
        u" WHERE Maksupv >= ? AND Maksupv <= ? AND LEFT(Veromuoto, 9) <> ? AND "
        "HenkiloId IN (SELECT HenkiloId FROM Palkansaajat)"_s;
    database.execute(u"UPDATE Palkat SET ElmPerinta = '' "_s + pays + u" AND ElmPerinta IS NULL"_s,
                     {Value(from), Value(to), Value(u"LÄHDEVERO"_s)});
    database.execute(
        u"UPDATE Palkat SET Suorituslaji = '' "_s + pays + u" AND Suorituslaji IS NULL"_s,
        {Value(from), Value(to), Value(u"LÄHDEVERO"_s)});
    transaction.commit();
}

void PaivitaSvMaksuvahennys(db::Database& database, const QString& fromDate,
                            const QString& toDate) {
    const QDate from = dateOf(fromDate);
    const QDate to = dateOf(toDate);
    if (!from.isValid() || !to.isValid()) return;
    const QList<Value> range{Value(from), Value(to)};
    // Every received daily allowance of a pay counts, however many lines.
    QHash<std::int64_t, Money> allowances;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Erittely.PalkkaId, Erittely.Mk FROM (Erittely INNER JOIN Palkkalajit ON "
             "Erittely.PalkkalajiId = Palkkalajit.PalkkalajiId) INNER JOIN Palkat ON "
             "Erittely.PalkkaId = Palkat.PalkkaId WHERE Palkkalajit.Verollisuus IN ('SAATU "
             "PÄIVÄRAHA') AND Palkat.Maksupv >= ? AND Palkat.Maksupv <= ?"_s,
             db::RecordsetType::Snapshot, range);
         !rs.eof(); rs.moveNext())
        allowances[rs.value(0).toInt()] += rs.value(1).toMoney();

    struct Change {
        std::int64_t id;
        Money reduction;
    };
    std::vector<Change> changes;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT PalkkaId, SotuMaksuPros, VahSvmaksusta FROM Palkat WHERE Maksupv >= ? AND "
             "Maksupv <= ? ORDER BY PalkkaId"_s,
             db::RecordsetType::Snapshot, range);
         !rs.eof(); rs.moveNext()) {
        const std::int64_t id = rs.value(0).toInt();
        const Money percent = rs.value(1).toMoney();  // Null: 0
        const Money reduction =
            allowances.value(id).percent(percent, platform::Rounding::HalfEven).rounded(
                2, platform::Rounding::HalfEven);
        if (reduction != rs.value(2).toMoney()) changes.push_back({id, reduction});
    }
    if (changes.empty()) return;
    db::WriteTransaction transaction(database);
    for (const Change& c : changes)
        database.execute(u"UPDATE Palkat SET VahSvmaksusta = ? WHERE PalkkaId = ?"_s,
                         {Value(c.reduction), Value(c.id)});
    transaction.commit();
}

bool haeTakaisinperinta(db::Database& database, const QString& name, std::int64_t henkiloId,
                        const QString& benefitPayDate, RecoveredPay& found) {
    const QString stop = u"\r\n\r\nKeskeytys!"_s;
    const QDate date = dateOf(benefitPayDate);
    if (!date.isValid()) {
        ui::MsgBox(u"Palkansaaja "_s + name +
                       u". Takaisinperintä. Perusteetteoman edun maksupäivä puuttuu tai on "
                       "virheellinen."_s +
                       stop,
                   ui::style::Information);
        return false;
    }
    std::vector<RecoveredPay> pays;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT Kausi_pv1, Kausi_pv2, Ajalta_pv1, Ajalta_pv2 FROM Palkat WHERE HenkiloId = "
             "? AND Maksupv = ?"_s,
             db::RecordsetType::Snapshot, {Value(henkiloId), Value(date)});
         !rs.eof(); rs.moveNext())
        pays.push_back({isoText(rs.value(0)), isoText(rs.value(1)), isoText(rs.value(2)),
                        isoText(rs.value(3))});
    if (pays.size() != 1) {
        const QString reason = pays.empty() ? u"Takaisinperintään liittyvää palkkaa ei löytynyt"_s
                                            : u"Löytyi enemmän kuin yksi palkka."_s;
        ui::MsgBox(u"Palkansaaja "_s + name + u". Alkuperäinen maksupäivä "_s + benefitPayDate +
                       u". "_s + reason + stop,
                   ui::style::Information);
        return false;
    }
    found = pays.front();
    return true;
}

}  // namespace kx::filings
