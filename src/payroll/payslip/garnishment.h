#pragma once

// A wage garnishment row: the rate and the base that the band of the net pay
// against the protected share gives, with the message that shows the basis.
// All comparisons are exact on Money.

#include "platform/money.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace kx::payroll::payslip {

using platform::Money;

inline const QString kGarnishmentTitle = QStringLiteral("Ulosoton laskentaperusteet");

struct GarnishmentInput {
    QDate maksupv;       // invalid: the payment-date box holds no date
    int veropaivia = 0;  // the tax days
    Money suojaosuus;    // the protected share per day
    Money net;           // taxable income less withholding and the two employee contributions
};

enum class GarnishmentOutcome {
    NoDate,      // nothing computed, no message; the row keeps what it held
    NotWritten,  // a message and nothing written: the pay type's processing ends
    Written,     // a message, then rate and base go into the row
};

struct Garnishment {
    GarnishmentOutcome outcome = GarnishmentOutcome::NoDate;
    Money rate;       // four decimals
    Money base;       // four decimals
    QString message;  // lines separated by a line feed; empty for NoDate
};

// The tax-days box read as its leading number, rounded half to even; 0 when
// it holds none.
int taxDaysFromText(QStringView text);

Garnishment computeGarnishment(const GarnishmentInput& in, const QLocale& locale);

}  // namespace kx::payroll::payslip
