#pragma once

// The rows of the employee's previous pay, from which a new pay's rows are
// started: the pay with the latest payment date before the pay's own.

#include "platform/value.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace kx::platform::db {
class Database;
}

namespace kx::payroll {

struct CopiedRow {
    std::int64_t palkkalajiId = 0;  // Null reads 0
    platform::Value selitys, tulolaji, tili, kp, kpl, amk, mk;
};

struct CopySource {
    QString refusal;  // the message when nothing may be copied
    std::int64_t palkkaId = 0;
    std::vector<CopiedRow> rows;
};

// gridHasRows: the pay's grid shows a row that holds data.
CopySource edellisenPalkanRivit(platform::db::Database& db, std::int64_t henkiloId,
                                const QDate& maksupv, bool gridHasRows);

}  // namespace kx::payroll
