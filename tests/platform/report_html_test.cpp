// The HTML of a report: band rows in one table, every text escaped, a
// document xmllint reads without complaint.

#include "report_test_support.h"

#include <QProcess>

using namespace kx::platform;
using namespace kx::platform::report;

TEST(ReportHtml, EveryTextIsEscapedAndTheDocumentIsWellFormed) {
    kx::test::TempFolder folder;
    Report report = kx::test::openDefinition(folder, QStringLiteral("LISTA.RPT"),
                                             QString::fromUtf8(R"(kxreport 1
[report]
title = Ostot & <myynnit>
[report-header]
text x=0 : Yhtiö
field x=20 : 'A < B & C'
[report-footer]
field x=0 format="#,##0.00" : 1234.5
)"));
    RunContext context;
    context.locale = QLocale(QLocale::Finnish, QLocale::Finland);
    const auto doc = run(report, context);
    const QString file = folder.file(QStringLiteral("lista.html"));
    writeHtml(*doc, file);
    const QString html = QString::fromUtf8(kx::test::readFileBytes(file));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Ostot &amp; &lt;myynnit&gt;</title>")));
    EXPECT_TRUE(
        html.contains(QString::fromUtf8("<tr><td>Yhtiö</td><td>A &lt; B &amp; C</td></tr>\n")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("<tr><td>1\u00a0234,50</td></tr>")) ||
                html.contains(QString::fromUtf8("<tr><td>1 234,50</td></tr>")))
        << html.toStdString();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    ASSERT_TRUE(lint.waitForFinished(30000));
    EXPECT_EQ(lint.exitCode(), 0);
    EXPECT_TRUE(lint.readAllStandardError().isEmpty());
}
