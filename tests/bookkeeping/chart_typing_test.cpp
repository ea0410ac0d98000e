// The chart windows typed into as a bookkeeper types: the cost-centre
// budgets typed into their grid and left by Return, Tab, a click or the
// window's closing, and a chart of accounts typed from scratch into the
// chart window of an empty company, saved through its menu and then passing
// the year opening's check of the main groups.

#include "bookkeeping/chart/KpTalArvio.h"
#include "bookkeeping/chart/Tilinavaus.h"
#include "bookkeeping/companies/balance_check.h"
#include "journal_window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;

namespace {

class ChartTyping : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        kx::core::IkkunaTiedosto = folder.file(u"kx4700.wnd"_s);
        open(u"KIRJA"_s);
    }
};

// Where the typing of a budget ends.
enum class Leave { Return, Tab, Click, Close };

struct BudgetCase {
    const char* name;
    int col, row;  // 3 the previous period, 4 the budget
    const char16_t* typed;
    Leave leave;
    const char16_t* stored;  // KpTilit row 3 afterwards: Ed_kausi|Talousarvio
    bool told = false;       // the number was refused with a message
};

const BudgetCase kBudgets[] = {
    {"a budget left by Return", 4, 2, u"1 234,50", Leave::Return, u"0|1234.5"},
    {"a budget left by Tab", 4, 2, u"75", Leave::Tab, u"0|75"},
    {"a previous period's amount left by a click on another row", 3, 2, u"-12,5", Leave::Click,
     u"-12.5|30"},
    {"a budget still being typed when the window is closed", 4, 2, u"99,99", Leave::Close,
     u"0|99.99"},
    // Letters the cell refused emptied the budget, stored as 0 without a
    // word: the cell now says the number is wrong and stores nothing.
    {"a text that is no number is refused and changes nothing", 4, 2, u"abc", Leave::Return,
     u"0|30", true},
};

class BudgetTyping : public ChartTyping, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTyping, EachTypedCellIsStoredWhenItsEditEnds) {
    const BudgetCase& c = GetParam();
    run(u"INSERT INTO Kustannuspaikat VALUES ('K1', 'Keskus');\n"
        "INSERT INTO Kustannuspaikat VALUES ('K2', 'Myymälä');\n"
        "INSERT INTO KpTilit VALUES (1, 'K1', '3000', 'Myynti', 10, 0, 0);\n"
        "INSERT INTO KpTilit VALUES (2, 'K2', '3000', 'Myynti', 20, 0, 0);\n"
        "INSERT INTO KpTilit VALUES (3, 'K2', '4000', 'Ostot', 30, 0, 0)"_s);
    auto w = std::make_unique<bk::KpTalArvio>();
    w->Form_Load();
    ASSERT_TRUE(kx::test::activate(*w));
    // The second cost centre, chosen from the list as a user chooses it.
    kx::test::click(w->Combo1);
    kx::test::press(Qt::Key_Down);
    kx::test::press(Qt::Key_Return);
    ASSERT_EQ(w->chosenCentre(), u"K2"_s);
    ASSERT_EQ(w->Grid1->lastDataRow(), 2);

    // The window says which sign the amounts take (a sales budget typed
    // below 0, as the journal holds sales, read as its opposite).
    EXPECT_TRUE(w->lblSign->isVisible());
    EXPECT_EQ(w->lblSign->text(), u"Tuotot merkitään positiivisina ja kulut negatiivisina "
                                  u"lukuina, esim. myynti 60000 ja ostot -20000."_s);
    kx::test::clickCell(*w->Grid1, c.col, c.row);
    kx::test::typeText(QString::fromUtf16(c.typed));
    switch (c.leave) {
        case Leave::Return:
            kx::test::press(Qt::Key_Return);
            break;
        case Leave::Tab:
            kx::test::press(Qt::Key_Tab);
            break;
        case Leave::Click:
            kx::test::clickCell(*w->Grid1, 4, 1);
            break;
        case Leave::Close:
            EXPECT_TRUE(w->close());
            break;
    }
    EXPECT_EQ(rows(u"SELECT Ed_kausi, Talousarvio FROM KpTilit WHERE ID = 3"_s),
              QStringList{QString::fromUtf16(c.stored)});
    // The other rows are as they were.
    EXPECT_EQ(rows(u"SELECT ID, Ed_kausi, Talousarvio FROM KpTilit WHERE ID < 3 ORDER BY ID"_s),
              (QStringList{u"1|0|10"_s, u"2|0|20"_s}));
    if (c.told) {
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().prompt.startsWith(u"Numerotieto '"_s))
            << prompts.last().prompt.toStdString();
    } else {
        EXPECT_TRUE(prompts.shown().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BudgetTyping, ::testing::ValuesIn(kBudgets),
                         [](const ::testing::TestParamInfo<BudgetCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace

namespace {

// A row of the chart typed into the first empty row: its number, Tab, its
// name; then, where given, the usage-code caption typed into column 5 and
// the first letter of a row kind chosen in column 7 (its drop-down).
struct ChartLine {
    const char16_t* number;
    const char16_t* name;
    const char16_t* usage = nullptr;
    const char16_t* kindKey = nullptr;
};

const ChartLine kTypedChart[] = {
    {u"19", u"Rahat"},
    {u"1910", u"Pankki"},
    {u"2", u"VASTATTAVAA", nullptr, u"P"},
    {u"2370", u"Tilikauden voitto", u"Tilikauden tulos"},
    {u"3", u"TULOSLASKELMA", nullptr, u"P"},
    {u"3000", u"Myynti"},
};

class ChartFromScratch : public ChartTyping {
  protected:
    void openChart() {
        w = std::make_unique<bk::Tilinavaus>();
        ASSERT_TRUE(w->Form_Load());
        w->resize(1000, 500);
        ASSERT_TRUE(kx::test::activate(*w));
    }
    void save() {
        prompts.answer(answer::Ok);  // "Muutokset tallennettu."
        w->MnuTallenna->trigger();
    }
    QStringList shownRows() const {
        QStringList out;
        for (int r = 1; r <= w->Spread1->lastDataRow(); ++r)
            out << w->Spread1->text(1, r) + u'|' + w->Spread1->text(2, r) + u'|' +
                       w->Spread1->text(7, r);
        return out;
    }
    std::unique_ptr<bk::Tilinavaus> w;
};

TEST_F(ChartFromScratch, AChartTypedIntoAnEmptyCompanyPassesTheYearsMainGroupCheck) {
    run(u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv]) "
        "VALUES ('Uusi Oy', #01/01/2026#, #12/31/2026#)"_s);
    ASSERT_EQ(rows(u"SELECT COUNT(*) FROM Tilit"_s), QStringList{u"0"_s});
    openChart();
    ASSERT_EQ(shownRows(), QStringList{u"1|VASTAAVAA|Pääryhmä"_s});
    int row = 2;
    for (const ChartLine& line : kTypedChart) {
        SCOPED_TRACE(QString::fromUtf16(line.number).toStdString());
        kx::test::clickCell(*w->Spread1, 1, row);
        kx::test::typeText(QString::fromUtf16(line.number) + u'\t' + QString::fromUtf16(line.name) +
                           u'\t');
        if (line.usage) {
            kx::test::clickCell(*w->Spread1, 5, row);
            kx::test::typeText(QString::fromUtf16(line.usage) + u'\t');
        }
        if (line.kindKey) {
            kx::test::clickCell(*w->Spread1, 7, row);
            kx::test::typeText(QString::fromUtf16(line.kindKey) + u'\t');
        }
        ++row;
    }
    const QStringList typed{u"1|VASTAAVAA|Pääryhmä"_s,
                            u"19|Rahat|Tiliryhmä ***"_s,
                            u"1910|Pankki|Tili"_s,
                            u"2|VASTATTAVAA|Pääryhmä"_s,
                            u"2370|Tilikauden voitto|Tili"_s,
                            u"3|TULOSLASKELMA|Pääryhmä"_s,
                            u"3000|Myynti|Tili"_s};
    ASSERT_EQ(shownRows(), typed);
    save();
    EXPECT_FALSE(w->Spread1->isChanged());
    EXPECT_EQ(rows(u"SELECT Tilinumero, Pääryhmä, [Tase/tulos], Käyttökoodi FROM Tilit ORDER BY "
                   "Tilinumero"_s),
              (QStringList{u"1|1|1|~"_s, u"1910|1|1|0"_s, u"2370|2|1|T"_s, u"3000|3|5|0"_s}));

    // The year's check counts three main groups and two balance marks.
    prompts.clear();
    const bk::BalanceFindings checked = bk::Saldotarkistus(db, false);
    EXPECT_TRUE(checked.completed);
    EXPECT_FALSE(checked.mainGroupsWrong);
    EXPECT_TRUE(promptTexts().filter(u"pääryhmat"_s).isEmpty())
        << promptTexts().join(u'\n').toStdString();

    // Opened again, the chart shows as it was typed and saves again as it is.
    prompts.clear();
    EXPECT_TRUE(w->close());
    openChart();
    EXPECT_EQ(shownRows(), typed);
    kx::test::keepPicture(*w, "Tilinavaus_typed.png", QSize(1000, 500));
    kx::test::clickCell(*w->Spread1, 2, 2);
    kx::test::typeText(u"Rahavarat\t"_s);
    save();
    EXPECT_FALSE(w->Spread1->isChanged());
    EXPECT_EQ(promptTexts(), QStringList{u"Muutokset tallennettu."_s});
    EXPECT_EQ(rows(u"SELECT [Tiliryhmä], [Tiliryhmän nimi] FROM [Tiliryhmä3]"_s),
              QStringList{u"19|Rahavarat"_s});
    EXPECT_FALSE(bk::Saldotarkistus(db, true).mainGroupsWrong);
}

}  // namespace
