#include "payroll/pay_find.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace kx::payroll {

namespace db = platform::db;

bool matches(const PayCriterion& criterion, const PayKey& pay) {
    if (const auto* e = std::get_if<EmployeeIs>(&criterion)) return pay.henkiloId == e->henkiloId;
    return false;
}

std::optional<std::size_t> EtsiSeuraava(const std::vector<PayKey>& order, std::size_t shown,
                                        const PayCriterion& criterion) {
    for (std::size_t i = shown + 1; i < order.size(); ++i)
        if (matches(criterion, order[i])) return i;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (matches(criterion, order[i])) return i;
    return std::nullopt;
}

std::optional<std::size_t> EtsiEdellinen(const std::vector<PayKey>& order, std::size_t shown,
                                         const PayCriterion& criterion) {
    for (std::size_t i = std::min(shown, order.size()); i-- > 0;)
        if (matches(criterion, order[i])) return i;
    for (std::size_t i = order.size(); i-- > 0;)
        if (matches(criterion, order[i])) return i;
    return std::nullopt;
}

std::vector<EmployeeName> employeesByName(db::Database& database) {
    std::vector<EmployeeName> out;
    db::Recordset rs = database.openRecordset(
        u"SELECT HenkiloId, Nimi FROM Palkansaajat ORDER BY Nimi"_s, db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) out.push_back({rs.value(0).toInt(), rs.text(1)});
    return out;
}

QString EtsiPalkansaajaId(const std::vector<EmployeeName>& employees,
                          const PayCriterion& criterion) {
    for (const EmployeeName& e : employees) {
        bool hit = false;
        if (const auto* id = std::get_if<EmployeeIs>(&criterion))
            hit = e.henkiloId == id->henkiloId;
        else if (const auto* name = std::get_if<NameBegins>(&criterion))
            hit = e.nimi.startsWith(name->text, Qt::CaseInsensitive);
        if (hit) return QString::number(e.henkiloId);
    }
    return {};
}

}  // namespace kx::payroll
