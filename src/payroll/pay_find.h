#pragma once

// Finding pays by the employee: the criterion the find command leaves, the
// steps forwards and backwards with wrap-around over the window's pay order,
// and the employee a typed name prefix finds.

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/db/recordset.h"

namespace kx::payroll {

// No criterion (nothing found since the dialog was opened, or cancelled).
struct NoCriterion {};
// The pays, or the employee, of one employee.
struct EmployeeIs {
    std::int64_t henkiloId = 0;
};
// The employees whose name begins with the text as typed (case ignored,
// wildcard characters and apostrophes being plain characters). Pays have no
// name, so no pay matches it.
struct NameBegins {
    QString text;
};
using PayCriterion = std::variant<NoCriterion, EmployeeIs, NameBegins>;

struct PayKey {
    std::int64_t palkkaId = 0;
    std::int64_t henkiloId = 0;
};

bool matches(const PayCriterion& criterion, const PayKey& pay);

// The position of the next (previous) matching pay after (before) the shown
// one, wrapping round to the first (last); the shown pay itself is found
// again when it is the only match. nullopt: nothing matches, stay.
std::optional<std::size_t> EtsiSeuraava(const std::vector<PayKey>& order, std::size_t shown,
                                        const PayCriterion& criterion);
std::optional<std::size_t> EtsiEdellinen(const std::vector<PayKey>& order, std::size_t shown,
                                         const PayCriterion& criterion);

// The pay order of the window's pay recordset, read once and kept while it
// is the same recordset with the same rows: each find step then walks the
// kept list instead of reading every pay again. The shown pay's employee is
// read afresh on each step, since the user may have just changed it.
class PayOrder {
  public:
    const std::vector<PayKey>& of(platform::db::Recordset& rs);
    void forget() { keys_.clear(), count_ = -1; }

  private:
    platform::db::Recordset source_;
    platform::db::Bookmark modified_;
    qint64 count_ = -1;
    std::vector<PayKey> keys_;
};

struct EmployeeName {
    std::int64_t henkiloId = 0;
    QString nimi;
};
// The employees in name order.
std::vector<EmployeeName> employeesByName(platform::db::Database& db);

// The HenkiloId, as text, of the first employee in the list's order that
// matches; empty when none does.
QString EtsiPalkansaajaId(const std::vector<EmployeeName>& employees,
                          const PayCriterion& criterion);

}  // namespace kx::payroll
