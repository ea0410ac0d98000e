/*
 * Builds a small tree of company databases in a temporary folder and checks how their entries are
 * counted per month, summed and shown. The preset tests need no files; the others take a date
 * range through HaeKayttoTilastot to one row per database, and from there to programRows, sumCells
 * or the grids of frmTilastot. The window is given no folder: it works from the global TyoKansio,
 * which must be set first. Its today function must likewise be replaced before Form_Load, which
 * fills the date fields from it.
 */
#include "admin/statistics/frmTilastot.h"
#include "admin/statistics/usage_statistics.h"
#include "admin_fixture.h"
#include "platform/grid/spread_grid.h"

#include <QDir>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kx::admin::statistics;
using kx::test::TempFolder;

namespace {

// The dates go into the SQL as quoted ISO text without a time of day.
QString d(int y, int m, int day) { return QDate(y, m, day).toString(Qt::ISODate); }

class UsageStatistics : public kx::test::AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        // The kinds' folders under one root, named in the letter case an
        // installation may have.
        for (const char* f : {"MYYNTI", "kirjanpito", "Palkat", "Ostot", "exe"})
            QDir().mkpath(root.path() + QString::fromLatin1(f));
        // Two of the dates are the first and last day of the range the tests use, and two lie one
        // day outside it. An off-by-one at either end would therefore change the total of 3.
        makeDatabase(
            root.path() + QStringLiteral("MYYNTI/LASKU001.mdb"),
            QStringLiteral("CREATE TABLE Yhtio (Nimi TEXT(100));\n"
                           "INSERT INTO Yhtio VALUES ('Myynti Oy');\n"
                           "CREATE TABLE Laskut (Id LONG, Paivays DATETIME);\n"
                           "INSERT INTO Laskut VALUES (1, '%1');\n"
                           "INSERT INTO Laskut VALUES (2, '%2');\n"
                           "INSERT INTO Laskut VALUES (3, '%3');\n"
                           "INSERT INTO Laskut VALUES (4, '%4');\n"
                           "INSERT INTO Laskut VALUES (5, '%5');\n")
                .arg(d(2023, 6, 1), d(2023, 6, 30), d(2024, 5, 31), d(2024, 6, 1), d(2023, 5, 31)));
        // A readable company with a name but no invoices. It must still get a row, which the
        // window then hides. The lower-case file name shows that names are listed in upper case.
        makeDatabase(root.path() + QStringLiteral("MYYNTI/lasku002.mdb"),
                     QStringLiteral("CREATE TABLE Yhtio (Nimi TEXT(100));\n"
                                    "INSERT INTO Yhtio VALUES ('Hiljainen Oy');\n"
                                    "CREATE TABLE Laskut (Id LONG, Paivays DATETIME);\n"));
        // Entries 1 and 2 share voucher 1 and the month, and both are counted, so July 2023 gives
        // 2: the count is of entries, not of vouchers. Entry 3 has the same date but voucher -1,
        // and would make it 3 if it were let in.
        makeDatabase(root.path() + QStringLiteral("kirjanpito/KP2023.mdb"),
                     QStringLiteral("CREATE TABLE [Määrittelyt] ([Yhtiön nimi] TEXT(100));\n"
                                    "INSERT INTO [Määrittelyt] VALUES ('Kirja Oy');\n"
                                    "CREATE TABLE [Päiväkirja] ([Vienti nro] LONG, Tosite LONG, "
                                    "[Päiväys] DATETIME);\n"
                                    "INSERT INTO [Päiväkirja] VALUES (1, 1, '%1');\n"
                                    "INSERT INTO [Päiväkirja] VALUES (2, 1, '%1');\n"
                                    "INSERT INTO [Päiväkirja] VALUES (3, -1, '%1');\n"
                                    "INSERT INTO [Päiväkirja] VALUES (4, 2, '%2');\n")
                         .arg(d(2023, 7, 15), d(2024, 1, 10)));
        makeDatabase(root.path() + QStringLiteral("Palkat/PALKA001.mdb"),
                     QStringLiteral("CREATE TABLE Yhtio (Nimi TEXT(100));\n"
                                    "INSERT INTO Yhtio VALUES ('Palkka Oy');\n"
                                    "CREATE TABLE Palkat (PalkkaId LONG, MaksuPv DATETIME);\n"
                                    "INSERT INTO Palkat VALUES (1, '%1');\n")
                         .arg(d(2023, 12, 31)));
        // A purchase-ledger file that is no database at all.
        kx::test::writeFileBytes(root.path() + QStringLiteral("Ostot/OSTOT001.mdb"), "rikki");
        // The working folder of the running program lies beside them.
        kx::core::TyoKansio = root.path() + QStringLiteral("MYYNTI/");
    }
    // The folder path ends in a slash, as the joins in SetUp rely on; the query is given the root
    // without it.
    QString base() const { return root.path().chopped(1); }
    TempFolder root;
};

// The pointer leads into the caller's vector, so it is valid only while that vector lives
// unchanged. The comparison is case-sensitive, so callers pass the upper-case name. A missing file
// gives null, which is why each caller asserts before using the row.
const CompanyRow* rowOf(const std::vector<CompanyRow>& rows, const QString& file) {
    for (const CompanyRow& r : rows)
        if (r.fileName == file) return &r;
    return nullptr;
}

}  // namespace

TEST(StatisticsRanges, ThePresetsOfAGivenDay) {
    struct Case {
        QDate today;
        Preset preset;
        QDate from, to;
    };
    // Every preset ends on the last day of a month or year already complete, never in the month of
    // the given day. With 15.6.2024, three months back from the end of May start on 1.3.2024. In
    // January the twelve months and the previous year coincide, and the March case checks that a
    // leap year's February ends on the 29th.
    const Case cases[] = {
        {QDate(2024, 6, 15), Preset::Last12Months, QDate(2023, 6, 1), QDate(2024, 5, 31)},
        {QDate(2024, 6, 15), Preset::PreviousYear, QDate(2023, 1, 1), QDate(2023, 12, 31)},
        // The three months used to end with the fifth month before this one
        // (1.11.2023 to 31.1.2024 in June); they are the three before it.
        {QDate(2024, 6, 15), Preset::Last3Months, QDate(2024, 3, 1), QDate(2024, 5, 31)},
        {QDate(2025, 1, 10), Preset::Last12Months, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {QDate(2025, 1, 10), Preset::PreviousYear, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {QDate(2025, 1, 10), Preset::Last3Months, QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {QDate(2024, 3, 20), Preset::Last12Months, QDate(2023, 3, 1), QDate(2024, 2, 29)},
    };
    // The day and preset number are added to the failure text because all cases share this one
    // line.
    for (const Case& c : cases)
        EXPECT_EQ(presetRange(c.preset, c.today), (DateRange{c.from, c.to}))
            << c.today.toString(Qt::ISODate).toStdString() << " " << int(c.preset);
}

TEST_F(UsageStatistics, CountsByMonthInEveryKindFolder) {
    const std::vector<CompanyRow> rows =
        HaeKayttoTilastot(base(), {QDate(2023, 6, 1), QDate(2024, 5, 31)});
    // Folders found in any letter case, kinds in the order of their folders,
    // file names in upper case.
    QStringList files;
    // The exe folder adds no row, and the unreadable OSTOT001 is listed like the others.
    for (const CompanyRow& r : rows) files << r.fileName;
    EXPECT_EQ(files, (QStringList{"KP2023.MDB", "LASKU001.MDB", "LASKU002.MDB", "OSTOT001.MDB",
                                  "PALKA001.MDB"}));
    const CompanyRow* sales = rowOf(rows, QStringLiteral("LASKU001.MDB"));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->company, QStringLiteral("Myynti Oy"));
    EXPECT_EQ(sales->title, QStringLiteral("Laskutus ja myyntireskontra"));
    // 1.6.2023, 30.6.2023 and 31.5.2024 in the range; 31.5.2023 and 1.6.2024 not.
    EXPECT_EQ(sales->counts, (std::map<int, qint64>{{202306, 2}, {202405, 1}}));
    EXPECT_EQ(sales->total(), 3);
    const CompanyRow* books = rowOf(rows, QStringLiteral("KP2023.MDB"));
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->company, QStringLiteral("Kirja Oy"));
    // The opening entry (voucher -1) is not counted.
    EXPECT_EQ(books->counts, (std::map<int, qint64>{{202307, 2}, {202401, 1}}));
    const CompanyRow* pays = rowOf(rows, QStringLiteral("PALKA001.MDB"));
    ASSERT_NE(pays, nullptr);
    EXPECT_EQ(pays->total(), 1);

    // A database that cannot be read is marked, never filled with another's figures.
    const CompanyRow* broken = rowOf(rows, QStringLiteral("OSTOT001.MDB"));
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->unreadable);
    EXPECT_TRUE(broken->counts.empty());

    const std::vector<ProgramRow> programs =
        programRows(rows, SumLevel::Month, {QDate(2023, 6, 1), QDate(2024, 5, 31)});
    // Five databases give four programs, because the two LASKU files fall into one row: 3 + 0 = 3.
    // The assertion also guards the indexing below.
    ASSERT_EQ(programs.size(), 4u);
    EXPECT_EQ(programs[1].title, QStringLiteral("Laskutus ja myyntireskontra"));
    EXPECT_EQ(programs[1].total, 3);
    // The cells run from January whatever month the range starts in. June is therefore index 5,
    // though it is the first month of this range.
    EXPECT_EQ(programs[1].cells[5], 2);  // "Kesä"
}

TEST_F(UsageStatistics, SumsByQuarterAndYear) {
    const DateRange range{QDate(2023, 6, 1), QDate(2024, 5, 31)};
    const std::vector<CompanyRow> rows = HaeKayttoTilastot(base(), range);
    const CompanyRow* sales = rowOf(rows, QStringLiteral("LASKU001.MDB"));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sumColumnHeaders(SumLevel::Quarter, range).size(), 4);
    // Quarters follow the calendar and are added across years: the 2 of June 2023 and the 1 of May
    // 2024 both fall in the second quarter, giving 3.
    EXPECT_EQ(sumCells(*sales, SumLevel::Quarter, range), (std::vector<qint64>{0, 3, 0, 0}));
    EXPECT_EQ(sumColumnHeaders(SumLevel::Year, range), (QStringList{"2023", "2024"}));
    // The same three invoices split by year: two in 2023 and one in 2024.
    EXPECT_EQ(sumCells(*sales, SumLevel::Year, range), (std::vector<qint64>{2, 1}));
}

TEST_F(UsageStatistics, TheWindowHidesEmptyRowsUntilShowAll) {
    frmTilastot window;
    window.today = [] { return QDate(2024, 6, 15); };
    window.Form_Load();
    EXPECT_EQ(window.txtDateFrom->text(), QStringLiteral("01.06.2023"));
    EXPECT_EQ(window.txtDateTo->text(), QStringLiteral("31.05.2024"));
    window.HaeKayttoTilastot();
    kx::platform::grid::SpreadGrid* g = window.vaSpread1;
    // The row count includes hidden rows, so all five databases are present before anything is
    // shown again.
    ASSERT_EQ(g->rowCount(), 5);
    // Grid rows are numbered from 1, so 0 can stand for not found; the assertion after the loop
    // relies on that.
    int silent = 0;
    for (int r = 1; r <= g->rowCount(); ++r) {
        if (g->text(3, r) == QStringLiteral("LASKU002.MDB")) {
            silent = r;
            EXPECT_FALSE(g->isRowVisible(r));
        }
        if (g->text(3, r) == QStringLiteral("OSTOT001.MDB")) {
            // This row has no counts either, but it stays visible, so that a database that could
            // not be read is not mistaken for an unused one.
            EXPECT_TRUE(g->isRowVisible(r));
            EXPECT_EQ(g->text(2, r), QString::fromUtf16(kUnreadableDatabase));
        }
    }
    ASSERT_GT(silent, 0);
    window.cmdNaytaKaikki_Click();
    EXPECT_TRUE(g->isRowVisible(silent));
    // Column 16 follows three leading columns and twelve months. A total of zero is left blank
    // here, while the per-program grid below writes it as 0.
    EXPECT_EQ(g->text(16, silent), QString());  // "Yhteensä" empty
    // The per-program grid: the invoicing kind's total, a kind of zeros.
    ASSERT_EQ(window.vaSpread2->rowCount(), 4);
    EXPECT_EQ(window.vaSpread2->text(16, 2), QStringLiteral("3"));
    // Row 3 is the purchase ledger, whose only file is the unreadable one.
    EXPECT_EQ(window.vaSpread2->text(16, 3), QStringLiteral("0"));

    window.Option2_Click(2);
    EXPECT_EQ(window.txtDateFrom->text(), QStringLiteral("01.03.2024"));
    window.Option1_Click(1);
    // Three leading columns, four quarters and the total. The columns change with the click
    // itself, without a new query.
    EXPECT_EQ(window.vaSpread1->columnCount(), 3 + 4 + 1);

    // In remote-service mode the query leaves the grids as they are.
    kx::core::EtaPalvelu = true;
    window.txtDateFrom->setText(QStringLiteral("01.01.2000"));
    window.HaeKayttoTilastot();
    EXPECT_EQ(window.vaSpread1->rowCount(), 5);
}

namespace {

// In a working folder outside the program folders (the README's MYYNTI_demo
// under the home) the statistics listed nothing without a word; now the
// message names every place that was looked in.
TEST_F(UsageStatistics, AnEmptyListNamesTheFoldersLookedIn) {
    kx::test::TempFolder elsewhere;
    QDir(elsewhere.path()).mkpath(QStringLiteral("MYYNTI_demo"));
    // Replaces the folder set in SetUp, so the five databases made there are out of reach and the
    // list is empty.
    kx::core::TyoKansio = elsewhere.path() + QStringLiteral("MYYNTI_demo/");
    frmTilastot window;
    window.today = [] { return QDate(2024, 6, 15); };
    window.Form_Load();
    window.show();
    // Drops whatever was shown while the window opened, so the count of one below belongs to the
    // click alone.
    prompts().clear();
    // Sends a real click to the button, so its connection to the query is tested too, unlike the
    // direct call in the window test above.
    QTest::mouseClick(window.cmdHae, Qt::LeftButton);
    EXPECT_EQ(window.vaSpread1->rowCount(), 0);
    ASSERT_EQ(prompts().shown().size(), 1u);
    // The expected base is the parent of the working folder. Its final slash is cut because each
    // place below begins with one.
    QString base = elsewhere.path();
    base.chop(1);
    const QString told = prompts().last().prompt;
    EXPECT_TRUE(told.startsWith(
        QStringLiteral("Yhtiöitä ei löytynyt. Tietokantoja haettiin näistä kansioista:\r\n\r\n")))
        << told.toStdString();
    // None of these folders exists under the base, which holds only MYYNTI_demo; the message must
    // name them all the same, each with its file pattern.
    for (const char* place : {"/Palkat/PALKA*.mdb", "/Myynti/LASKU*.mdb", "/Kirjanpito/KP*.mdb",
                              "/Ostot/OSTOT*.mdb", "/Sopimuslaskutus/SOPIM*.mdb"})
        EXPECT_TRUE(told.contains(base + QString::fromLatin1(place))) << place;
}

}  // namespace
