#include "payroll/report_sums.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;
using platform::Money;
using platform::Value;

namespace {

// The bound condition and the join after it, " And " between them.
QString whereWith(const PaySelection& s, const QString& join) {
    const QString condition = s.condition.trimmed();
    if (condition.isEmpty()) return join.isEmpty() ? QString() : u" WHERE "_s + join;
    if (join.isEmpty()) return u" WHERE ("_s + condition + u")"_s;
    return u" WHERE ("_s + condition + u") And "_s + join;
}

struct CostCentre {
    QString code;
    std::array<double, 4> share{};
};

}  // namespace

void HaePalkkasummat(db::Database& database, const PaySelection& selection) {
    static const char* const pairs[][2] = {
        {"Brutto", "Sum(Brutto)"},
        {"Luontaisetu", "Sum(Luontaisetu)"},
        {"Verollinen", "Sum(Verollinen)"},
        {"VahEnnenEnnPid", "Sum(VahEnnenEnnPid)"},
        {"Ennakonpidatys", "Sum(Ennakonpidatys)"},
        {"AyJasenmaksu", "Sum(AyJasenmaksu)"},
        {"Paivaraha", "Sum(Paivaraha)"},
        {"KmKorvaus", "Sum(Kmkorvaus)"},
        {"MuuVeroton", "Sum(MuuVeroton)"},
        {"Elakevakuutus", "Sum(Elakevakuutus)"},
        {"LisaElakevakuutus", "Sum(Lisaelakemaksu)"},
        {"TyonantLisaElvakuutus", "Sum(Lisaelakemaksu_ta)"},
        {"TyottVakuutus", "Sum(TyottVakuutus)"},
        {"MuuPidatys", "Sum(MuuPidatys)"},
        {"Maksetaan", "Sum(Maksetaan)"},
        // A hundred times the employer's contribution in euros, as the
        // reports divide it.
        {"SotuMaksu", "Sum(SotuMaksuPros*Verollinen)"}};
    QStringList columns;
    for (const auto& p : pairs) columns << QString::fromLatin1(p[1]);
    db::Recordset sums = database.openRecordset(
        u"SELECT "_s + columns.join(u", "_s) + u" FROM Palkat"_s + whereWith(selection, {}),
        db::RecordsetType::Snapshot, selection.parameters);
    std::vector<Value> values;
    for (int i = 0; i < int(std::size(pairs)); ++i)
        values.push_back(sums.eof() ? Value() : sums.value(i));

    db::WriteTransaction transaction(database);
    db::Recordset company = database.openRecordset(u"Yhtio"_s, db::RecordsetType::Dynaset);
    if (company.eof()) {
        transaction.commit();
        return;
    }
    company.moveFirst();
    company.edit();
    for (int i = 0; i < int(std::size(pairs)); ++i)
        company.setValue(QString::fromLatin1(pairs[i][0]), values[size_t(i)]);
    company.update();
    transaction.commit();
}

void JaaKustannuspaikoille(db::Database& database, const PaySelection& selection) {
    std::vector<CostCentre> centres;
    std::array<double, 4> totals{};
    {
        db::Recordset rs = database.openRecordset(
            u"SELECT KpNro, JakoOsuus91, JakoOsuus92, JakoOsuus93, JakoOsuus94 FROM Kustannuspaikat"_s,
            db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            CostCentre c;
            c.code = rs.text(0);
            if (c.code.isEmpty()) continue;
            for (int k = 0; k < 4; ++k) {
                c.share[size_t(k)] = rs.value(k + 1).toDouble();
                totals[size_t(k)] += c.share[size_t(k)];
            }
            centres.push_back(c);
        }
    }
    for (int k = 0; k < 4; ++k) {
        if (totals[size_t(k)] <= 0) continue;
        for (CostCentre& c : centres) c.share[size_t(k)] /= totals[size_t(k)];
    }

    db::WriteTransaction transaction(database);
    db::Recordset rows = database.openRecordset(
        u"SELECT Erittely.PalkkaId, Erittely.PalkkalajiId, Erittely.Selitys, Erittely.Mk, "
        "Erittely.Tili, Erittely.Kp FROM Erittely, Palkat"_s +
            whereWith(selection, u"Erittely.PalkkaId = Palkat.PalkkaId"_s),
        db::RecordsetType::Snapshot, selection.parameters);
    database.execute(u"UPDATE KpErittely SET PalkkaId = -1"_s);
    db::Recordset work = database.openRecordset(u"KpErittely"_s, db::RecordsetType::Dynaset);
    bool adding = work.eof();
    auto write = [&](const Value& palkkaId, const Value& laji, const Value& selitys,
                     const Value& tili, const QString& kp, Money mk) {
        if (adding) {
            work.addNew();
        } else {
            work.edit();
        }
        work.setValue(0, palkkaId);
        work.setValue(1, laji);
        work.setValue(2, selitys);
        work.setValue(3, tili);
        work.setValue(4, Value(kp));
        work.setValue(5, Value(mk.toDouble()));
        work.update();
        if (!adding) {
            work.moveNext();
            adding = work.eof();
        }
    };
    for (; !rows.eof(); rows.moveNext()) {
        const Money mk = rows.money(3);
        if (mk.isZero()) continue;
        const Value palkkaId = rows.value(0), laji = rows.value(1), selitys = rows.value(2),
                    tili = rows.value(4);
        const QString kp = rows.text(5);
        int column = -1;
        if (kp == u"91" || kp == u"92" || kp == u"93" || kp == u"94") column = kp.at(1).digitValue() - 1;
        if (column < 0) {
            write(palkkaId, laji, selitys, tili, kp, mk);
            continue;
        }
        const bool remainder = totals[size_t(column)] > 0;
        Money left = mk;
        for (size_t i = 0; i < centres.size(); ++i) {
            Money part;
            if (remainder && i + 1 == centres.size()) {
                part = left;
            } else {
                part = Money::fromReal(mk.toDouble() * centres[i].share[size_t(column)])
                           .rounded(2, platform::Rounding::HalfEven);
                left -= part;
            }
            write(palkkaId, laji, selitys, tili, centres[i].code, part);
        }
    }
    transaction.commit();
}

}  // namespace kx::payroll
