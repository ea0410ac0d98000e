#include "payroll/withholding.h"

#include "payroll/pay_math.h"
#include "payroll/pay_rules.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;

bool isCumulativeMethod(const QString& veromuoto) {
    const QString m = veromuoto.toUpper();
    return m == u"KUMULATIIVINEN" || m == u"KIINTEÄ TULORAJA";
}

std::optional<TaxPeriod> taxPeriodOf(const PayInput& pay) {
    if (!pay.maksupv.isValid()) return std::nullopt;
    const QDate to = pay.maksupv;
    QDate from = to;
    if (isCumulativeMethod(pay.veromuoto))
        from = pay.verolaskAlkPv.isValid() ? pay.verolaskAlkPv : QDate(to.year(), 1, 1);
    if (from.year() < to.year()) from = QDate(to.year(), 1, 1);
    if (from > to) from = to;
    return TaxPeriod{from, to};
}

QString taxPeriodCaption() { return u"Ennakonpidätyksen laskentaperusteet laskentakaudelta"_s; }

QString taxPeriodCaption(const TaxPeriod& period, const QString& paymentDateText) {
    return taxPeriodCaption() + u' ' +
           (period.from == period.to
                ? paymentDateText
                : period.from.toString(u"d.M.yyyy"_s) + u" - "_s + paymentDateText);
}

std::optional<QDate> taxStartFromMonth(const QDate& maksupv, const QString& startMonth,
                                       std::vector<PayMessage>& messages) {
    if (!maksupv.isValid()) {
        messages.push_back(
            {u"Tarkista palkanmaksupäivä kohdassa Maksupv"_s, {}, Icon::Information});
        return std::nullopt;
    }
    bool ok = false;
    const double value = startMonth.trimmed().replace(u',', u'.').toDouble(&ok);
    int month = ok ? int(std::lround(value)) : 1;
    if (month < 1 || month > 12) month = 1;
    return QDate(maksupv.year(), month, 1);
}

PeriodTotals storedPeriodTotals(db::Database& database, std::int64_t henkiloId,
                                const TaxPeriod& period, std::int64_t palkkaId) {
    db::Recordset rs = database.openRecordset(
        u"SELECT SUM(Verollinen), SUM(VahEnnenEnnPid), SUM(Ennakonpidatys), SUM(Veropaivia) "
        "FROM Palkat WHERE HenkiloId = ? AND Maksupv >= ? AND Maksupv <= ? AND PalkkaId <> ?"_s,
        db::RecordsetType::Snapshot,
        {platform::Value(henkiloId), platform::Value(period.from), platform::Value(period.to),
         platform::Value(palkkaId)});
    PeriodTotals totals;
    if (!rs.eof()) {
        totals.verollinen = rs.value(0).toMoney();
        totals.vahEnnenEnnPid = rs.value(1).toMoney();
        totals.ennakonpidatys = rs.value(2).toMoney();
        totals.veropaivia = rs.value(3).toInt();
    }
    return totals;
}

std::optional<TaxBasis> taxPeriodSums(const PayInput& pay, Money verollinen, Money vahEnnenEnnPid,
                                      const std::function<PeriodTotals(const TaxPeriod&)>& stored) {
    const std::optional<TaxPeriod> period = taxPeriodOf(pay);
    if (!period) return std::nullopt;
    TaxBasis basis;
    basis.verotettava = verollinen;
    basis.vahEEPid = vahEnnenEnnPid;
    basis.veropv = pay.veropaivia;
    if (isCumulativeMethod(pay.veromuoto)) {
        const PeriodTotals others = stored(*period);
        basis.verotettava += others.verollinen;
        basis.vahEEPid += others.vahEnnenEnnPid;
        basis.vero += others.ennakonpidatys;
        basis.veropv += others.veropaivia;
    }
    basis.caption = taxPeriodCaption(*period, pay.maksupv.toString(u"dd.MM.yyyy"_s));
    return basis;
}

std::optional<int> noTaxCardPercent(const PayInput& pay) {
    if (!pay.veromuoto.trimmed().isEmpty() || !pay.perusprosentti.isZero() ||
        !pay.lisaprosentti.isZero())
        return std::nullopt;
    for (const PayRow& row : pay.rows)
        if (!row.hidden && row.tulolaji.trimmed().section(u' ', 0, 0) == u"336")
            return kNoCardWorkCompensationPercent;
    return kNoCardWagePercent;
}

QString noTaxCardMessage(const QStringList& names) {
    return u"Ilman verokorttia (Verolask.tapa, Peruspros ja Lisäpros puuttuvat): "_s +
           names.join(u", "_s) + u".\r\n\r\nIlman verokorttia ennakonpidätys on "_s +
           QString::number(kNoCardWagePercent) + u" % palkasta ja "_s +
           QString::number(kNoCardWorkCompensationPercent) +
           u" % työkorvauksesta. Merkitse verokortti kohdassa 'Perustiedot' / 'Palkansaajat' "
           "tai hae se kohdassa 'Verotiedot' / 'Verokorttien haku' ja laske palkka sen "
           "jälkeen uudelleen."_s;
}

void computeWithholding(const PayInput& pay, Money lahdeverovahennys, TaxBasis& basis,
                        PaySums& sums) {
    const QString method = pay.veromuoto.toUpper();
    const bool sourceTax = method == u"LÄHDEVERO EI SOTUA" || method == u"LÄHDEVERO JA SOTU";
    const bool periodic = method == u"KAUSITTAINEN";
    const Wide rateScale = Wide(100) * Money::kScale;  // percent raw -> fraction
    // Without a card the law's rate takes the whole pay, as a flat rate.
    const std::optional<int> noCard = noTaxCardPercent(pay);
    const Wide base = noCard ? Wide(*noCard) * Money::kScale : pay.perusprosentti.raw();
    Wide additional = std::max<Wide>(noCard ? base : pay.lisaprosentti.raw(), base);

    Wide limitNum = pay.tuloraja.raw(), limitDen = 1;
    Wide taxable = (basis.verotettava - basis.vahEEPid).raw();
    Wide earlier = basis.vero.raw();
    if (method == u"KUMULATIIVINEN") {
        limitNum = Wide(pay.tuloraja.raw()) * basis.veropv;
        limitDen = kTaxYearDays;
    } else if (periodic) {
        limitNum = Wide(pay.tuloraja.raw()) * pay.veropaivia;
        limitDen = kTaxYearDays;
        taxable = (sums[sum::Brutto] + sums[sum::Luontaisetu] - sums[sum::VahEnnenEnnPid]).raw();
        earlier = 0;
    } else if (sourceTax) {
        additional = base;
        if (lahdeverovahennys > Money()) {
            const std::int64_t days = basis.veropv;
            Money deduction = lahdeverovahennys * (days >= 28 && days <= 31 ? 30 : days);
            if (deduction > basis.verotettava) deduction = basis.verotettava;
            sums[sum::VahEnnenEnnPid] = deduction;
        } else {
            sums[sum::VahEnnenEnnPid] = basis.vahEEPid;
        }
        taxable = (basis.verotettava - sums[sum::VahEnnenEnnPid]).raw();
        limitNum = taxable;
    } else if (noCard) {
        limitNum = taxable;
    }
    if (!periodic) sums[sum::Lomaraha] = Money();

    basis.tuloraja = centsHalfEven(limitNum, limitDen);
    const Wide limit = limitNum + Wide(sums[sum::Lomaraha].raw()) * limitDen;  // * limitDen
    Wide num, den;
    if (limit < taxable * limitDen) {
        basis.perusosa = centsHalfEven(limit * base, limitDen * rateScale);
        basis.lisaosa =
            centsHalfEven((taxable * limitDen - limit) * additional, limitDen * rateScale);
        num = limit * base + (taxable * limitDen - limit) * additional -
              earlier * limitDen * rateScale;
        den = limitDen * rateScale;
    } else {
        basis.perusosa = centsHalfEven(taxable * base, rateScale);
        basis.lisaosa = Money();
        num = taxable * base - earlier * rateScale;
        den = rateScale;
    }
    sums[sum::Ennakonpidatys] = centsHalfEven(num, den);
    basis.vero = basis.vero + sums[sum::Ennakonpidatys];
}

}  // namespace kx::payroll
