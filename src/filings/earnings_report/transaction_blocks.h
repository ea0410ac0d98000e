#pragma once

// The Transaction element and the detail blocks both reporting methods
// write: car benefit, kilometre and daily allowance, meal and other benefit,
// and the earning period.

#include "filings/earnings_report/xml_lines.h"

#include <QDate>
#include <QString>

namespace kx::filings {

// "yyyy-mm-dd", or empty for no date.
QString reportDate(const QDate& date);

// "<Transaction>" and its TransactionBasic; the caller adds the blocks and
// "</Transaction>".
void beginTransaction(XmlLines& out, const QString& code, const QString& amount);
// The car's age group from the payment year and the model year; kilometres
// only for a car use benefit ("1").
void carBenefitBlock(XmlLines& out, const QString& carBenefitCode, int paymentYear, int modelYear,
                     const QString& kilometres);
void kmAllowanceBlock(XmlLines& out, const QString& kilometres);
void dailyAllowanceBlock(XmlLines& out, const QString& allowanceCode);
void mealBenefitBlock(XmlLines& out);
void otherBenefitBlock(XmlLines& out);
// The dates as "yyyy-mm-dd".
void earningPeriodBlock(XmlLines& out, const QString& start, const QString& end);

}  // namespace kx::filings
