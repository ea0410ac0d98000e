#pragma once

// The values a bookkeeping report reads from the current company right
// before it prints, and the period change between the company's files.

#include "bookkeeping/companies/company_files.h"
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace kx::bookkeeping {

// The largest account number by text order (999 beats 1000); empty for an
// empty chart. English charts keep it in accounts.
QString MaxTilinumero(platform::db::Database& db, bool english);
// The first day of the accounting year in the user's short date form;
// empty when the record has none.
QString TilivuodenAlkuPvm(platform::db::Database& db, bool english);
// "DATE(y,m,d)" of the last day of the latest voucher's month (vouchers
// above 0); empty when there is none.
QString ViimeinenTositePvm(platform::db::Database& db, bool english);
// The name of the top-level account group with the largest key; empty in
// the English edition.
QString YlinTiliryhmaNimi(platform::db::Database& db, bool english);

// The change of accounting period: the company's periods are offered by
// choose (the list and the index of the current one; it returns the chosen
// index, or -1 when the user cancelled). A choice of another year makes it
// current and remembers it for the company in iniPath.
struct PeriodChange {
    bool changed = false;  // the dispatcher's True: refresh the status bar
    QString path;          // the current database afterwards
};
PeriodChange TilikaudenVaihto(const QString& currentPath, bool english, const QString& iniPath,
                              const QString& periodText,
                              const std::function<int(const QList<PeriodEntry>&, int)>& choose);

}  // namespace kx::bookkeeping
