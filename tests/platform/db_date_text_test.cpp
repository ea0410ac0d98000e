// The ISO text a date is stored and bound as, written digit by digit for
// speed, is the text printf's "%04d-%02d-%02d[ %02d:%02d:%02d]" gives, for
// dates with and without a time, across the years dates hold.

#include "platform/db/recordset_p.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <cstdio>

using kx::platform::db::detail::isoDateText;

namespace {

QByteArray printed(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[48];
    const int n = t.hour() == 0 && t.minute() == 0 && t.second() == 0
                      ? std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(),
                                      d.day())
                      : std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(),
                                      d.month(), d.day(), t.hour(), t.minute(), t.second());
    return QByteArray(buf, n);
}

}  // namespace

TEST(DbDateText, IsWhatPrintfWritesForEveryKindOfDate) {
    const QDate dates[] = {QDate(1, 1, 1),      QDate(99, 12, 31),   QDate(1899, 12, 30),
                           QDate(1900, 2, 28),  QDate(2024, 2, 29),  QDate(2026, 10, 9),
                           QDate(9999, 12, 31), QDate(10000, 1, 1), QDate()};
    const QTime times[] = {QTime(0, 0), QTime(0, 0, 1), QTime(9, 5, 7), QTime(23, 59, 59),
                           QTime(12, 0)};
    for (const QDate& d : dates)
        for (const QTime& t : times) {
            const QDateTime dt(d, t, Qt::UTC);
            EXPECT_EQ(isoDateText(dt), printed(dt)) << printed(dt).constData();
        }
    EXPECT_EQ(isoDateText(QDateTime(QDate(2024, 1, 5), QTime(0, 0), Qt::UTC)), "2024-01-05");
    EXPECT_EQ(isoDateText(QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9), Qt::UTC)),
              "2024-01-05 07:08:09");
}
