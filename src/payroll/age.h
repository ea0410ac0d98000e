#pragma once

// The employee's age for a pay and the upper age limit of the TyEL
// insurance, both from the personal identity code.

#include "payroll/pay_types.h"

#include <optional>

namespace kx::payroll {

// The age in whole years for the payment month key (year * 100 + month): it
// goes up at the start of the month after the birthday month. 0 means the
// age is unknown (no payment date, no identity code). Messages about the
// code are added to messages unless silent; the one about a missing payment
// date always is.
int IkaMaksupaivana(const QString& sotu, int paymentMonthKey, bool paymentDateValid,
                    std::vector<PayMessage>& messages, bool silent = false);

// The ages of one identity code over many payment months, read from the
// code once: at(key) is IkaMaksupaivana(sotu, key, true, ..., true) and
// upperAge() is TyELYlaIkaraja(sotu), for loops over an earner's pays.
class AgeByMonth {
  public:
    explicit AgeByMonth(const QString& sotu);
    int at(int paymentMonthKey) const;
    std::optional<int> upperAge() const { return upper_; }

  private:
    bool known_ = false;  // a code with a birth year and month
    int yy_ = 0, mm_ = 0;
    int century_ = 0;     // 0: from the birth date alone
    std::optional<int> upper_;
};

// 68, 69 or 70 by the birth year; nullopt when the code gives no birth year
// (empty, too short, or no number in the year digits), so that no limit and
// no pension contribution follow from it.
std::optional<int> TyELYlaIkaraja(const QString& sotu);

}  // namespace kx::payroll
