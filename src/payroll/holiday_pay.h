#pragma once

// The holiday-credit year, the quarter before a payment date, the hour
// multiplier of the holiday days a period earned, and the average hourly
// earnings that rows paid at the average take as their unit price.

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

struct Period {
    QDate start, end;  // both included
    bool operator==(const Period&) const = default;
};

// The credit year (1 April to 31 March) that a payment date falls back on.
// In January to March the running year has not ended yet, and the user is
// asked through the prompt service whether it is meant. nullopt (and no
// question) for an invalid date.
std::optional<Period> HaeEdLomanmaarVuosi(const QDate& maksupv);

// The calendar quarter before the payment date's quarter.
std::optional<Period> HaeEdNeljannes(const QDate& maksupv);

// The hour multiplier for a number of holiday days: the table up to 30,
// 7.2 more for each day above 30.
const std::array<double, 31>& vuosilomakertoimet();
double HaeVuosilomakerroin(int days);

// The multiplier of the holiday days the employee earned in the period:
// months with 14 work days, or 35 hours of hourly pay at the basic rate,
// qualify. Query failures are thrown to the caller.
double LaskeVuosilomakerroin(platform::db::Database& db, std::int64_t henkiloId,
                             const Period& period);

struct KtaInput {
    QString role;   // "KTA" or "KTA/VUOSILOMA"
    QDate maksupv;  // the shown pay's payment date
    std::int64_t henkiloId = 0;
    QString setting;          // the company's KTA1_Laskenta
    bool startingUp = false;  // the window is still loading
};
struct KtaResult {
    double average = 0;  // to the cent; 0 when none is computed
    QString notice;      // the previous payment date lies far back
};

// The average hourly earnings over the period the role and the company
// setting choose. A failing query shows the central error message and
// gives 0.
KtaResult LaskeKTA(platform::db::Database& db, const KtaInput& in);

}  // namespace kx::payroll
