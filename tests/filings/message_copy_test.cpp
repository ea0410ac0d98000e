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

// The reports of a batch's delivery by pay, and the replacement delivery of
// some of them: only those reports, each ActionCode 2 with the id of the
// report it replaces, under the new delivery id; a report's content is what
// follows its ReportData, so a rebuilt unchanged pay compares equal.
TEST(ReplacementDelivery, KeepsThePaysNamedUnderTheNewIdAndTheReplacedReportIds) {
    const QString batch =
        u"<wrtir:WageReportsRequestToIR xmlns:wrtir=\"x\">\r\n<DeliveryData>\r\n"
        "<Timestamp>2026-12-15T10:00:00Z</Timestamp>\r\n<DeliveryId>D_1_1</DeliveryId>\r\n"
        "<Reports>\r\n"
        "<Report>\r\n<ReportData>\r\n<ActionCode>1</ActionCode>\r\n<ReportId>D_1_1_7</ReportId>"
        "\r\n</ReportData>\r\n<IncomeEarner>A</IncomeEarner>\r\n</Report>\r\n"
        "<Report>\r\n<ReportData>\r\n<ActionCode>1</ActionCode>\r\n<ReportId>D_1_1_9</ReportId>"
        "\r\n</ReportData>\r\n<IncomeEarner>B</IncomeEarner>\r\n</Report>\r\n"
        "</Reports>\r\n</DeliveryData>\r\n</wrtir:WageReportsRequestToIR>\r\n"_s;
    const QHash<std::int64_t, kx::filings::PayReport> reports = kx::filings::reportsByPay(batch);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[7].reportId, u"D_1_1_7"_s);
    EXPECT_EQ(reports[9].content, u"<IncomeEarner>B</IncomeEarner>\n"_s);
    // Rebuilt under another delivery id, an unchanged pay says the same.
    EXPECT_EQ(kx::filings::reportsByPay(QString(batch).replace(u"D_1_1"_s, u"D_1_5"_s))[7].content,
              reports[7].content);

    const QString replacement =
        kx::filings::replacementDelivery(batch, u"D_1_2"_s, {{9, u"D_1_1_9"_s}});
    EXPECT_TRUE(replacement.contains(u"<DeliveryId>D_1_2</DeliveryId>"_s));
    EXPECT_FALSE(replacement.contains(u"D_1_1_7"_s));
    EXPECT_FALSE(replacement.contains(u"<IncomeEarner>A</IncomeEarner>"_s));
    EXPECT_TRUE(
        replacement.contains(u"<Report>\r\n<ReportData>\r\n<ActionCode>2</ActionCode>\r\n"
                             "<ReportId>D_1_1_9</ReportId>\r\n</ReportData>\r\n"
                             "<IncomeEarner>B</IncomeEarner>\r\n</Report>\r\n"_s))
        << replacement.toStdString();
    EXPECT_TRUE(replacement.endsWith(u"</wrtir:WageReportsRequestToIR>\r\n"_s));
}
