// What every shipped report prints on the demo companies stays as it was:
// each definition under data/reports is run on the first demo company (or,
// for a kind without one, the kind's empty template database) it runs on,
// and its tab-text output and the texts and boxes it paints on its pages are
// compared with the expected file kept in tests/fixtures/report_output.
//
// The expected files are written by running this test with
//     KX_WRITE_REPORT_EXPECTED=1
// which (re)writes the file of every report it runs instead of comparing;
// look at the difference in git before committing it. Use it only when a
// report is new or meant to print differently, never to make a failing
// comparison pass.

#include "common/test_support.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/schema_script.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "report_page_recorder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>

using kx::platform::db::Database;
namespace report = kx::platform::report;

namespace {

const char kWriteVariable[] = "KX_WRITE_REPORT_EXPECTED";

// A demo company whose script counts its dates from the day it is built
// (Date()) would print other dates every day; the reports run on a copy built
// from the same script as of the day the expected files were written.
const char kDemoDay[] = "#2026-12-17#";

QString asOfDemoDay(const QString& path, kx::test::TempFolder& temp) {
    const QFileInfo built(path);
    const QString script =
        QStringLiteral(KX_SOURCE_DATA_DIR "/demo/") + built.completeBaseName() + ".sql";
    if (built.dir().dirName() != QStringLiteral("demo") || !QFile::exists(script)) return path;
    QString text = QString::fromUtf8(kx::test::readFileBytes(script));
    if (!text.contains(QStringLiteral("Date()"))) return path;
    text.replace(QStringLiteral("Date()"), QString::fromLatin1(kDemoDay));
    text.replace(QStringLiteral("-- include ../"), QStringLiteral("-- include " KX_SOURCE_DATA_DIR "/"));
    const QString copyScript = temp.file(built.completeBaseName() + ".sql");
    kx::test::writeFileBytes(copyScript, text.toUtf8());
    const QString copy = temp.file(built.fileName());
    QFile::remove(copy);
    kx::platform::db::buildDatabaseFromScript(copyScript, copy);
    return copy;
}

// The kind whose demo company a report folder's definitions are run on first.
QString preferredKind(const QString& folder) {
    static const QHash<QString, QString> kinds{
        {"myynti", "LASKU"}, {"ostot", "OSTOT"}, {"vesi", "VESIL"},  {"jasen", "JASEN"},
        {"vuokra", "VUOKR"}, {"kauko", "KAUKO"}, {"palkat", "PALKA"}};
    return kinds.value(folder.toLower());
}

// "Folder/FILE.RPT" of every shipped definition, in name order.
std::vector<std::string> shippedReports() {
    const QString root = QStringLiteral(KX_SOURCE_DATA_DIR "/reports");
    QStringList names;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u".rpt", Qt::CaseInsensitive)) names << QDir(root).relativeFilePath(path);
    }
    names.sort();
    std::vector<std::string> out;
    for (const QString& n : names) out.push_back(n.toStdString());
    return out;
}

// The databases a report may run on, the preferred kind's demo company first,
// then the other demo companies, then the empty templates the same way.
QStringList companiesFor(const QString& folder) {
    const QString kind = preferredKind(folder);
    QStringList out;
    for (const char* sub : {"demo", "templates"}) {
        const QDir dir(kx::test::dataPath(QString::fromLatin1(sub)));
        QStringList files =
            dir.entryList({"*" + kx::platform::db::databaseExtension()}, QDir::Files, QDir::Name);
        std::stable_partition(files.begin(), files.end(), [&](const QString& f) {
            return !kind.isEmpty() && f.startsWith(kind, Qt::CaseInsensitive);
        });
        for (const QString& f : files) out << dir.filePath(f);
    }
    return out;
}

QString number(double v) { return QString::number(v, 'f', 2); }

// The band rows as the tab-text file holds them, read back from Windows-1252
// with CR LF as the line end, then every page's painted texts and boxes.
QString outputOf(const report::Document& doc, const QString& tabFile) {
    report::writeTabText(doc, tabFile);
    const QByteArray bytes = kx::test::readFileBytes(tabFile);
    QString out = QStringLiteral("[tab-text]\n");
    QStringDecoder decode("windows-1252");
    QString text = decode(bytes);
    // A row ends with CR LF; a lone LF or CR would be a fault of the writer.
    out += text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
               .replace(u'\r', QStringLiteral("<CR>"));
    out += QStringLiteral("[pages] %1\n").arg(doc.pageCount());
    for (int page = 0; page < doc.pageCount(); ++page) {
        kx::test::TextRecorder recorder;
        {
            QPainter painter(&recorder);
            doc.paintPage(page, painter);
        }
        out += QStringLiteral("page %1\n").arg(page + 1);
        for (const kx::test::PaintedText& t : recorder.texts)
            out += QStringLiteral("text %1 %2 %3\n").arg(number(t.x), number(t.y), t.text);
        for (const QRectF& r : recorder.rects)
            out += QStringLiteral("box %1 %2 %3 %4\n")
                       .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()));
    }
    return out;
}

class ShippedReportOutput : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ShippedReportOutput, PrintsAsItsExpectedFileSays) {
    const QString relative = QString::fromStdString(GetParam());
    const QString folder = relative.section(u'/', 0, 0);
    const QString definition = QStringLiteral(KX_SOURCE_DATA_DIR "/reports/") + relative;
    kx::test::TempFolder temp;

    QString company, output, failures;
    for (const QString& path : companiesFor(folder)) {
        try {
            report::Report r = report::Report::open(definition);
            report::RunContext context;
            context.db = Database::open(asOfDemoDay(path, temp), {.readOnly = true});
            context.locale = QLocale(QLocale::Finnish, QLocale::Finland);
            context.printDate = QDate(2024, 12, 31);
            const auto doc = report::run(r, context);
            output = outputOf(*doc, temp.file("out.txt"));
            company = QFileInfo(path).completeBaseName();
            break;
        } catch (const kx::platform::Error& e) {
            failures += QFileInfo(path).completeBaseName() + ": " + e.text() + "\n";
        }
    }
    ASSERT_FALSE(company.isEmpty())
        << relative.toStdString() << " runs on no demo company or template:\n"
        << failures.toStdString();
    const QString actual = QStringLiteral("company: %1\n").arg(company) + output;

    const QString expectedPath =
        kx::test::fixturePath(QStringLiteral("report_output/") + relative + ".txt");
    if (qEnvironmentVariableIntValue(kWriteVariable) == 1) {
        QDir().mkpath(QFileInfo(expectedPath).path());
        kx::test::writeFileBytes(expectedPath, actual.toUtf8());
        GTEST_SKIP() << "wrote " << expectedPath.toStdString();
    }
    ASSERT_TRUE(QFile::exists(expectedPath))
        << "No expected output for the report " << relative.toStdString() << " (looked for "
        << expectedPath.toStdString() << "). If the report is new, write it by running this test "
        << "once with " << kWriteVariable << "=1, check the file by eye and commit it.";
    const QString expected = QString::fromUtf8(kx::test::readFileBytes(expectedPath));
    EXPECT_EQ(actual, expected) << relative.toStdString() << " prints otherwise than "
                                << expectedPath.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedReportOutput, ::testing::ValuesIn(shippedReports()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (const char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
