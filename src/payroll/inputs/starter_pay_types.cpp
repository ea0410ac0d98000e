#include "payroll/inputs/starter_pay_types.h"

#include "core/context.h"
#include "core/files.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/money.h"

using namespace Qt::StringLiterals;

namespace kx::payroll::inputs {

std::vector<ShippedPayType> readShippedPayTypes(const QString& text) {
    std::vector<ShippedPayType> out;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'[')) continue;
        const QStringList f = line.split(u';');
        if (f.size() < 7 || f[0].trimmed().isEmpty()) continue;
        out.push_back({f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed(),
                       f[4].trimmed(), f[5].trimmed(), f[6].trimmed()});
    }
    return out;
}

QString shippedPayTypesPath() { return core::shippedDataFolder() + u"payroll/palkkalajit.txt"_s; }

int writeStarterPayTypes(platform::db::Database& db) {
    {
        platform::db::Recordset rs = db.openRecordset(u"SELECT Count(*) FROM Palkkalajit"_s,
                                                      platform::db::RecordsetType::Snapshot);
        if (!rs.eof() && rs.value(0).toInt() > 0) return 0;
    }
    const std::vector<ShippedPayType> types =
        readShippedPayTypes(core::readTextFile(shippedPayTypesPath()));
    if (types.empty()) return 0;
    platform::db::WriteTransaction transaction(db);
    for (const ShippedPayType& t : types) {
        const std::optional<platform::Money> base = platform::Money::parse(t.laskentaperuste);
        db.execute(
            u"INSERT INTO Palkkalajit (PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa, "
            "Laskentaperuste, KTA1, Tulolaji) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {platform::Value(t.nro), platform::Value(t.name), platform::Value(t.verollisuus),
             platform::Value(t.laskentatapa), base ? platform::Value(*base) : platform::Value(),
             platform::Value(t.kta1), platform::Value(t.tulolaji)});
    }
    transaction.commit();
    return static_cast<int>(types.size());
}

}  // namespace kx::payroll::inputs
