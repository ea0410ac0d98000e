#pragma once

// The main-group and group tables read once into maps, so that an account's
// groups are found by key in memory instead of by a criterion per account.

#include "platform/db/database.h"

#include <QHash>
#include <QString>
#include <array>

namespace kx::bookkeeping {

struct ChartGroup {
    QString key, name;
    bool hidden = false;  // its hidden-title flag sorts after "0"
};
using GroupMap = QHash<QString, ChartGroup>;

struct ChartGroups {
    GroupMap mains;
    std::array<GroupMap, 5> levels;  // levels 1 to 5
};

ChartGroups readChartGroups(platform::db::Database& db, bool english);

}  // namespace kx::bookkeeping
