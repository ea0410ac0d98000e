// The copy of each earnings payment report kept in the working folder's
// "Tulorekisteri" folder, named by its delivery.

#include "common/test_support.h"
#include "filings/transport/message_schema.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString report(const char* stamp, const char* pay) {
    return u"<WageReportRequestToIR><Timestamp>"_s + QString::fromLatin1(stamp) +
           u"</Timestamp><Pay>"_s + QString::fromLatin1(pay) + u"</Pay></WageReportRequestToIR>"_s;
}

}  // namespace

// Regression: the report of a pay date made again after a paid and reported
// pay had changed was written over the copy of the report made before,
// which may be the one the register holds. A changed report now goes beside
// it under the next free number; made again unchanged (only its time
// differs) it keeps its own name.
TEST(MessageCopy, AChangedReportOfTheDateNeverTakesTheEarliersPlace) {
    kx::test::TempFolder folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = kx::filings::messageCopyPath(folder.path(), u"DELIVERY_1"_s);
    EXPECT_EQ(first, folder.file(u"Tulorekisteri/DELIVERY_1.xml"_s));
    const struct {
        const char* name;
        QString message;
        QString written;
    } cases[] = {
        {"the first report", report("2026-12-15T10:00:00Z", "2347.28"), first},
        {"made again unchanged", report("2026-12-15T11:00:00Z", "2347.28"), first},
        {"a changed pay", report("2026-12-16T09:00:00Z", "2350.23"),
         folder.file(u"Tulorekisteri/DELIVERY_1_2.xml"_s)},
        {"changed again", report("2026-12-16T10:00:00Z", "2360.00"),
         folder.file(u"Tulorekisteri/DELIVERY_1_3.xml"_s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kx::filings::keepMessageCopy(folder.path(), u"DELIVERY_1"_s, c.message),
                  c.written);
        EXPECT_TRUE(bytesOf(c.written).endsWith(c.message.toUtf8()));
    }
    EXPECT_TRUE(bytesOf(first).contains("<Pay>2347.28</Pay>"));
    EXPECT_EQ(QDir(folder.file(u"Tulorekisteri"_s)).entryList(QDir::Files).size(), 3);
}
