#pragma once

// The transactions of a pay as money wages in one total ("Rahapalkat
// yhteissummina"): the gross under 101, benefits, allowances and
// reimbursements summed by the taxability of the pay's own lines into fixed
// income types, withholdings and net items from the pay's totals.

#include "filings/earnings_report/income_types.h"
#include "filings/earnings_report/xml_lines.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace kx::filings {

class TaxabilitySlots {
  public:
    static constexpr int kSlots = 48;

    // Fills the slots of one pay from its totals and its own lines (a pay
    // without lines is said so and reported with its totals only).
    void fill(const PayTotals& pay, const QString& tulolajiKoodi,
              const std::vector<IncomeLine>& lines);
    // Asks about negative amounts; false after a No, with the stop's lines.
    bool checkNegatives(const std::function<void(const QString&)>& log);
    // False after the stop of a benefit on work compensation.
    bool write(QDate paymentDate, XmlLines& out) const;

  private:
    bool reported(int slot) const;

    PayTotals pay_;
    std::array<platform::Money, kSlots + 1> value_{};
    bool zeroMeal_ = false;
    bool freeCar_ = false, carUse_ = false;
    int carYear_ = 0;
    bool workCompensation_ = false;
    QString workCompensationCode_;
};

}  // namespace kx::filings
