#include "payroll/pay_find.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"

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

const std::vector<PayKey>& PayOrder::of(db::Recordset& rs) {
    if (!rs.isOpen() || rs.recordCount() < 1) {
        forget();
        return keys_;
    }
    const qint64 count = rs.recordCount();
    db::Bookmark modified;  // none while nothing was written through it
    try {
        modified = rs.lastModified();
    } catch (const platform::Error&) {
    }
    const int palkka = rs.fieldIndex(u"PalkkaId"_s), henkilo = rs.fieldIndex(u"HenkiloId"_s);
    const auto current = [&] {
        return PayKey{rs.value(palkka).toInt(), rs.value(henkilo).toInt()};
    };
    const qint64 at = rs.absolutePosition();
    bool kept = rs == source_ && count == count_ && modified == modified_ && at >= 0 &&
                std::size_t(at) < keys_.size();
    if (kept) {
        // The shown pay and the one written last are the ones the user can
        // have changed since the list was read.
        keys_[std::size_t(at)] = current();
        if (modified.isValid()) {
            const db::Bookmark shown = rs.bookmark();
            try {
                rs.setBookmark(modified);
                const qint64 p = rs.absolutePosition();
                if (p >= 0 && std::size_t(p) < keys_.size()) keys_[std::size_t(p)] = current();
            } catch (const platform::Error&) {
                kept = false;  // written and then deleted: read it all again
            }
            rs.setBookmark(shown);
        }
    }
    if (!kept) {
        keys_.clear();
        keys_.reserve(std::size_t(count));
        const db::Bookmark shown = at >= 0 ? rs.bookmark() : db::Bookmark{};
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) keys_.push_back(current());
        if (shown.isValid())
            rs.setBookmark(shown);
        else
            rs.moveLast();
        source_ = rs;
        count_ = count;
        modified_ = modified;
    }
    return keys_;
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
