#include "payroll/payslip/picker_search.h"

#include "platform/db/database.h"
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::payslip {

namespace db = platform::db;

std::optional<int> jumpSearch(const QStringList& keys, int start, QStringView text) {
    const QString wanted = text.toString().toUpper();
    const auto hit = [&](int row) { return keys[row - 1].left(wanted.size()).toUpper() == wanted; };
    const int last = int(keys.size());
    for (int r = start + 1; r <= last; ++r)
        if (hit(r)) return r;
    for (int r = 1; r < std::min(start, last + 1); ++r)
        if (hit(r)) return r;
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> payTypeList(db::Database& database) {
    std::vector<std::pair<QString, QString>> out;
    db::Recordset rs = database.openRecordset(
        u"SELECT PalkkalajiNro, Palkkalaji FROM Palkkalajit WHERE Palkkalaji > '' ORDER BY "
        "PalkkalajiId"_s,
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) out.emplace_back(rs.text(0), rs.text(1));
    return out;
}

bool isCodeLine(const QString& line, const CodeListRule& rule) {
    if (line.size() < rule.minLength || line.size() < rule.codeDigits) return false;
    bool number = false;
    line.left(rule.codeDigits).trimmed().toInt(&number);
    return number;
}

std::optional<int> findCodeLine(const QStringList& lines, QStringView text,
                                const CodeListRule& rule) {
    for (int i = rule.firstLine; i < lines.size(); ++i)
        if (isCodeLine(lines[i], rule) && lines[i].contains(text, Qt::CaseInsensitive)) return i;
    return std::nullopt;
}

}  // namespace kx::payroll::payslip
