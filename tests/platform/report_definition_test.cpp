// Reading definitions: every problem of a file at once, named by file and
// line; formulas checked when the report is opened; fields checked against
// the catalogue before any query; and the files the program ships.

#include "db_test_support.h"
#include "platform/db/catalogue.h"
#include "report_test_support.h"

#include <QDirIterator>

using namespace kx::platform;
using namespace kx::platform::report;
using kx::test::errorOf;
using kx::test::TempFolder;

namespace {

// Small definition texts are written to a temporary folder, opened through the report library, and
// judged by error number and message. A definition passes three stages: reading its lines,
// checking its formulas when it is opened, and resolving its fields against a database when it is
// run. The fixture tests follow that order and then look at the objects of an opened report. The
// ReportFiles tests need no fixture: they cover the search for a definition by name, the choice of
// an export format, and a run of the shipped definitions against their template databases.
class ReportDefinition : public ::testing::Test {
  protected:
    // The language scope stands before the call because messages are compared word for word in
    // English. The result is the error number, 0 when nothing was thrown, and the text goes to
    // message. Repeated calls in one test write the same file name again.
    int openError(const QString& text, QString* message) {
        kx::test::TextLanguageScope english(TextLanguage::English);
        return errorOf(
            [&] { kx::test::openDefinition(folder_, QStringLiteral("LASKVK1.RPT"), text); },
            message);
    }
    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // found by another.
    TempFolder folder_;
};

TEST_F(ReportDefinition, EveryProblemOfAFileIsReportedAtOnceFromTheFirst) {
    // The numbers in the expected messages count the lines of this text from 1, so a line added or
    // removed here moves them. The unknown field {Laskut.Nimi} causes no problem of its own, as no
    // database is at hand while the file is read.
    const QString text = QStringLiteral(
        "kxreport 1\n"
        "# comment\n"
        "[report]\n"
        "title = Lasku\n"
        "page = A5 portrait\n"  // 5
        "[data]\n"
        "from = Laskut\n"
        "[formulas]\n"
        "Avoinna = {Laskut.Yht_mk}\n"
        "[detail]\n"  // 10
        "height = 4.5\n"
        "feild x=0 w=10 : {Laskut.Nimi}\n"
        "field x=abc : {Laskut.Nimi}\n"
        "[group-footer 2]\n"
        "[nonsense]\n");  // 15
    QString message;
    EXPECT_EQ(openError(text, &message), reporterr::BadDefinition);
    const QStringList lines = message.split(u'\n');
    // An ASSERT, not an EXPECT: the lines below index the list up to 4, and a shorter list must
    // stop the test first.
    ASSERT_EQ(lines.size(), 5) << message.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("LASKVK1.RPT:5: "))) << lines[0].toStdString();
    // Compared whole, while the messages around it are compared by their beginning, which fixes
    // the place but leaves the rest of the wording free.
    EXPECT_EQ(lines[1], QStringLiteral("LASKVK1.RPT:12: unknown object kind 'feild'"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("LASKVK1.RPT:13: ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("LASKVK1.RPT:15: unknown block [nonsense]")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("LASKVK1.RPT:14: group 2 is not defined")));
}

TEST_F(ReportDefinition, AFileOfAnotherKindIsRefusedByName) {
    QString message;
    EXPECT_EQ(openError(QString::fromLatin1("\xD0\xCF\x11\xE0 binary report"), &message),
              reporterr::BadDefinition);
    // A problem of the whole file has no line number: the name is followed by a colon and a blank,
    // not by ":5:" as for a single line.
    EXPECT_TRUE(
        message.startsWith(QStringLiteral("LASKVK1.RPT: the file is not a report definition")))
        << message.toStdString();
    // This file was never written to the folder. A missing definition gives the same error number
    // as an unreadable one.
    EXPECT_EQ(errorOf([&] { Report::open(folder_.file(QStringLiteral("PUUTTUU.RPT"))); }),
              reporterr::BadDefinition);
    // A byte-order mark and CR LF line ends are accepted.
    const QByteArray windows = "\xEF\xBB\xBFkxreport 1\r\n[report]\r\ntitle = X\r\n";
    // The bytes are written directly, not through openDefinition, so that the mark and the CR LF
    // pairs reach the file exactly as they stand above.
    kx::test::writeFileBytes(folder_.file(QStringLiteral("CRLF.RPT")), windows);
    EXPECT_EQ(errorOf([&] { Report::open(folder_.file(QStringLiteral("CRLF.RPT"))); }), 0);
}

// A group needs its key: an empty one is a problem of the file, found when
// it is read, not while the rows are grouped.
TEST_F(ReportDefinition, AGroupWithoutItsKeyIsAProblemOfTheFile) {
    QString message;
    EXPECT_EQ(openError(QStringLiteral("kxreport 1\n[group 1]\nby =\n"), &message),
              reporterr::BadDefinition);
    EXPECT_TRUE(message.startsWith(QStringLiteral("LASKVK1.RPT:3: the setting 'by' has no value")))
        << message.toStdString();
}

TEST_F(ReportDefinition, FormulasAreCheckedWhenTheReportIsOpened) {
    QString message;
    // A needs B and B needs A, so neither could be computed. This is found on opening, with no
    // database and no rows involved.
    EXPECT_EQ(
        openError(QStringLiteral("kxreport 1\n[formulas]\nA = {@B} + 1\nB = 2 * {@A}\n"), &message),
        reporterr::FormulaError);
    EXPECT_TRUE(message.contains(QStringLiteral("cycle"))) << message.toStdString();
    // The formula runs on over the indented lines and its parenthesis is never closed. The
    // expected number is that of a formula error, not of a bad definition.
    EXPECT_EQ(openError(QStringLiteral("kxreport 1\n[formulas]\nA = 1 +\n  (2 *\n  3\n"), &message),
              reporterr::FormulaError);
    // Formula names are case-sensitive: the report has {@A}, and {@a} is another, unknown name
    // with an error number of its own.
    EXPECT_EQ(
        openError(QStringLiteral("kxreport 1\n[formulas]\nA = 1\n[detail]\nfield x=0 : {@a}\n"),
                  &message),
        reporterr::UnknownFormula);
    EXPECT_EQ(
        message,
        QStringLiteral(
            "LASKVK1.RPT: field on line 5, line 1, column 1: the report has no formula {@a}"));
    // A sum over the rows depends on which rows the selection lets through, so the selection
    // itself cannot use one.
    EXPECT_EQ(
        openError(QStringLiteral("kxreport 1\n[data]\nfrom = T\nselection = Sum({T.A}) > 1\n"),
                  &message),
        reporterr::FormulaError);
    EXPECT_EQ(openError(QStringLiteral("kxreport 1\n[formulas]\nA = Nimi({T.A})\n"), &message),
              reporterr::FormulaError);
    // A problem inside a formula is placed by the formula's name instead of a file line. The
    // function's name appears in lower case although the definition writes Nimi.
    EXPECT_EQ(message,
              QStringLiteral("LASKVK1.RPT: {@A}, line 1, column 1: unknown function nimi"));
}

TEST_F(ReportDefinition, AnUnknownFieldIsNamedBeforeAnyQueryRuns) {
    db::Database db = db::Database::open(kx::test::makeDatabase(
        folder_, QStringLiteral("k.mdb"),
        {QStringLiteral("CREATE TABLE [Laskut] ([Laskunro] LONG, [Yht_mk] CURRENCY)")}));
    // Opening succeeds although Yht_mkk is no column of the table: the formula is well formed, and
    // the database is first given to run().
    Report report = kx::test::openDefinition(
        folder_, QStringLiteral("LASKVK1.RPT"),
        QStringLiteral("kxreport 1\n[data]\nfrom = Laskut\n[formulas]\nAvoinna = {Laskut.Yht_mk} - "
                       "{Laskut.Yht_mkk}\n"
                       "[detail]\nfield x=0 : {@Avoinna}\n"));
    kx::test::TextLanguageScope english(TextLanguage::English);
    // Created after the CREATE TABLE has been executed, so an empty log at the end speaks of run()
    // alone.
    kx::test::StatementLog log;
    QString message;
    EXPECT_EQ(errorOf([&] { run(report, kx::test::contextFor(db)); }, &message),
              reporterr::FormulaError);
    // {Laskut.Yht_mk} takes columns 1 to 15 and the minus with its blanks 16 to 18, which puts the
    // wrong field at column 19.
    EXPECT_EQ(message,
              QStringLiteral(
                  "LASKVK1.RPT: {@Avoinna}, line 1, column 19: unknown field {Laskut.Yht_mkk}"));
    EXPECT_TRUE(log.statements().isEmpty());
    // The report can still be used after the failed run. The names come in the braces a formula
    // would use, in the order of the table's columns.
    EXPECT_EQ(
        report.fieldNames(kx::test::contextFor(db)),
        (QStringList{QStringLiteral("{Laskut.Laskunro}"), QStringLiteral("{Laskut.Yht_mk}")}));
}

TEST_F(ReportDefinition, SectionsTextsAndPicturesFollowTheCanonicalNumbering) {
    Report r = kx::test::openDefinition(
        folder_, QStringLiteral("LOMAKE.RPT"),
        QStringLiteral(
            "kxreport 1\n[group 1]\nby = 1\n[detail]\ntext x=50 : toinen\ntext x=10 : ensimmäinen\n"
            "text x=0 translate=no : Sivu\n[report-header]\ntext x=0 : otsikko\n"
            "[subreport Alv]\n[detail]\ntext x=0 : alv\n[end subreport]\n[group-footer "
            "1]\nsubreport x=0 : Alv\n"));
    // Sections the text does not declare are counted too: it has fewer than seven blocks of its
    // own, yet the page header already holds number 2.
    EXPECT_EQ(r.sectionCount(), 7);
    QStringList texts;
    for (TextObject* t : r.textObjects()) texts << t->text();
    // The order is by section and then by x, not by the order in the file: the report header is
    // declared after the detail but comes first, and x=10 comes before x=50. "Sivu" is left out
    // because of translate=no, and "alv" because it belongs to the subreport.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("otsikko"), QStringLiteral("ensimmäinen"),
                                  QStringLiteral("toinen")}));
    // The list holds pointers to the report's own objects, so the new text is seen when the list
    // is fetched again on the next line.
    r.textObjects()[0]->setText(QStringLiteral("Heading"));
    EXPECT_EQ(r.textObjects()[0]->text(), QStringLiteral("Heading"));
    r.addPicture(2, QStringLiteral("logo.png"), 0, 0);  // the page header, undeclared until now
    // Numbers run from 1 to sectionCount(). With seven sections, 8 is the first one refused.
    EXPECT_EQ(errorOf([&] { r.addPicture(8, QStringLiteral("logo.png"), 0, 0); }),
              errc::InvalidProcedureCall);
    EXPECT_EQ(r.subreportNames(), QStringList{QStringLiteral("Alv")});
    // The subreport keeps its own list of text objects, which is where its one text is found.
    EXPECT_EQ(r.subreport(QStringLiteral("Alv")).textObjects().size(), 1u);
    EXPECT_EQ(errorOf([&] { r.subreport(QStringLiteral("Muu")); }), reporterr::BadDefinition);
}

TEST(ReportFiles, FindDefinitionIgnoresCaseAndFallsBack) {
    TempFolder root;
    QDir(root.path()).mkpath(QStringLiteral("Vesi"));
    QDir(root.path()).mkpath(QStringLiteral("Myynti"));
    kx::test::writeFileBytes(root.file(QStringLiteral("Myynti/LASKVK1.RPT")), "kxreport 1\n");
    kx::test::writeFileBytes(root.file(QStringLiteral("Myynti/Lluett.rpt")), "kxreport 1\n");
    kx::test::writeFileBytes(root.file(QStringLiteral("Vesi/Arviomuutos.rpt")), "kxreport 1\n");
    kx::test::writeFileBytes(root.file(QStringLiteral("Vesi/LLUETT.RPT")),
                             "");  // empty counts as missing
    // The order of the folders is the order of the search: Vesi is tried first and Myynti is the
    // fallback.
    const QStringList folders = {root.file(QStringLiteral("Vesi")),
                                 root.file(QStringLiteral("Myynti"))};
    // The name is matched without regard to case, but the path returned has the spelling of the
    // file on disk.
    EXPECT_EQ(findDefinition(QStringLiteral("ARVIOMUUTOS.RPT"), folders),
              root.file(QStringLiteral("Vesi/Arviomuutos.rpt")));
    EXPECT_EQ(findDefinition(QStringLiteral("laskvk1.rpt"), folders),
              root.file(QStringLiteral("Myynti/LASKVK1.RPT")));
    // Vesi holds this name as an empty file, so the search goes on and ends at Lluett.rpt in
    // Myynti.
    EXPECT_EQ(findDefinition(QStringLiteral("LLUETT.RPT"), folders),
              root.file(QStringLiteral("Myynti/Lluett.rpt")));
    EXPECT_EQ(findDefinition(QStringLiteral("PUUTTUU.RPT"), folders), std::nullopt);
    // A full path is taken as it is. The empty file is not replaced by the one of the same name in
    // Myynti, and the next check shows that a full path needs no folders at all.
    EXPECT_EQ(findDefinition(root.file(QStringLiteral("Vesi/LLUETT.RPT")), folders), std::nullopt);
    EXPECT_EQ(findDefinition(root.file(QStringLiteral("Myynti/LASKVK1.RPT")), {}),
              root.file(QStringLiteral("Myynti/LASKVK1.RPT")));
}

TEST(ReportFiles, ExportFormatByCodeAndName) {
    // The code decides, except that a name ending in .htm or .html, in either case, makes the
    // export HTML. Thus 31 with a.htm gives Html, while 31 with a.txt stays Pdf. The last check
    // shows the name deciding for a code not used elsewhere here.
    EXPECT_EQ(exportFormatFor(31, QStringLiteral("a.pdf")), ExportFormat::Pdf);
    EXPECT_EQ(exportFormatFor(0, QStringLiteral("a.HTML")), ExportFormat::Html);
    EXPECT_EQ(exportFormatFor(31, QStringLiteral("a.htm")), ExportFormat::Html);
    EXPECT_EQ(exportFormatFor(31, QStringLiteral("a.txt")), ExportFormat::Pdf);
    EXPECT_EQ(exportFormatFor(21, QStringLiteral("a.xlsx")), ExportFormat::Spreadsheet);
    EXPECT_EQ(exportFormatFor(6, QStringLiteral("a.txt")), ExportFormat::TabText);
    EXPECT_EQ(exportFormatFor(99, QStringLiteral("a.htm")), ExportFormat::Html);
}

// Every definition the program ships opens and resolves against the schema
// of its kind's template database.
TEST(ReportFiles, EveryShippedDefinitionOpensAndResolves) {
    // From the folder of a report kind to the base name of its template database. A new folder of
    // reports needs an entry here, or the assertion in the loop stops the test.
    const QMap<QString, QString> kinds = {
        {"Kirjanpito", "KIRJA"}, {"Myynti", "LASKU"},      {"Ostot", "OSTOT"},
        {"Palkat", "PALKA"},     {"Bookkeeping", "BOOKK"}, {"Invoicing", "INVOI"},
        {"Sopimus", "SOPIM"},    {"Jasen", "JASEN"},       {"Vesi", "VESIL"},
        {"Vuokra", "VUOKR"},     {"Kaukolampo", "KAUKO"}};
    const QString folder = kx::test::dataPath(QStringLiteral("reports"));
    // Without the folder the iterator would find nothing, and the test would pass without opening
    // a single report.
    ASSERT_TRUE(QDir(folder).exists()) << folder.toStdString();
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        // The inner QFileInfo gives the directory of the file and the outer one the last part of
        // it: reports/Myynti/X.rpt gives Myynti, and so LASKU. A folder not in the map gives an
        // empty string.
        const QString kind = kinds.value(QFileInfo(QFileInfo(file).path()).fileName());
        ASSERT_FALSE(kind.isEmpty()) << "a report outside the kinds' folders";
        db::Database db = db::Database::open(
            kx::test::dataPath(QStringLiteral("templates/%1.mdb").arg(kind)), {false, true});
        Report r = Report::open(file);
        // Opening has checked the formulas. Running against the template database also resolves
        // tables and fields, and a failure here lets the loop go on to the next file.
        EXPECT_NO_THROW(run(r, kx::test::contextFor(db)));
    }
}

}  // namespace
