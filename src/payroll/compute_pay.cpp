#include "payroll/compute_pay.h"

#include "core/context.h"

#include "payroll/classification.h"
#include "payroll/contributions.h"
#include "payroll/net_pay.h"
#include "payroll/pay_math.h"
#include "payroll/pay_store.h"
#include "payroll/withholding.h"

#include "platform/db/recordset.h"

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace {

using platform::Rounding;

// The informing checks on the result; none of them stops the calculation.
void plausibility(const PayInput& pay, PayResult& r) {
    const QString method = pay.veromuoto.toUpper();
    if ((method == u"KUMULATIIVINEN" || method == u"KIINTEÄ TULORAJA") && pay.maksupv.isValid() &&
        pay.verolaskAlkPv.isValid() &&
        pay.maksupv.year() * 100 + pay.maksupv.month() <
            pay.verolaskAlkPv.year() * 100 + pay.verolaskAlkPv.month())
        r.messages.push_back(
            {u"Tarkista verolaskennan alkamispäivä."_s, u"Verolaskenta"_s, Icon::Exclamation});
    const Money withholding = r.sums[sum::Ennakonpidatys];
    if (withholding.isNegative() || (withholding.isZero() && pay.perusprosentti > Money())) {
        if (!(r.sums[sum::Brutto] + r.sums[sum::Luontaisetu]).isZero())
            r.messages.push_back(
                {u"Ennakonpidätys = "_s + formatSum(withholding) +
                     u". Tarkista onko ennakonpidätyksen laskenta määritelty oikein. Tarkista "
                     "maksupäivä ja verolaskennan alkamiskuukausi."_s,
                 u"Verolaskenta"_s, Icon::Information});
    } else if (r.sums[sum::Maksetaan].isNegative()) {
        r.messages.push_back(
            {u"Maksetaan = "_s + formatSum(r.sums[sum::Maksetaan]) +
                 u". Tarkista onko laskenta ja verolaskennan perustiedot määritelty oikein."_s,
             u"Palkkojen laskenta"_s, Icon::Information});
    }
}

}  // namespace

QString missingRatesYearMessage(int ratesYear, int payYear) {
    const QString year = QString::number(payYear);
    return u"Palkkaa ei laskettu. Yhtiön laskentatiedot ovat vuodelta "_s +
           QString::number(ratesYear) + u", palkan maksupäivä on vuonna "_s + year +
           u". Vuoden "_s + year +
           u" laskentatiedot (sairausvakuutusmaksu, TyEL- ja työttömyysvakuutusmaksut, TyEL "
           "ansion alaraja) puuttuvat.\r\n\r\nHae vuoden "_s +
           year +
           u" laskentatiedot kohdasta Verotiedot > Laskentatietojen haku ja laske palkka sen "
           "jälkeen uudelleen."_s;
}

namespace {

// What a pay's calculation reads besides the pay itself; a batch reads each
// of them once.
struct PaySources {
    const CompanyRates& company;
    std::function<const PayTypes&()> payTypes;
    std::function<std::optional<Employee>(std::int64_t henkiloId)> employee;
    std::function<PeriodTotals(const PayInput& pay, const TaxPeriod& period)> periodTotals;
};

PayResult computeFrom(platform::db::Database& db, const PayInput& pay, const PaySources& from) {
    PayResult r;
    r.palkkaId = pay.palkkaId;
    r.sotuMaksuPros = pay.sotuMaksuPros;
    r.vakPoikkeus = pay.vakPoikkeus;
    r.tulolajiKoodi = pay.tulolajiKoodi;

    // The checks come first: a pay that fails them is neither computed
    // into the database nor half stored.
    if (!pay.maksupv.isValid()) {
        r.messages.push_back({u"Päivämäärä on virheellinen."_s, {}, Icon::Exclamation});
        r.stoppedAt = PayStop::Validation;
        return r;
    }
    CompanyRates company = from.company;
    if (company.vuosi > 0 && pay.maksupv.year() != company.vuosi) {
        if (std::optional<CompanyRates> own = ratesOfYear(pay.maksupv.year(), core::TyoKansio))
            company = *own;
    }
    if (company.vuosi > 0 && pay.maksupv.year() != company.vuosi) {
        r.messages.push_back({missingRatesYearMessage(company.vuosi, pay.maksupv.year()),
                              u"Palkkojen laskenta"_s, Icon::Exclamation});
        r.stoppedAt = PayStop::RatesYear;
        return r;
    }
    const std::optional<Employee> employee = from.employee(pay.henkiloId);
    if (!employee) {
        r.messages.push_back(
            {u"Virhetilanne: Henkilötietoa ei loydy. Palkkatietokannassa oleva virhe on "
             "korjattava ennen laskennan jatkamista."_s,
             {},
             Icon::Exclamation});
        r.stoppedAt = PayStop::Validation;
        return r;
    }

    Classified rows = classifyRows(pay.rows, from.payTypes(), pay.sotuMaksuPros, r.messages);
    if (rows.badAmount) {
        r.stoppedAt = PayStop::Validation;
        return r;
    }
    PaySums& s = r.sums;
    s = rows.sums;
    // Row amounts are stored as the pay slip shows them, to the cent.
    for (Money& m : s) m = m.rounded(2, Rounding::HalfEven);
    r.kelaPaivarahaSumma = s[sum::KelaPaivaraha];
    r.vahSvMaksusta = percentOf(s[sum::KelaPaivaraha], pay.sotuMaksuPros);

    const std::optional<TaxBasis> basis =
        taxPeriodSums(pay, s[sum::Brutto] + s[sum::Luontaisetu], s[sum::VahEnnenEnnPid],
                      [&](const TaxPeriod& period) { return from.periodTotals(pay, period); });
    if (!basis) {
        r.stoppedAt = PayStop::TaxPeriod;
        return r;
    }
    r.basis = *basis;
    // The source-tax deduction belongs to the source tax alone: the
    // contributions are taken on the wages less the rows' own deductions.
    const Money rowDeductions = s[sum::VahEnnenEnnPid];
    computeWithholding(pay, employee->lahdeverovahennys, r.basis, s);
    // Only a pay with taxable income is withheld anything for want of a card.
    r.noTaxCard = noTaxCardPercent(pay) && !(s[sum::Brutto] + s[sum::Luontaisetu]).isZero();

    const Money taxable = s[sum::Brutto] + s[sum::Luontaisetu] - rowDeductions;
    const ContributionInput contributions{pay,
                                          *employee,
                                          company,
                                          taxable,
                                          taxable + s[sum::VerotonLuontoisetu],
                                          rows.kelaPaivarahaRivi};
    if (!computeContributions(contributions, s, r)) {
        r.stoppedAt = PayStop::Entrepreneur;
        return r;
    }
    s[sum::Maksetaan] = netPay(s);
    plausibility(pay, r);

    r.palkkaId = storePay(db, pay, r);
    r.stored = true;
    return r;
}

}  // namespace

PayResult computePay(platform::db::Database& db, const PayInput& pay) {
    std::optional<PayTypes> types;
    const CompanyRates company = readCompanyRates(db);
    return computeFrom(db, pay,
                       {company,
                        [&]() -> const PayTypes& {
                            if (!types) types = readPayTypes(db);
                            return *types;
                        },
                        [&](std::int64_t henkiloId) { return readEmployee(db, henkiloId); },
                        [&](const PayInput& p, const TaxPeriod& period) {
                            return storedPeriodTotals(db, p.henkiloId, period, p.palkkaId);
                        }});
}

PayBatch::PayBatch(platform::db::Database& db)
    : db_(db), transaction_(db), company_(readCompanyRates(db)), types_(readPayTypes(db)) {}

PayResult PayBatch::compute(const PayInput& pay) {
    const auto employee = [this](std::int64_t henkiloId) {
        auto it = employees_.constFind(henkiloId);
        if (it == employees_.constEnd())
            it = employees_.insert(henkiloId, readEmployee(db_, henkiloId));
        return *it;
    };
    PayResult r = computeFrom(
        db_, pay,
        {company_, [this]() -> const PayTypes& { return types_; }, employee,
         [this](const PayInput& p, const TaxPeriod& period) { return periodTotals(p, period); }});
    if (r.stored) keep(pay, r);
    return r;
}

PeriodTotals PayBatch::periodTotals(const PayInput& pay, const TaxPeriod& period) {
    std::vector<PeriodPays>& periods = periods_[pay.henkiloId];
    auto kept = std::find_if(periods.begin(), periods.end(), [&](const PeriodPays& p) {
        return p.period.from == period.from && p.period.to == period.to;
    });
    if (kept == periods.end()) {
        PeriodPays read{period, {}};
        platform::db::Recordset rs = db_.openRecordset(
            u"SELECT PalkkaId, Verollinen, VahEnnenEnnPid, Ennakonpidatys, Veropaivia FROM Palkat "
            "WHERE HenkiloId = ? AND Maksupv >= ? AND Maksupv <= ?"_s,
            platform::db::RecordsetType::Snapshot,
            {platform::Value(pay.henkiloId), platform::Value(period.from),
             platform::Value(period.to)});
        for (; !rs.eof(); rs.moveNext()) {
            // Empty fields count for nothing, as in the database's sums.
            const auto money = [&](int i) {
                return rs.value(i).isNull() ? Money() : rs.value(i).toMoney();
            };
            const std::int64_t id = rs.value(0).toInt();
            read.pays.push_back(
                {id,
                 {money(1), money(2), money(3), rs.value(4).isNull() ? 0 : rs.value(4).toInt()}});
            keptUnder_.insert(id, pay.henkiloId);
        }
        periods.push_back(std::move(read));
        kept = periods.end() - 1;
    }
    PeriodTotals totals;
    for (const StoredPay& p : kept->pays) {
        if (p.palkkaId == pay.palkkaId) continue;
        totals.verollinen += p.totals.verollinen;
        totals.vahEnnenEnnPid += p.totals.vahEnnenEnnPid;
        totals.ennakonpidatys += p.totals.ennakonpidatys;
        totals.veropaivia += p.totals.veropaivia;
    }
    return totals;
}

void PayBatch::keep(const PayInput& pay, const PayResult& r) {
    // The pay's row as storePay wrote it, in place of what was kept of it.
    if (const auto under = keptUnder_.constFind(r.palkkaId); under != keptUnder_.constEnd())
        for (PeriodPays& p : periods_[*under])
            std::erase_if(p.pays, [&](const StoredPay& s) { return s.palkkaId == r.palkkaId; });
    const PaySums& s = r.sums;
    const StoredPay stored{r.palkkaId,
                           {s[sum::Brutto] + s[sum::Luontaisetu], s[sum::VahEnnenEnnPid],
                            s[sum::Ennakonpidatys], pay.veropaivia}};
    for (PeriodPays& p : periods_[pay.henkiloId])
        if (pay.maksupv >= p.period.from && pay.maksupv <= p.period.to) p.pays.push_back(stored);
    keptUnder_.insert(r.palkkaId, pay.henkiloId);
}

void PayBatch::commit() { transaction_.commit(); }

}  // namespace kx::payroll
