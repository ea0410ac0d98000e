#include "filings/earnings_report/transaction_blocks.h"

#include "filings/pay_preparation.h"

using namespace Qt::StringLiterals;

namespace kx::filings {

QString reportDate(const QDate& date) {
    return date.isValid() ? date.toString(u"yyyy-MM-dd"_s) : QString();
}

void beginTransaction(XmlLines& out, const QString& code, const QString& amount) {
    out.row(u"<Transaction>"_s);
    out.row(u"<TransactionBasic>"_s);
    out.row(u"<TransactionCode>"_s, code);
    out.row(u"<Amount>"_s, amount);
    out.row(u"</TransactionBasic>"_s);
}

void carBenefitBlock(XmlLines& out, const QString& carBenefitCode, int paymentYear, int modelYear,
                     const QString& kilometres) {
    out.row(u"<CarBenefit>"_s);
    out.row(u"<CarBenefitCode>"_s, carBenefitCode);
    out.row(u"<AgeGroupCode>"_s,
            AutonIkaryhmaKoodi(QString::number(paymentYear), QString::number(modelYear)));
    if (carBenefitCode == u"1") out.row(u"<Kilometers>"_s, kilometres);
    out.row(u"</CarBenefit>"_s);
}

void kmAllowanceBlock(XmlLines& out, const QString& kilometres) {
    out.row(u"<KmAllowance>"_s);
    out.row(u"<Kilometers>"_s, kilometres);
    out.row(u"</KmAllowance>"_s);
}

void dailyAllowanceBlock(XmlLines& out, const QString& allowanceCode) {
    out.row(u"<DailyAllowance>"_s);
    out.row(u"<AllowanceCode>"_s, allowanceCode);
    out.row(u"</DailyAllowance>"_s);
}

void mealBenefitBlock(XmlLines& out) {
    out.row(u"<MealBenefit>"_s);
    out.row(u"<TaxValue>"_s, u"true"_s);
    out.row(u"</MealBenefit>"_s);
}

void otherBenefitBlock(XmlLines& out) {
    out.row(u"<OtherBenefit>"_s);
    out.row(u"<BenefitCode>"_s, u"4"_s);
    out.row(u"</OtherBenefit>"_s);
}

void earningPeriodBlock(XmlLines& out, const QString& start, const QString& end) {
    out.row(u"<EarningPeriods>"_s);
    out.row(u"<EarningPeriod>"_s);
    out.row(u"<StartDate>"_s, start);
    out.row(u"<EndDate>"_s, end);
    out.row(u"</EarningPeriod>"_s);
    out.row(u"</EarningPeriods>"_s);
}

}  // namespace kx::filings
