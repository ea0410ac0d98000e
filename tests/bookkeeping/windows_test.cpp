// The chart-of-accounts windows as the user reaches them: opened by their
// menu commands in both editions, the save question and its Cancel, the
// row commands and grid events, the cost-centre list by whole codes, and
// the VAT rate change's refusals. Under xvfb-run with KX_SCREENSHOT_DIR set
// each window is also saved as an image there.

#include "bookkeeping/chart/AlvMuutos.h"
#include "bookkeeping/chart/KpTalArvio.h"
#include "bookkeeping/chart/Tilinavaus.h"
#include "bookkeeping/chart/Tilinavaus_kk.h"
#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/openers.h"
#include "chart_fixture.h"
#include "common/grid_typing.h"
#include "common/typing.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/grid/spread_grid.h"
#include "shell/shell_hooks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace answer = kx::platform::ui::answer;

namespace {

// The figures here are picked so that the tests can tell right from wrong results: 1910 has a
// Debet of 5, so it counts as an account with postings, 3000 is the one account with a VAT rate,
// and 4000 has 12 in ED_TAMMI. The two cost centres share their first eight characters and differ
// only in the last two, "1A" against "1B".
const char kChart[] = R"(
INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv]) VALUES ('Testi Oy', #01/01/2025#, #12/31/2025#);
INSERT INTO [Pääryhmät] VALUES ('1', 'VASTAAVAA', '0');
INSERT INTO [Pääryhmät] VALUES ('2', 'VASTATTAVAA', '0');
INSERT INTO [Pääryhmät] VALUES ('3', 'TULOSLASKELMA', '0');
INSERT INTO [Tiliryhmä2] VALUES ('19', 'Rahat', '0');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Pääryhmä, Tiliryhmä2) VALUES ('1910', 'Pankki', '1', 100, 5, 0, '1', '19');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Pääryhmä) VALUES ('2000', 'Oma pääoma', '1', -100, 0, 0, '2');
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Pääryhmä, AlvPros) VALUES ('3000', 'Myynti 24 %', '5', 0, 0, 0, '3', 24);
INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, Kredit, Pääryhmä, ED_TAMMI) VALUES ('4000', 'Ostot', '5', 0, 0, 0, '3', 12);
INSERT INTO Kustannuspaikat VALUES ('PROJEKTI1A', 'Ensimmäinen');
INSERT INTO Kustannuspaikat VALUES ('PROJEKTI1B', 'Toinen');
INSERT INTO KpTilit VALUES (1, 'PROJEKTI1A', '3000', 'Myynti', 10, 0, 0);
INSERT INTO KpTilit VALUES (2, 'PROJEKTI1B', '3000', 'Myynti', 20, 0, 0);
INSERT INTO KpTilit VALUES (3, 'PROJEKTI1B', '4000', 'Ostot', 30, 0, 0)
)";

// Commands run through the real dispatcher. SetUp empties the opener registry, registers the
// bookkeeping openers and installs the dispatcher, in that order and after the base fixture is
// ready, so a test does not depend on openers left by an earlier one.
class Windows : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        kx::dispatch::resetOpeners();
        bk::registerBookkeepingOpeners();
        kx::dispatch::installDispatcher();
    }
    // A window opened by a command is still there if an assertion ends the test before its close,
    // so it is deleted here. Only windows with WA_DeleteOnClose are taken. One declared in a test
    // body lives on the stack, and the last VAT test calls TearDown while such a window exists, so
    // deleting it here would destroy it twice.
    void TearDown() override {
        // The windows are collected first and held by QPointer: if deleting one also destroys
        // another, its pointer turns null and the later delete does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<bk::Tilinavaus*>(w) || qobject_cast<bk::Tilinavaus_kk*>(w) ||
                qobject_cast<bk::AlvMuutos*>(w))
                if (w->testAttribute(Qt::WA_DeleteOnClose)) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        kx::dispatch::resetOpeners();
        ChartCompany::TearDown();
    }
    void finnish() {
        open(u"KIRJA"_s);
        run(QString::fromUtf8(kChart));
    }
    // Stands in for a menu choice: the caption and the FUNCTION= text are packed as the shell's
    // arguments and handed to the dispatcher, which finds the opener.
    void command(const QString& caption, const QString& text) {
        kx::shell::CommandArguments a;
        a.otsikko = caption;
        a.commandText = text;
        kx::dispatch::SuoritaToiminto(a);
    }
    // Returns the first visible top-level window of type W, or null. Visibility matters: close()
    // on a window with WA_DeleteOnClose only schedules its deletion, so the object may still be
    // listed although the user no longer sees it.
    template <class W>
    W* shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<W*>(w); x && x->isVisible()) return x;
        return nullptr;
    }
};

}  // namespace

TEST_F(Windows, TheChartCommandOpensTheChartInBothEditions) {
    finnish();
    command(u"Tilinavaus ja tilimuutokset"_s, u"FUNCTION=TILINAVAUS"_s);
    bk::Tilinavaus* fi = shown<bk::Tilinavaus>();
    ASSERT_NE(fi, nullptr);
    EXPECT_EQ(fi->windowTitle(), u"Tilien avaus ja tilimuutokset"_s);
    // Grid cells are addressed column first, then row, and row 0 is the header. 1910 lands on row
    // 3 because the rows of main group 1 and group 19 stand above it.
    EXPECT_EQ(fi->Spread1->text(1, 3), u"1910"_s);
    EXPECT_EQ(fi->Spread1->text(7, 3), u"Tili"_s);
    // Loading fills the cells from code, and that must not count as an edit, or closing an
    // untouched chart would raise the save question.
    EXPECT_FALSE(fi->Spread1->isChanged());
    kx::test::keepPicture(*fi, "Tilinavaus.png", QSize(1000, 420));
    fi->close();
    EXPECT_EQ(shown<bk::Tilinavaus>(), nullptr);

    // The fixture is restarted by hand so that the second edition gets a fresh company within the
    // same test. Nothing fetched before this point, such as fi, may be used after it.
    TearDown();
    SetUp();
    open(u"BOOKK"_s);
    run(u"INSERT INTO MainGroup VALUES ('1', 'Assets', '0');\n"
        "INSERT INTO Accounts (Account, AccountName, MainGroup, Closed) VALUES ('1000', 'Cash', "
        "'1', '1')"_s);
    command(u"Edit Chart of accounts"_s, u"FUNCTION=CHART_OF_ACCOUNTS"_s);
    bk::Tilinavaus* en = shown<bk::Tilinavaus>();
    ASSERT_NE(en, nullptr);
    EXPECT_TRUE(en->english());
    EXPECT_EQ(en->Spread1->text(1, 0), u"Account"_s);
    EXPECT_EQ(en->Spread1->text(7, 2), u"Account"_s);
    EXPECT_EQ(en->Spread1->text(9, 2), u"1"_s);
    en->close();
}

// The save said "Muutokset tallennettu." with a warning and a Cancel that
// rolled the save back; it is told as done, with one OK, and the change
// is kept, so the close has nothing left to ask.
TEST_F(Windows, TheSaveIsToldAsDoneAndTheCloseAsksNothingMore) {
    finnish();
    // Built directly instead of by a command, so the test has to call Form_Load itself before the
    // grid has any rows.
    bk::Tilinavaus w;
    ASSERT_TRUE(w.Form_Load());
    ASSERT_TRUE(w.Spread1->setText(2, 3, u"Pankkitili"_s));
    ASSERT_TRUE(w.Spread1->isChanged());
    prompts.clear();
    w.MnuTallenna_Click();
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt, u"Muutokset tallennettu."_s);
    EXPECT_EQ(prompts.last().style, kx::platform::ui::style::Information);
    EXPECT_FALSE(w.Spread1->isChanged());
    // Read back from the table, because a cleared changed flag alone would not show that the name
    // was stored.
    EXPECT_EQ(rows(u"SELECT [Tilin nimi] FROM Tilit WHERE Tilinumero = '1910'"_s),
              QStringList{u"Pankkitili"_s});
    prompts.clear();
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(Windows, RowCommandsAndGridEvents) {
    finnish();
    bk::Tilinavaus w;
    ASSERT_TRUE(w.Form_Load());
    kx::platform::grid::SpreadGrid* g = w.Spread1;
    // Row 5 holds account 2000. The added row takes that place and pushes 2000 down to row 6,
    // which is why the code cell is open on row 5 and locked on row 6.
    g->setActiveCell(1, 5);
    w.MnuAddRow_Click();
    EXPECT_FALSE(g->isLocked(1, 5));
    EXPECT_TRUE(g->isLocked(1, 6));
    EXPECT_TRUE(g->isChanged());
    struct Case {
        QString typed, kind;
    };
    const QStringList kinds = bk::rowKinds(false);
    // The length of the typed code decides the kind of row: one, two and three characters give
    // kinds 2, 3 and 4, and the four of "7120" give kind 6.
    for (const Case& c : {Case{u"7"_s, kinds[2]}, Case{u"71"_s, kinds[3]}, Case{u"712"_s, kinds[4]},
                          Case{u"7120"_s, kinds[6]}}) {
        // The kind is filled in only where it is empty, so it is cleared before each code. Without
        // this the first pass would settle the answer for the rest.
        g->setText(7, 5, QString());
        g->setText(1, 5, c.typed);
        // Describes leaving column 1 for column 2 on row 5. The event is raised by hand, since the
        // text is set from code and no cursor moves.
        kx::platform::grid::LeaveCellEvent e{1, 5, 2, 5, false};
        g->events().leaveCell(e);
        EXPECT_EQ(g->text(7, 5), c.kind) << c.typed.toStdString();
    }
    // The last pass left kind 6 from "7120". A one-character code would give kind 2 on an empty
    // cell, so an unchanged kind 6 shows that the existing choice wins.
    g->setText(1, 5, u"7"_s);
    kx::platform::grid::LeaveCellEvent again{1, 5, 2, 5, false};
    g->events().leaveCell(again);
    EXPECT_EQ(g->text(7, 5), kinds[6]) << "a kind once chosen stays";
    // A lone minus sign is no number, and the cell reads back as empty.
    g->setText(5, 5, u"-"_s);
    EXPECT_EQ(g->text(5, 5), QString());

    // An account with postings stays; a row without an account goes.
    g->setActiveCell(1, 3);
    w.MnuDeleteRow_Click();
    EXPECT_EQ(prompts.last().prompt, u"Tiliä ei voi poistaa, koska sille on tehty kirjauksia."_s);
    EXPECT_EQ(g->text(1, 3), u"1910"_s);
    g->setActiveCell(1, 5);
    w.MnuDeleteRow_Click();
    // With the added row gone, 2000 moves back up from row 6 to row 5.
    EXPECT_EQ(g->text(1, 5), u"2000"_s);
    // The row commands left the grid marked as changed; the mark is cleared so that no unsaved
    // edit remains when the window goes away.
    g->setChanged(false);
}

TEST_F(Windows, MonthFiguresOpenForATwelveMonthPeriodOnly) {
    finnish();
    command(u"Edellisen tilikauden tulosluvut kuukausittain"_s,
            u"FUNCTION=EDELLINEN_TILIKAUSI_KK"_s);
    bk::Tilinavaus_kk* w = shown<bk::Tilinavaus_kk>();
    ASSERT_NE(w, nullptr);
    // Column 3 is the first month of the previous period: the company's year starts in January
    // 2025, so the heading is a year earlier.
    EXPECT_EQ(w->Spread1->text(3, 0), u"Tammi 2024"_s);
    EXPECT_EQ(w->Spread1->text(1, 3), u"4000"_s);
    EXPECT_EQ(w->Spread1->value(3, 3), u"12.00"_s);
    // The twelve months fill columns 3 to 14 and column 15 is their sum. January's 12 is the only
    // figure seeded for 4000, so the sum equals it.
    EXPECT_EQ(w->Spread1->text(15, 3), w->Spread1->text(3, 3));
    kx::test::keepPicture(*w, "Tilinavaus_kk.png", QSize(1100, 360));
    w->close();

    // This period is also a year long, but it starts and ends in the middle of a month, so it does
    // not divide into twelve calendar months and the window is refused with a message.
    run(u"UPDATE [Määrittelyt] SET [Tilivuoden alkupv] = #03/15/2025#, [Tilivuoden päättpv] = "
        "#03/14/2026#"_s);
    prompts.clear();
    command(u"Edellisen tilikauden tulosluvut kuukausittain"_s,
            u"FUNCTION=EDELLINEN_TILIKAUSI_KK"_s);
    EXPECT_EQ(shown<bk::Tilinavaus_kk>(), nullptr);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_TRUE(prompts.last().prompt.startsWith(u"Voit tallentaa edellisen vuoden"_s));
}

// A month's figure typed with a letter the cell refused: the window's
// close did nothing, with no word, until Esc in the cell. The close tells
// the refusal again and asks; Ei keeps the cell, Kyllä closes with nothing
// stored.
TEST_F(Windows, AFigureTheMonthCellRefusedIsToldAgainAndAskedAtTheClose) {
    finnish();
    command(u"Edellisen tilikauden tulosluvut kuukausittain"_s,
            u"FUNCTION=EDELLINEN_TILIKAUSI_KK"_s);
    // Held by QPointer because answering Kyllä may delete the window, and the checks after the
    // close must be able to see that.
    QPointer<bk::Tilinavaus_kk> w = shown<bk::Tilinavaus_kk>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(kx::test::activate(*w));
    ASSERT_EQ(w->Spread1->text(1, 3), u"4000"_s);
    const QString stored = u"SELECT ED_TAMMI FROM Tilit WHERE Tilinumero = '4000'"_s;
    ASSERT_EQ(rows(stored), QStringList{u"12"_s});
    kx::test::clickCell(*w->Spread1, 3, 3);
    // The second character is the letter O, not a zero. The tab tries to leave the cell, which
    // brings the refusal and keeps the cell in editing.
    kx::test::typeText(u"2O\t"_s);
    ASSERT_TRUE(w->Spread1->isEditing());
    ASSERT_FALSE(prompts.shown().empty());
    // The wording is kept from the first refusal, so the close is checked for repeating the same
    // text whatever it says.
    const QString refusal = prompts.last().prompt;
    // Ei has to come first: it leaves the window and the cell's editing as they were, which is the
    // state the Kyllä pass starts from.
    for (const int answer : {answer::No, answer::Yes}) {
        SCOPED_TRACE(answer);
        prompts.clear();
        // The loop variable has the same name as the namespace, but a name before :: is looked up
        // only among namespaces and types, so answer::Ok still means the constant.
        prompts.answer(answer::Ok);  // the refusal told again
        prompts.answer(answer);      // "Suljetaanko tallentamatta tietoja."
        w->close();
        QStringList told;
        for (const auto& shown : prompts.shown()) told << shown.prompt;
        EXPECT_EQ(told, (QStringList{refusal, u"Suljetaanko tallentamatta tietoja."_s}));
        if (answer == answer::No) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->Spread1->isEditing());
        } else {
            // Deletion after a close is deferred, so the window may be either gone already or
            // merely hidden.
            EXPECT_TRUE(!w || !w->isVisible());
        }
    }
    EXPECT_EQ(rows(stored), QStringList{u"12"_s});
}

TEST_F(Windows, CostCentresAreChosenByTheirWholeCode) {
    finnish();
    bk::KpTalArvio w;
    w.Form_Load();
    ASSERT_EQ(w.Combo1->count(), 2);
    // The list shows only eight characters of the code, so both entries begin with the same
    // "PROJEKTI". The shown text cannot tell the centres apart, and the choice has to lead to the
    // whole code.
    EXPECT_EQ(w.Combo1->itemText(0), u"PROJEKTI Ensimmäinen"_s);
    EXPECT_EQ(w.Grid1->lastDataRow(), 1);
    EXPECT_EQ(w.Grid1->value(4, 1), u"10.00"_s);
    w.Combo1->setCurrentIndex(1);
    w.Combo1_Click();
    EXPECT_EQ(w.chosenCentre(), u"PROJEKTI1B"_s);
    // PROJEKTI1B owns the rows with ID 2 and 3, and PROJEKTI1A only ID 1. A match on the shown
    // eight characters would bring all three.
    ASSERT_EQ(w.Grid1->lastDataRow(), 2);
    EXPECT_EQ(w.Grid1->text(1, 2), u"4000"_s);
    // An amount typed is written back when its editing ends.
    w.Grid1->setText(4, 2, u"1 234,50"_s);
    w.Grid1->setActiveCell(4, 2);
    // Grid row 2 is account 4000, stored as ID 3, so that is the record to receive the amount. The
    // typed space and decimal comma are resolved on the way: "1 234,50" becomes 1234.5.
    const kx::platform::grid::EditModeEvent ended{4, 2, false, true};
    w.Grid1->events().editMode(ended);
    EXPECT_EQ(rows(u"SELECT Talousarvio FROM KpTilit WHERE ID = 3"_s), QStringList{u"1234.5"_s});
    kx::test::keepPicture(w, "KpTalArvio.png", QSize(520, 420));
}

// A company without cost centres: the budget window, opened from its menu
// command, says so in the edition's words and closes with Esc as any window
// does, nothing else said and nothing written.
TEST_F(Windows, WithoutCostCentresTheBudgetWindowSaysSoAndClosesWithEsc) {
    struct Case {
        const char* kind;
        const char* empty;
        const char* command;
        const char* told;
    };
    const Case cases[] = {
        {"KIRJA", "DELETE FROM Kustannuspaikat", "FUNCTION=KPTALARVIO",
         "Virhetilannne. Tietokannasta ei löydy kustannuspaikkoja."},
        {"BOOKK", "DELETE FROM departments", "FUNCTION=ACCOUNTS_BY_DEPARTMENT",
         "Error. Departments not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        open(QString::fromLatin1(c.kind));
        run(QString::fromUtf8(c.empty));
        const QByteArray before = digest(path);
        // Lets go of the fixture's own connection, so that the test no longer holds the file while
        // the command opens the window on it.
        db = kx::platform::db::Database();
        prompts.clear();
        int closed = 0;
        QTimer esc;
        // The command does not return while the modal window is open, so Esc has to come from a
        // timer that fires inside the window's own event loop. Ticks before the window appears are
        // ignored.
        QObject::connect(&esc, &QTimer::timeout, [&] {
            auto* window = qobject_cast<bk::KpTalArvio*>(QApplication::activeModalWidget());
            if (!window) return;
            ++closed;
            QTest::keyClick(window, Qt::Key_Escape);
        });
        esc.start(10);
        command(u"Talousarvio kustannuspaikoittain"_s, QString::fromLatin1(c.command));
        esc.stop();
        // Exactly one press: zero would mean the window never came up as modal, and more than one
        // that Esc did not close it at once.
        EXPECT_EQ(closed, 1);
        ASSERT_EQ(promptTexts().size(), 1);
        EXPECT_EQ(promptTexts().first().trimmed(), QString::fromUtf8(c.told));
        EXPECT_EQ(digest(path), before);
    }
}

// The reduced rate of 2026 typed with its decimal comma: the 14 % accounts
// are picked from the list with the arrow key, "13,5" is typed over the new
// rate, and the button moves them and their names; the other rates stay.
TEST_F(Windows, VatChangeTypedMovesTheReducedRateTo13Point5) {
    finnish();
    run(u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Pääryhmä, AlvPros) VALUES "
        "('3010', 'Myynti 14 %', '5', '3', 14);\n"
        "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Pääryhmä, AlvPros) VALUES "
        "('4010', 'Ostot 14%', '5', '3', 14)"_s);
    bk::AlvMuutos w;
    w.Form_Load();
    w.resize(760, 460);
    ASSERT_TRUE(kx::test::activate(w));
    // One entry more than the rates set on accounts: here 14 and 24 give three, and in the next
    // test 24 alone gives two.
    ASSERT_EQ(w.Combo1->count(), 3);
    ASSERT_EQ(w.Combo1->currentText(), u"24"_s);
    kx::test::click(w.Text1);
    // Real keys are used to move about, so the test also holds the tab order: Combo1 comes just
    // before Text1.
    kx::test::press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), w.Combo1);
    kx::test::press(Qt::Key_Up);
    EXPECT_EQ(w.Combo1->currentText(), u"14"_s);
    kx::test::press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w.Text1);
    // End followed by Shift+Home selects the whole field, so that the typed rate replaces the old
    // text and is not added to it.
    kx::test::press(Qt::Key_End);
    kx::test::press(Qt::Key_Home, Qt::ShiftModifier);
    kx::test::typeText(u"13,5\t"_s);
    kx::test::click(w.Command1);
    EXPECT_EQ(prompts.last().prompt, u"Arvonlisäveron muutos valmis."_s);
    // Only the number inside a name changes: "14 %" keeps its space and "14%" stays without one.
    // Names get the decimal comma, while the column holds 13.5.
    EXPECT_EQ(rows(u"SELECT Tilinumero, [Tilin nimi], AlvPros FROM Tilit WHERE AlvPros <> 0 "
                   "ORDER BY Tilinumero"_s),
              (QStringList{u"3000|Myynti 24 %|24"_s, u"3010|Myynti 13,5 %|13.5"_s,
                           u"4010|Ostot 13,5%|13.5"_s}));
    EXPECT_EQ(w.Combo1->currentText(), u"13,5"_s);
    kx::test::keepPicture(w, "AlvMuutos_13_5.png", QSize(760, 460));
}

TEST_F(Windows, VatChangeRefusesANegativeRateAndReportsOnlyAChangeThatRan) {
    finnish();
    bk::AlvMuutos w;
    w.Form_Load();
    ASSERT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->currentText(), u"24"_s) << "the highest rate is chosen";
    EXPECT_EQ(w.vaSpread1->text(1, 1), u"3000"_s);
    kx::test::keepPicture(w, "AlvMuutos.png", QSize(760, 460));
    w.Text1->setText(u"-5"_s);
    w.Command1_Click();
    // A count of one also shows that opening the window and choosing a rate raised no message of
    // their own.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Merkitse prosenttiluku kohtaan 'Uusi veroprosentti'."_s);
    w.Text1->setText(u"25,5"_s);
    w.Command1_Click();
    EXPECT_EQ(prompts.last().prompt, u"Arvonlisäveron muutos valmis."_s);
    EXPECT_EQ(rows(u"SELECT [Tilin nimi], AlvPros FROM Tilit WHERE Tilinumero = '3000'"_s),
              QStringList{u"Myynti 25,5 %|25.5"_s});
    EXPECT_EQ(w.Combo1->currentText(), u"25,5"_s);

    // The Finnish window w is still alive on the stack here, and the TearDown above leaves it
    // alone.
    TearDown();
    SetUp();
    open(u"BOOKK"_s);
    bk::AlvMuutos english;
    english.Form_Load();
    EXPECT_EQ(english.Combo1->count(), 0);
    // No accounts were added for this company, so there is no rate to change, and the button must
    // not claim that a change was made.
    english.Command1_Click();
    EXPECT_NE(prompts.last().prompt, u"Arvonlisäveron muutos valmis."_s);
}
