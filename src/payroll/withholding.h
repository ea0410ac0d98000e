#pragma once

// The tax-period sums of a pay and its withholding by the withholding method.

#include "payroll/pay_types.h"

#include <functional>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

bool isCumulativeMethod(const QString& veromuoto);

// The period the pay's tax is computed over: from the tax start date (1
// January when empty or in an earlier year, never after the payment date) to
// the payment date, for the cumulative methods; the payment date alone
// otherwise.
struct TaxPeriod {
    QDate from, to;
};
std::optional<TaxPeriod> taxPeriodOf(const PayInput& pay);
// The caption of the frame that shows a tax period's sums: the period's
// start and the payment date as it is shown, or the payment date alone for
// a period of one day.
QString taxPeriodCaption(const TaxPeriod& period, const QString& paymentDateText);
// The frame's caption while no period is shown.
QString taxPeriodCaption();

// The tax start date of a pay whose start date is empty: the first day of
// its start month (the month text read as a whole number; not 1 to 12 counts
// as January) in the payment date's year. With no payment date there is
// none, and the message says so.
std::optional<QDate> taxStartFromMonth(const QDate& maksupv, const QString& startMonth,
                                       std::vector<PayMessage>& messages);

// What an employee's stored pays of a period hold together.
struct PeriodTotals {
    Money verollinen, vahEnnenEnnPid, ennakonpidatys;
    std::int64_t veropaivia = 0;
};
// The stored pays of the employee paid within the period, the pay palkkaId
// left out, summed as the database sums them.
PeriodTotals storedPeriodTotals(platform::db::Database& db, std::int64_t henkiloId,
                                const TaxPeriod& period, std::int64_t palkkaId);
// The period's sums: what the employee's other pays of the period hold
// (stored gives them: storedPeriodTotals, or what a batch keeps; it is asked
// only for the cumulative methods), plus this pay's new taxable income,
// deductions and tax days with no withholding of its own, so an earlier
// calculation of the pay never counts. The per-pay methods count this pay
// alone. nullopt when the payment date is no date.
std::optional<TaxBasis> taxPeriodSums(const PayInput& pay, Money verollinen, Money vahEnnenEnnPid,
                                      const std::function<PeriodTotals(const TaxPeriod&)>& stored);

// A pay with no tax card at all, neither a withholding method nor a
// percentage, is withheld what the law asks without a card: 60 % of wages,
// 13 % of a work compensation (a pay with a row of income type 336). A card
// of 0 % is a card: a method given, or a percentage, keeps its own rates.
// Source: ennakkoperintäasetus (1124/1996) 3 § "Ennakonpidätys ilman
// verokorttia" and the Tax Administration's guide "Ennakonpidätyksen
// toimittaminen" (palkka 60 %, työkorvaus 13 % without a tax card).
inline constexpr int kNoCardWagePercent = 60;
inline constexpr int kNoCardWorkCompensationPercent = 13;
// The percent withheld for want of a card; nullopt when the pay has a card.
std::optional<int> noTaxCardPercent(const PayInput& pay);
// What the pay window and the batch calculation say of the pays withheld
// without a card, naming their earners.
QString noTaxCardMessage(const QStringList& names);
inline constexpr const char* kNoTaxCardTitle = "Verolaskenta";

// The withholding (sum 4) of the pay; the source-tax methods also replace
// sum 3 by the source-tax deduction. Fills the frame's limit and tax parts.
void computeWithholding(const PayInput& pay, Money lahdeverovahennys, TaxBasis& basis,
                        PaySums& sums);

}  // namespace kx::payroll
