#pragma once

// The transactions of a pay by the income types of its lines ("Rahapalkat
// tulolajeittain"): the lines summed per income-register code with their
// quantities, car benefits, daily allowances, travel reimbursements, tax-free
// benefits and recoveries, the withholdings and net items from the pay's
// totals, the negative-amount check and the Transactions element.

#include "filings/earnings_report/xml_lines.h"
#include "platform/db/database.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace kx::filings {

// One pay line with its pay type.
struct IncomeLine {
    QString verollisuus;   // Palkkalajit.Verollisuus
    QString laskentatapa;  // Palkkalajit.Laskentatapa
    QString tulolaji;      // "201", "201359", "201512", "000"
    platform::Money kpl, mk;
    int autonKOVuosi = 0;  // the earner's car model year
};

// The pay's own values.
struct PayTotals {
    QString name;
    std::int64_t henkiloId = 0;
    platform::Money brutto, verollinen, vahEnnenEnnPid, ennakonpidatys, ayJasenmaksu,
        elakevakuutus, tyottVakuutus, muuPidatys, lisaelakeTt, lisaelakeTant, tpEnnPidatys;
    // The benefits in kind of the pay: taxable, but never paid out.
    platform::Money luontoisetu;
    QString kollektLisaEl, veromuoto;
    QDate entMaksupv;
    QDate ajaltaPv1, ajaltaPv2;
};

class IncomeTypeTable {
  public:
    static constexpr int kEntries = 515;  // codes 0 to 514

    // Fills the table of one pay: its totals, its lines, then the net items.
    // False after the stop's message (or the user's No). today: the car
    // model year may not be after its year.
    bool fill(const PayTotals& pay, const std::vector<IncomeLine>& lines, QDate today);
    // Asks about every negative amount of 201 to 499 but the withholdings;
    // false after a No, with the stop's lines written through log.
    bool checkNegatives(const std::function<void(const QString&)>& log);
    // Writes the Transactions element. False after a stop (a recovery
    // without its one earlier pay, a benefit on work compensation, ...).
    bool write(platform::db::Database& db, QDate paymentDate, XmlLines& out);

    platform::Money amount(int code) const { return amount_[code]; }

  private:
    struct Allowance {
        platform::Money amount;
        QString code;
    };

    PayTotals pay_;
    std::array<platform::Money, kEntries> amount_{}, quantity_{}, kind_{}, extra_{};
    std::array<Allowance, 5> allowances_{};
    platform::Money taxFree363_, taxFree341_, gross_;
    bool unjustBenefit_ = false;
    bool workCompensation_ = false;
};

// "#0.00" with "." whatever the locale.
QString reportAmount(platform::Money amount);

// The net pay (income type 409) of the pay's totals: the taxable pay less its
// benefits in kind, the withholding and the earner's contributions.
platform::Money netPayPaidOut(const PayTotals& pay);

}  // namespace kx::filings
