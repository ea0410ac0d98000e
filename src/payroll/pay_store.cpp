#include "payroll/pay_store.h"

#include "core/files.h"
#include "payroll/inputs/payroll_rates.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
using platform::Value;

namespace {

// Percentages live in DOUBLE columns; the calculation takes them to four
// decimals.
Money percentValue(const Value& v) { return v.isNull() ? Money() : Money::fromReal(v.toDouble()); }
Value dateValue(const QDate& d) { return d.isValid() ? Value(d) : Value(); }

}  // namespace

PayTypes readPayTypes(db::Database& database) {
    PayTypes types;
    for (db::Recordset rs = database.openRecordset(
             u"SELECT PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa FROM Palkkalajit "
             "WHERE Palkkalaji <> '' ORDER BY PalkkalajiId"_s,
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        types.try_emplace(rs.value(0).toText(), PayType{rs.value(1).toText(), rs.value(2).toText(),
                                                        rs.value(3).toText()});
    return types;
}

std::optional<Employee> readEmployee(db::Database& database, std::int64_t henkiloId) {
    db::Recordset rs = database.openRecordset(
        u"SELECT Sotu, AyJsm, AyJsmPros, Elakeprosentti, Lahdeverovahennys, Tyoaikamuoto "
        "FROM Palkansaajat WHERE HenkiloId = ?"_s,
        db::RecordsetType::Snapshot, {Value(henkiloId)});
    if (rs.eof()) return std::nullopt;
    return Employee{rs.value(0).toText().trimmed(), rs.value(1).toMoney(),
                    percentValue(rs.value(2)),      percentValue(rs.value(3)),
                    rs.value(4).toMoney(),          rs.value(5).toText()};
}

CompanyRates readCompanyRates(db::Database& database) {
    db::Recordset rs = database.openRecordset(
        u"SELECT SotuMaksuPros, TelPros, TelPros53, TyottVakuutuspros, TELRaja, Vuosi FROM Yhtio "
        "ORDER BY ID"_s,
        db::RecordsetType::Snapshot);
    if (rs.eof()) return {};
    return {percentValue(rs.value(0)), percentValue(rs.value(1)),
            percentValue(rs.value(2)), percentValue(rs.value(3)),
            rs.value(4).toMoney(),     rs.value(5).isNull() ? 0 : int(rs.value(5).toInt())};
}

std::optional<CompanyRates> ratesOfYear(int year, const QString& workFolder) {
    const QString own = QDir(workFolder).filePath(inputs::ratesFileName(year));
    const QString path = QFileInfo(own).isFile() ? own : inputs::shippedRatesPath(year);
    if (path.isEmpty()) return std::nullopt;
    const inputs::RatesText read = inputs::readRatesText(core::readTextFile(path));
    // A file of another year under this name is no rates of this one.
    if (!read.isRates || read.values[1].trimmed() != QString::number(year)) return std::nullopt;
    // The file keeps the decimal comma of the user who saved it, or a point.
    const auto rate = [&](int row) -> std::optional<Money> {
        QString text = read.values[row].trimmed();
        text.remove(u' ').remove(QChar(0xA0)).replace(u',', u'.');
        return text.isEmpty() ? std::nullopt : Money::parse(text);
    };
    const auto sotu = rate(2), limit = rate(3), tel = rate(5), tel53 = rate(6), tyott = rate(7);
    if (!sotu || !limit || !tel || !tel53 || !tyott) return std::nullopt;
    return CompanyRates{*sotu, *tel, *tel53, *tyott, *limit, year};
}

namespace {

// Adds one pay and reads its key in the same transaction.
std::int64_t insertPay(db::Database& database, const QString& sql, const QList<Value>& values) {
    db::WriteTransaction transaction(database);
    database.execute(sql, values);
    std::int64_t id = 0;
    {
        db::Recordset rs = database.openRecordset(u"SELECT MAX(PalkkaId) FROM Palkat"_s,
                                                  db::RecordsetType::Snapshot);
        id = rs.value(0).toInt();
    }
    transaction.commit();
    return id;
}

}  // namespace

std::int64_t addEmptyPay(db::Database& database, const QDate& maksupv) {
    return insertPay(database, u"INSERT INTO Palkat (Maksupv) VALUES (?)"_s, {dateValue(maksupv)});
}

std::int64_t addFirstPay(db::Database& database, const FirstPay& pay) {
    return insertPay(
        database,
        u"INSERT INTO Palkat (Kuukausi, Veropaivia, Tyopaivia, Ajalta, Maksupv) VALUES (?, ?, ?, ?, ?)"_s,
        {Value(pay.kuukausi), Value(pay.veropaivia), Value(pay.tyopaivia), Value(pay.ajalta),
         dateValue(pay.maksupv)});
}

std::int64_t storePay(db::Database& database, const PayInput& pay, const PayResult& r) {
    db::WriteTransaction transaction(database);
    std::int64_t id = pay.palkkaId;
    if (id == 0) {
        database.execute(u"INSERT INTO Palkat (HenkiloId, Maksupv, Kuukausi) VALUES (?, ?, ?)"_s,
                         {Value(pay.henkiloId), dateValue(pay.maksupv), Value(pay.kuukausi)});
        db::Recordset rs = database.openRecordset(u"SELECT MAX(PalkkaId) FROM Palkat"_s,
                                                  db::RecordsetType::Snapshot);
        id = rs.value(0).toInt();
    }
    const PaySums& s = r.sums;
    database.execute(
        u"UPDATE Palkat SET HenkiloId = ?, Maksupv = ?, Kuukausi = ?, Veropaivia = ?, Veromuoto = "
        u"?, "
        "ElmPerinta = ?, Suorituslaji = ?, Perusprosentti = ?, Lisaprosentti = ?, Tuloraja = ?, "
        "Lisaelakepros = ?, Lisaelake_tapros = ?, SotuMaksuPros = ?, VakPoikkeus = ?, "
        "TulolajiKoodi = ?, "
        "Brutto = ?, Luontaisetu = ?, Verollinen = ?, VahEnnenEnnPid = ?, Paivaraha = ?, KmKorvaus "
        "= ?, "
        "MuuVeroton = ?, VerotonLuontoisetu = ?, MuuPidatys = ?, VahSvMaksusta = ?, Ennakonpidatys "
        "= ?, "
        "AYJasenmaksu = ?, Elakevakuutus = ?, Lisaelakemaksu = ?, TyottVakuutus = ?, Maksetaan = "
        "?, "
        "Lisaelakemaksu_ta = ? WHERE PalkkaId = ?"_s,
        {Value(pay.henkiloId),
         dateValue(pay.maksupv),
         Value(pay.kuukausi),
         Value(pay.veropaivia),
         Value(pay.veromuoto),
         Value(pay.elmPerinta),
         Value(pay.suorituslaji),
         Value(pay.perusprosentti.toDouble()),
         Value(pay.lisaprosentti.toDouble()),
         Value(pay.tuloraja),
         Value(pay.lisaelakepros.toDouble()),
         Value(pay.lisaelakeTapros.toDouble()),
         Value(r.sotuMaksuPros.toDouble()),
         Value(r.vakPoikkeus),
         Value(r.tulolajiKoodi),
         Value(s[sum::Brutto]),
         Value(s[sum::Luontaisetu]),
         Value(s[sum::Brutto] + s[sum::Luontaisetu]),
         Value(s[sum::VahEnnenEnnPid]),
         Value(s[sum::Paivaraha]),
         Value(s[sum::KmKorvaus]),
         Value(s[sum::MuuVeroton] + s[sum::VerotonLuontoisetu]),
         Value(s[sum::VerotonLuontoisetu]),
         Value(s[sum::MuuPidatys]),
         Value(r.vahSvMaksusta),
         Value(s[sum::Ennakonpidatys]),
         Value(s[sum::AYJasenmaksu]),
         Value(s[sum::Elakevakuutus]),
         Value(s[sum::Lisaelakemaksu]),
         Value(s[sum::TyottVakuutus]),
         Value(s[sum::Maksetaan]),
         Value(s[sum::Lisaelakemaksu_ta]),
         Value(id)});
    transaction.commit();
    return id;
}

}  // namespace kx::payroll
