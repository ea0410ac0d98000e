// Last period's monthly figures: the month columns of a period, the rows
// of the profit-and-loss accounts, the import from the previous period's
// database by year and month, the save of the changed cells, and the
// previous period's file named from the current file's name.

#include "bookkeeping/chart/month_figures.h"
#include "chart_fixture.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

QStringList headings(const bk::MonthLayout& layout) {
    QStringList out;
    for (const auto& c : layout.columns) out << c.heading();
    return out;
}

const char kChart[] = R"(
INSERT INTO [Pääryhmät] VALUES ('3', 'TULOSLASKELMA', '0');
INSERT INTO [Tiliryhmä2] VALUES ('30', 'Liikevaihto', '0');
INSERT INTO [Tiliryhmä2] VALUES ('3100', 'Samanniminen ryhmä', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Pääryhmä, Tiliryhmä2, ED_TAMMI, ED_HEINA) VALUES ('3000', 'Myynti', '5', '3', '30', -10, Null);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Pääryhmä, Tiliryhmä2) VALUES ('3010', Null, '5', '3', '30');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Pääryhmä, Tiliryhmä2) VALUES ('3200', 'Muut', '5', '3', '3100');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Pääryhmä) VALUES ('1910', 'Pankki', '1', '1')
)";

}  // namespace

TEST(MonthLayout, PeriodsGiveTheirMonthsAYearEarlier) {
    struct Case {
        QDate start, end;
        bool tooLong;
        QString first, ninth, last;
    };
    const Case cases[] = {
        {{2024, 1, 1}, {2024, 12, 31}, false, u"Tammi 2023"_s, u"Heinä 2023"_s, u"Joulu 2023"_s},
        {{2024, 7, 1}, {2025, 6, 30}, false, u"Heinä 2023"_s, u"Tammi 2024"_s, u"Kesä 2024"_s},
        {{2024, 3, 15}, {2025, 3, 14}, true, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const bk::MonthLayout layout = bk::monthLayout(c.start, c.end);
        EXPECT_EQ(layout.tooLong, c.tooLong);
        if (c.tooLong) {
            EXPECT_TRUE(layout.columns.isEmpty());
            continue;
        }
        const QStringList h = headings(layout);
        ASSERT_EQ(h.size(), 12);
        EXPECT_EQ(h[0], c.first);
        EXPECT_EQ(h[6], c.ninth);  // grid column 9
        EXPECT_EQ(h[11], c.last);
    }
    EXPECT_EQ(bk::monthField(6), u"ED_KESA"_s);
    EXPECT_EQ(bk::monthField(7), u"ED_HEINA"_s);
}

class MonthFigures : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        open(u"KIRJA"_s, u"DEMO2025.mdb"_s);
        run(QString::fromUtf8(kChart));
    }
};

TEST_F(MonthFigures, AccountsUnderTheirGroupsWithTheirMonths) {
    const bk::MonthLayout layout = bk::monthLayout({2025, 1, 1}, {2025, 12, 31});
    const bk::MonthRows rows = bk::loadMonthRows(db, layout);
    QStringList shown;
    for (const auto& r : rows)
        shown << r.number + u'|' + r.name + u'|' + (r.account ? u"A"_s : u"G"_s) + u'|' +
                     r.months[0] + u'|' + r.months[6];
    EXPECT_EQ(shown, (QStringList{u"3|TULOSLASKELMA|G||"_s, u"30|Liikevaihto|G||"_s,
                                  u"3000|Myynti|A|-10.00|"_s, u"3010|3010|A||"_s,
                                  u"3100|Samanniminen ryhmä|G||"_s, u"3200|Muut|A||"_s}));
}

// The previous period ran 18 months, 1.7.2023 to 31.12.2024: its July to
// December come twice, and only the months of the columns' year count.
TEST_F(MonthFigures, ImportSumsByYearAndMonthAndPlacesByAccount) {
    kx::platform::db::Database previous = make(u"KIRJA"_s, u"demo2024.MDB"_s, false);
    run(previous,
        uR"(INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (1, '3000', #07/15/2023#, -100);
INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (2, '3000', #07/15/2024#, -30);
INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (3, '3000', #07/20/2024#, -5.5);
INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (4, '3000', #01/10/2024#, -12);
INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (5, '3010', #12/31/2024#, 7);
INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (6, '1910', #12/31/2024#, 99))"_s);
    previous.close();
    const bk::MonthLayout layout = bk::monthLayout({2025, 1, 1}, {2025, 12, 31});
    bk::MonthRows rows = bk::loadMonthRows(db, layout);
    const bk::PreviousPeriodFile file = bk::previousPeriodFile(path);
    ASSERT_TRUE(file.ok()) << file.failure.toStdString();
    previous = kx::platform::db::Database::open(file.path, {.readOnly = true});
    EXPECT_TRUE(bk::importMonthFigures(previous, rows, layout));
    EXPECT_EQ(rows[2].months[0], u"-12.00"_s);  // January 2024 only
    EXPECT_EQ(rows[2].months[6], u"-35.50"_s);  // July 2024, not July 2023
    EXPECT_EQ(rows[3].months[11], u"7.00"_s);

    // A journal account that is in the grid only as a group's code cannot be
    // placed: the import says so and places the rest.
    previous.close();
    previous = make(u"KIRJA"_s, u"DEMO2024.mdb"_s, false);
    run(previous,
        u"INSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) VALUES (1, '3100', "
        "#03/01/2024#, 4);\nINSERT INTO Päiväkirja (Tosite, Tili, Päiväys, [Vienti mk]) "
        "VALUES (2, '3200', #03/01/2024#, 6)"_s);
    EXPECT_FALSE(bk::importMonthFigures(previous, rows, layout));
    EXPECT_EQ(rows[5].months[2], u"6.00"_s);
    EXPECT_EQ(rows[2].months[0], QString()) << "the import empties the month cells first";
}

TEST_F(MonthFigures, SaveWritesOnlyTheChangedCells) {
    const bk::MonthLayout layout = bk::monthLayout({2025, 1, 1}, {2025, 12, 31});
    bk::MonthRows rows = bk::loadMonthRows(db, layout);
    EXPECT_EQ(bk::saveMonthFigures(db, rows, layout), 0);
    rows[2].months[1] = u"1 234,50"_s;
    rows[3].months[0] = u"-8"_s;
    EXPECT_EQ(bk::saveMonthFigures(db, rows, layout), 2);
    EXPECT_EQ(this->rows(u"SELECT ED_TAMMI, ED_HELMI, ED_HEINA FROM Tilit WHERE Tilinumero IN "
                         "('3000', '3010') ORDER BY Tilinumero"_s),
              (QStringList{u"-10|1234.5|~"_s, u"-8|~|~"_s}));
}

TEST_F(MonthFigures, ThePreviousFileComesFromTheFileNameAlone) {
    // A folder whose name holds the year and a dot is left as it is.
    QDir(folder.path()).mkdir(u"arkisto2025.kopiot"_s);
    const QString sub = folder.path() + u"arkisto2025.kopiot/"_s;
    QFile::copy(path, sub + u"KOTI2025.mdb"_s);
    QFile::copy(path, sub + u"koti2024.MDB"_s);
    const bk::PreviousPeriodFile found = bk::previousPeriodFile(sub + u"KOTI2025.mdb"_s);
    EXPECT_EQ(found.path, sub + u"koti2024.MDB"_s);

    struct Case {
        QString file;
        QString failure;
    };
    const Case cases[] = {
        {u"AB2025.mdb"_s, u"Virhetilanne 2: "_s},
        {u"ABCD1989.mdb"_s, u"Virhetilanne 1: "_s},
        {u"ABCD2025.mdb"_s, u"Virhetilanne 3: "_s},
        {u"DEMO2025.mdb"_s, u"Edellisen tilikauden tietokantaa "_s},
    };
    for (const Case& c : cases) {
        const bk::PreviousPeriodFile f = bk::previousPeriodFile(folder.file(c.file));
        EXPECT_TRUE(f.failure.startsWith(c.failure)) << f.failure.toStdString();
        EXPECT_TRUE(f.path.isEmpty());
    }
}
