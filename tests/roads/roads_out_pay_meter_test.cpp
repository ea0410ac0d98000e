// Every road out of a window, taken as a person takes it, with a value the
// window must not store: Tab, a record key, the toolbar, Esc, the window's
// close button, and both answers to "Suljetaanko tallentamatta tietoja.".
// One table of window, road out, value and what is stored after it.

#include "company_content.h"
#include "core/date_entry.h"
#include "metered_road.h"
#include "palka_road.h"
#include "payroll/sepa/SEPAPalkat.h"
#include "purchases/SEPAOstolaskut.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using kx::payroll::Palkkaformi;
namespace answer = kx::platform::ui::answer;

namespace {

// The fields of a query's first row joined with "|": texts and dates as
// stored, Null as "-".
QString storedFields(const QString& sql) {
    auto db = kx::platform::db::Database::open(kx::core::TietokantaPolku, {.readOnly = true});
    auto rs = db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
    if (rs.eof()) return u"<none>"_s;
    QStringList fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields << (rs.value(i).isNull() ? u"-"_s : rs.value(i).toText());
    return fields.join(u'|');
}

enum class RoadOut { Tab, RecordKey, Toolbar, Escape, CloseNo, CloseYes };
const char* const kRoadNames[] = {"Tab", "RecordKey", "Toolbar", "Escape", "CloseNo", "CloseYes"};

// A value typed into a box of the pay window (Palkanlaskenta) on the demo's
// pay 2, or into a new pay's name; the query gives what is stored.
struct PayValue {
    const char* what;
    bool newPay;
    QLineEdit* (*box)(Palkkaformi&);
    QString typed;
    QString toldOnLeaving;  // how the refusal at the box begins
    QString toldOnWrite;    // how the write's refusal begins
    QString query;
    QString stored;  // what the query gives after every road
};

struct PayCase {
    RoadOut road;
    int value;
};

}  // namespace

class RoadsOutOfThePayWindow : public kx::test::palka::PalkaRoad,
                               public ::testing::WithParamInterface<PayCase> {
  protected:
    static const PayValue& value(int i) {
        static const PayValue values[] = {
            // A refused IBAN was stored as the window closed, after the
            // refusal was told and even when the user answered Kyllä to
            // closing unsaved; Esc did not give back the account.
            {"IBAN", false, [](Palkkaformi& w) { return w.Text1[2]; }, u"FI10 1234 5600 0002 08"_s,
             u"Pankkitili FI10 1234 5600 0002 08 virheellinen"_s,
             u"Pankkitili FI10 1234 5600 0002 08 virheellinen"_s,
             u"SELECT TiliNro FROM Palkat WHERE PalkkaId = 2"_s, u"FI10 1234 5600 0002 07"_s},
            // An impossible period end was taken without a word, and the
            // close wrote the pay's period end empty.
            {"period end", false, [](Palkkaformi& w) { return w.Text3[8]; }, u"31.02.2025"_s,
             u"Päiväys 31.02.2025 virheellinen."_s, u"Päivämäärä on virheellinen."_s,
             u"SELECT Kausi_pv2 FROM Palkat WHERE PalkkaId = 2"_s, u"2025-10-31"_s},
            // A name no employee has gave no word when the box was left, and
            // the close kept a pay of nobody, shown at the next opening.
            {"unknown name", true, [](Palkkaformi& w) { return w.Combo1[0]->lineEdit(); },
             u"Tuntematon Henkilo"_s, u"Palkansaajaa 'Tuntematon Henkilo' ei löydy"_s,
             u"Palkansaajaa 'Tuntematon Henkilo' ei löydy"_s,
             // the pays, and those that name an employee
             u"SELECT COUNT(*), COUNT(HenkiloId) FROM Palkat"_s, u"2|2"_s},
        };
        return values[i];
    }
    // The demo's batch of 31.10.2025 paid by a salary file, as the user
    // makes it: both pays count as paid.
    void payTheBatchByASalaryFile() {
        choose({u"Palkanlaskenta"_s, u"Maksuaineiston luonti (SEPA)"_s});
        auto* sepa = front<kx::payroll::sepa::SEPAPalkat>();
        ASSERT_NE(sepa, nullptr) << toldSoFar().toStdString();
        typeIntoBox(sepa->Text0, folder() + u"palkat.xml"_s);
        typeIntoBox(sepa->Combo1->lineEdit(), u"31.10.2025\n"_s);
        kx::test::click(sepa->Command1);
        closeFront();
        ASSERT_EQ(storedFields(u"SELECT COUNT(*) FROM Palkkamaksut"_s), u"2"_s)
            << toldSoFar().toStdString();
    }
    int timesTold(const QString& start) {
        int n = 0;
        for (const auto& m : prompts().shown()) n += m.prompt.startsWith(start);
        return n;
    }
    bool toldSince(std::size_t from, const QString& text) {
        const auto& shown = prompts().shown();
        for (std::size_t i = from; i < shown.size(); ++i)
            if (shown[i].prompt.startsWith(text)) return true;
        return false;
    }
};

TEST_P(RoadsOutOfThePayWindow, StoresNothingTheWindowRefused) {
    const PayCase c = GetParam();
    const PayValue& v = value(c.value);
    SCOPED_TRACE(std::string(v.what) + " by " + kRoadNames[int(c.road)]);
    ASSERT_TRUE(startOnDemo(u"PALKA_tieltapois"_s)) << toldSoFar().toStdString();
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    QPointer<Palkkaformi> slip = front<Palkkaformi>();
    ASSERT_TRUE(slip) << toldSoFar().toStdString();
    ASSERT_EQ(slip->Text1[0]->text(), u"2"_s);
    if (v.newPay) ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
    QLineEdit* box = v.box(*slip);
    const QString shown = box->text();
    const QString question = u"Suljetaanko tallentamatta tietoja."_s;
    const std::size_t from = prompts().shown().size();
    typeIntoBox(box, v.typed);
    ASSERT_EQ(box->text(), v.typed);
    switch (c.road) {
        case RoadOut::Tab:
            kx::test::press(Qt::Key_Tab);
            // Told at the box; the refused text goes and the focus stays.
            EXPECT_TRUE(toldSince(from, v.toldOnLeaving)) << toldSoFar().toStdString();
            EXPECT_EQ(box->text(), shown);
            EXPECT_TRUE(box->hasFocus() || slip->Combo1[0]->hasFocus());
            break;
        case RoadOut::RecordKey:
            kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
            EXPECT_TRUE(toldSince(from, v.toldOnWrite)) << toldSoFar().toStdString();
            EXPECT_EQ(slip->Text1[0]->text(), v.newPay ? u"3"_s : u"2"_s);
            break;
        case RoadOut::Toolbar:
            ASSERT_NO_FATAL_FAILURE(pressTool(slip, "tallenna"));
            EXPECT_TRUE(toldSince(from, v.toldOnWrite)) << toldSoFar().toStdString();
            break;
        case RoadOut::Escape:
            kx::test::press(Qt::Key_Escape);
            EXPECT_EQ(box->text(), shown);
            EXPECT_EQ(prompts().shown().size(), from) << toldSoFar().toStdString();
            break;
        case RoadOut::CloseNo:
        case RoadOut::CloseYes: {
            const bool yes = c.road == RoadOut::CloseYes;
            prompts().answer(answer::Ok);
            prompts().answer(yes ? answer::Yes : answer::No);
            ASSERT_NO_FATAL_FAILURE(clickCloseButton());
            prompts().dropAnswers();
            // The refusal, then the question.
            EXPECT_TRUE(toldSince(from, v.toldOnWrite)) << toldSoFar().toStdString();
            EXPECT_TRUE(toldSince(from, question)) << toldSoFar().toStdString();
            EXPECT_EQ(bool(slip), !yes) << toldSoFar().toStdString();
            // Kept open, the box holds the typing; Esc gives back what it
            // held before.
            if (!yes && slip && !v.newPay) {
                EXPECT_EQ(box->text(), v.typed);
                kx::test::press(Qt::Key_Escape);
                EXPECT_EQ(box->text(), shown);
            }
            break;
        }
    }
    // A new pay is stored as "uusi" adds it: while the window shows it, it
    // stands in the table.
    if (!v.newPay || !slip) EXPECT_EQ(storedFields(v.query), v.stored) << toldSoFar().toStdString();
    // The window closed after the road, as the user closes it then.
    if (slip) {
        for (int i = 0; i < 4; ++i) prompts().answer(answer::Yes);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_FALSE(slip) << toldSoFar().toStdString();
    }
    EXPECT_EQ(storedFields(v.query), v.stored) << toldSoFar().toStdString();
    // The next opening shows the pays as they were.
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    slip = front<Palkkaformi>();
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->Text1[0]->text(), u"2"_s);
    EXPECT_EQ(slip->Combo1[0]->currentText(), u"Berg Bertta"_s);
}

// The window wrote what it showed: a Tab through the name box picked the
// employee again and copied his data into the pay (his empty tax start date
// over the pay's 1.1.2025, the company's health-insurance rate), and every
// sum passed through was written, when the window lost the focus or closed.
// Opened, unlocked on the older pay and walked through by Tab, then left for
// another window and closed, it leaves the pays as they were.
TEST_F(RoadsOutOfThePayWindow, OpenedUnlockedAndWalkedThroughItWritesNothing) {
    ASSERT_TRUE(startOnDemo(u"PALKA_katsottu"_s)) << toldSoFar().toStdString();
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    QPointer<Palkkaformi> slip = front<Palkkaformi>();
    ASSERT_TRUE(slip) << toldSoFar().toStdString();
    const kx::test::Content before = kx::test::contentOf(kx::core::TietokantaPolku);
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "edellinen"));
    ASSERT_EQ(slip->Combo1[0]->currentText(), u"Aalto Aino"_s);
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "lukitse"));
    typeIntoBox(slip->Combo1[0]->lineEdit(), QString());
    for (int i = 0; i < 60; ++i) kx::test::press(Qt::Key_Tab);
    choose({u"Perustiedot"_s, u"Palkkalajit"_s});
    ASSERT_NO_FATAL_FAILURE(closeFront());
    ASSERT_TRUE(slip);
    reach(slip);
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_FALSE(slip);
    EXPECT_EQ(
        storedFields(u"SELECT VerolaskAlkPv, SotuMaksuPros, Brutto, Maksetaan FROM Palkat WHERE "
                     "PalkkaId = 1"_s),
        u"2025-01-01|1.87|3000|2122.8"_s)
        << toldSoFar().toStdString();
    EXPECT_EQ(kx::test::changesBetween(before, kx::test::contentOf(kx::core::TietokantaPolku)),
              QString());
}

// A new pay whose days were typed but no employee: the close button kept it
// as a pay of nobody, shown at the next opening. Closing now says so and
// asks; No keeps the window at the name, Yes takes the pay away.
TEST_F(RoadsOutOfThePayWindow, ANewPayOfNobodyIsNotKeptByTheClose) {
    ASSERT_TRUE(startOnDemo(u"PALKA_nimeton"_s)) << toldSoFar().toStdString();
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    QPointer<Palkkaformi> slip = front<Palkkaformi>();
    ASSERT_TRUE(slip) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
    typeIntoBox(slip->Text3[2], u"31\t"_s);
    const QString missing = u"Palkansaaja puuttuu (kohta 'Nimi')."_s;
    for (const int close : {answer::No, answer::Yes}) {
        prompts().clear();
        prompts().answer(answer::Ok);
        prompts().answer(close);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_TRUE(toldSince(0, missing)) << toldSoFar().toStdString();
        EXPECT_TRUE(toldSince(0, u"Suljetaanko tallentamatta tietoja."_s))
            << toldSoFar().toStdString();
        EXPECT_EQ(bool(slip), close == answer::No);
        if (slip) {
            EXPECT_TRUE(slip->Combo1[0]->hasFocus());
            EXPECT_EQ(storedFields(u"SELECT COUNT(*) FROM Palkat"_s), u"3"_s);
        }
    }
    EXPECT_EQ(storedFields(u"SELECT COUNT(*), COUNT(HenkiloId) FROM Palkat"_s), u"2|2"_s);
}

// Regression: a new pay given an employee from Nimi and closed by the close
// button without a single row was kept without a word, an empty pay whose
// tax days the employee's next withholding counted again. Closing it now
// asks; Ei keeps the window and the pay, Kyllä leaves no pay.
TEST_F(RoadsOutOfThePayWindow, ANewPayOfAnEmployeeWithoutRowsIsNotKeptByTheClose) {
    ASSERT_TRUE(startOnDemo(u"PALKA_rivitön"_s)) << toldSoFar().toStdString();
    const struct {
        const char* what;
        QString name;
    } names[] = {{"name by Enter", u"Aalto Aino\n"_s}, {"name by Tab", u"Aalto Aino\t"_s}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.what);
        choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
        QPointer<Palkkaformi> slip = front<Palkkaformi>();
        ASSERT_TRUE(slip) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
        typeIntoBox(slip->Combo1[0]->lineEdit(), n.name);
        for (const int close : {answer::No, answer::Yes}) {
            prompts().clear();
            prompts().answer(close);
            ASSERT_NO_FATAL_FAILURE(clickCloseButton());
            prompts().dropAnswers();
            EXPECT_EQ(timesTold(u"Suljetaanko tallentamatta tietoja."_s), 1)
                << toldSoFar().toStdString();
            EXPECT_EQ(bool(slip), close == answer::No);
            EXPECT_EQ(storedFields(u"SELECT COUNT(*), COUNT(HenkiloId) FROM Palkat"_s),
                      close == answer::No ? u"3|3"_s : u"2|2"_s);
        }
    }
}

// Regression: "54O,00" typed into a pay row's A-hinta was refused once as the
// close button was clicked, and then no close click did anything, without a
// word: only Esc inside the cell freed the window. The close now tells the
// refusal again and asks; Ei keeps the cell with its text, Kyllä gives up
// the edit and closes, the row as it was stored.
TEST_F(RoadsOutOfThePayWindow, ARefusedPriceInAPayRowIsAskedAboutByEveryClose) {
    ASSERT_TRUE(startOnDemo(u"PALKA_hylatty_hinta"_s)) << toldSoFar().toStdString();
    const QString rows = u"SELECT COUNT(*), SUM(Amk), SUM(Mk), MAX(Amk) FROM Erittely"_s;
    const QString before = storedFields(rows);
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    QPointer<Palkkaformi> slip = front<Palkkaformi>();
    ASSERT_TRUE(slip) << toldSoFar().toStdString();
    typeInCell(slip->Grid1, 10, 1, {u"54O,00"_s});
    ASSERT_TRUE(slip->Grid1->isEditing());
    const QString refused = u"Numerotieto 'A-hinta' on virheellinen."_s;
    bool first = true;
    for (const int close : {answer::No, answer::No, answer::Yes}) {
        SCOPED_TRACE(close == answer::No ? "Ei" : "Kyllä");
        prompts().clear();
        // The first press leaves the cell, which tells the refusal; the
        // close then tells it again with its question.
        for (int told = first ? 2 : 1; told > 0; --told) prompts().answer(answer::Ok);
        prompts().answer(close);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_EQ(timesTold(refused), first ? 2 : 1) << toldSoFar().toStdString();
        first = false;
        EXPECT_EQ(timesTold(u"Suljetaanko tallentamatta tietoja."_s), 1)
            << toldSoFar().toStdString();
        EXPECT_EQ(bool(slip), close == answer::No);
        if (slip) {
            EXPECT_TRUE(slip->Grid1->isEditing());
            auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(cell, nullptr) << "the cell lost the focus";
            EXPECT_EQ(cell->text(), u"54,00"_s);  // the refused key dropped
        }
    }
    EXPECT_EQ(storedFields(rows), before);
}

// Regression: a paid pay whose quantity cell was still being edited when the
// close button was clicked asked its question while the button was held, so
// the release never reached the button and a second click was needed (after
// Ei the question even came twice: the grid's word of the amount that had
// followed the edit calculated the put-back pay again). The question now
// waits for the release and comes once; the window closes after the answer
// with the pay as answered. Untouched, the paid pay closes at one click.
TEST_F(RoadsOutOfThePayWindow, APaidPayClosesAtOneClickAfterAskingOnce) {
    ASSERT_TRUE(startOnDemo(u"PALKA_maksettu"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(payTheBatchByASalaryFile());
    const QString quantity = u"SELECT Kpl FROM Erittely WHERE PalkkaId = 2 AND RiviNro = 2"_s;
    const auto asked = [this] { return timesTold(u"Palkka on jo maksettu: "_s); };
    const struct {
        const char* what;
        QString typed;  // into the quantity, the edit left open; empty: F2 only
        int answer;
        int questions;
        QString stored;
    } cases[] = {
        {"untouched", QString(), answer::No, 0, u"75"_s},
        {"changed, Ei", u"80"_s, answer::No, 1, u"75"_s},
        {"changed, Kyllä", u"80"_s, answer::Yes, 1, u"80"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
        QPointer<Palkkaformi> slip = front<Palkkaformi>();
        ASSERT_TRUE(slip) << toldSoFar().toStdString();
        ASSERT_EQ(slip->Text1[0]->text(), u"2"_s);
        typeInCell(slip->Grid1, 9, 2, {});
        if (c.typed.isEmpty())
            kx::test::press(Qt::Key_F2);
        else
            kx::test::typeText(c.typed);
        ASSERT_TRUE(slip->Grid1->isEditing());
        prompts().clear();
        prompts().answer(c.answer);
        auto* sub = qobject_cast<QMdiSubWindow*>(slip->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QPoint at = kx::test::closeButtonOf(sub);
        QTest::mouseMove(sub, at);
        QTest::mousePress(sub, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        // Nothing is asked while the button is held.
        EXPECT_EQ(asked(), 0) << toldSoFar().toStdString();
        QTest::mouseRelease(sub, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        prompts().dropAnswers();
        EXPECT_EQ(asked(), c.questions) << toldSoFar().toStdString();
        EXPECT_FALSE(slip) << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(quantity), c.stored) << toldSoFar().toStdString();
        if (slip) closeFront();
    }
    // Kyllä calculated the pay with the new quantity: 5 km more at 0,59.
    EXPECT_EQ(storedFields(u"SELECT Maksetaan FROM Palkat WHERE PalkkaId = 2"_s), u"2103.52"_s);
}

// Regression: a date typed into a pay's period box and the close button
// clicked in the box was lost without a word: the close wrote only what a
// box's rule had taken, and the rule takes a date as the box is left. The
// close takes it now: a paid pay asks first (Kyllä stores it, Ei keeps the
// paid period), another pay stores it. The period boxes of a locked pay are
// read-only as its other boxes are: typing changes nothing, and the close
// asks nothing.
TEST_F(RoadsOutOfThePayWindow, APeriodTypedIntoAPayIsStoredOrAskedByTheClose) {
    ASSERT_TRUE(startOnDemo(u"PALKA_kausi"_s)) << toldSoFar().toStdString();
    const QString period = u"SELECT Kausi_pv1, Kausi_pv2 FROM Palkat WHERE PalkkaId = "_s;
    const struct {
        const char* what;
        bool paid;
        bool older;  // the older pay, shown locked
        int answer;
        int questions;
        QString stored;  // pay 2's, or for the older pay pay 1's
    } cases[] = {
        {"not paid", false, false, answer::No, 0, u"2025-10-02|2025-10-30"_s},
        {"paid, Ei", true, false, answer::No, 1, u"2025-10-02|2025-10-30"_s},
        {"paid, Kyllä", true, false, answer::Yes, 1, u"2025-10-03|2025-10-29"_s},
        {"locked", true, true, answer::Yes, 0, u"2025-10-01|2025-10-31"_s},
    };
    QString typedFirst = u"2.10.2025"_s, typedLast = u"30.10.2025"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.paid && storedFields(u"SELECT COUNT(*) FROM Palkkamaksut"_s) == u"0"_s)
            ASSERT_NO_FATAL_FAILURE(payTheBatchByASalaryFile());
        if (c.answer == answer::Yes && !c.older) {
            typedFirst = u"3.10.2025"_s;
            typedLast = u"29.10.2025"_s;
        }
        choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
        QPointer<Palkkaformi> slip = front<Palkkaformi>();
        ASSERT_TRUE(slip) << toldSoFar().toStdString();
        if (c.older) ASSERT_NO_FATAL_FAILURE(pressTool(slip, "edellinen"));
        const QString shown = slip->Text3[7]->text();
        typeIntoBox(slip->Text3[8], typedLast + u'\t');
        typeIntoBox(slip->Text3[7], typedFirst);
        if (c.older) {
            EXPECT_TRUE(slip->Text3[7]->isReadOnly());
            EXPECT_TRUE(slip->Text3[8]->isReadOnly());
            EXPECT_EQ(slip->Text3[7]->text(), shown);
        }
        prompts().clear();
        prompts().answer(c.answer);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_EQ(timesTold(u"Palkka on jo maksettu: "_s), c.questions)
            << toldSoFar().toStdString();
        EXPECT_FALSE(slip) << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(period + (c.older ? u"1"_s : u"2"_s)), c.stored)
            << toldSoFar().toStdString();
        if (slip) closeFront();
    }
}

// Regression: a pay "uusi" added and closed with Kyllä to "Suljetaanko
// tallentamatta tietoja." stayed in the table once anything had been typed
// into it: named, with its rows and the sums their amounts calculated, it
// was a second pay of the employee for a salary file to pay. Closed without
// saving, the new pay goes with its rows; saved by "tallenna" first, it is
// the user's and stays.
TEST_F(RoadsOutOfThePayWindow, ANewPayClosedWithoutSavingLeavesNoPay) {
    ASSERT_TRUE(startOnDemo(u"PALKA_uusi"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(payTheBatchByASalaryFile());
    enum Step { Name = 1, UnknownName = 2, Row = 4, CopyPrevious = 8, Save = 16 };
    const struct {
        const char* what;
        int steps;
        QString pays;  // the pays and the pay rows left
    } cases[] = {
        {"untouched but for the date", 0, u"2|3"_s},
        {"named", Name, u"2|3"_s},
        {"an unknown name", UnknownName, u"2|3"_s},
        {"named, a row calculated", Name | Row, u"2|3"_s},
        {"named, the previous pay copied", Name | CopyPrevious, u"2|3"_s},
        {"named, a row, saved", Name | Row | Save, u"3|4"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
        QPointer<Palkkaformi> slip = front<Palkkaformi>();
        ASSERT_TRUE(slip) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
        if (c.steps & Name) typeIntoBox(slip->Combo1[0]->lineEdit(), u"Aalto Aino\n"_s);
        if (c.steps & UnknownName) typeIntoBox(slip->Combo1[0]->lineEdit(), u"Tuntematon\t"_s);
        if (c.steps & Row) typeInCell(slip->Grid1, 4, 1, {u"100\t\t\t\t\t1\t3000\t\t"_s});
        if (c.steps & CopyPrevious) kx::test::click(slip->cmdTuopalkka);
        if (c.steps & Save) ASSERT_NO_FATAL_FAILURE(pressTool(slip, "tallenna"));
        typeIntoBox(slip->Text3[5], u"31.02.2025"_s);
        prompts().clear();
        prompts().answer(answer::Ok);
        prompts().answer(answer::Yes);
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        prompts().dropAnswers();
        EXPECT_EQ(timesTold(u"Suljetaanko tallentamatta tietoja."_s), 1)
            << toldSoFar().toStdString();
        EXPECT_FALSE(slip) << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(u"SELECT (SELECT COUNT(*) FROM Palkat), (SELECT COUNT(*) FROM "
                               "Erittely WHERE PalkkaId IN (SELECT PalkkaId FROM Palkat))"_s),
                  c.pays)
            << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(u"SELECT COUNT(*) FROM Erittely WHERE PalkkaId NOT IN (SELECT "
                               "PalkkaId FROM Palkat)"_s),
                  u"0"_s);
        if (slip) closeFront();
    }
}

std::vector<PayCase> everyPayCase() {
    std::vector<PayCase> cases;
    for (int value = 0; value < 3; ++value)
        for (RoadOut road : {RoadOut::Tab, RoadOut::RecordKey, RoadOut::Toolbar, RoadOut::Escape,
                             RoadOut::CloseNo, RoadOut::CloseYes})
            cases.push_back(PayCase{road, value});
    return cases;
}

std::string payCaseName(const ::testing::TestParamInfo<PayCase>& info) {
    static const char* const values[] = {"Iban", "PeriodEnd", "UnknownName"};
    return std::string(values[info.param.value]) + kRoadNames[int(info.param.road)];
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, RoadsOutOfThePayWindow, ::testing::ValuesIn(everyPayCase()),
                         payCaseName);

// ---- the meter readings register (Perustiedot › Mittarilukemat) -------------

namespace {

// The road out of a reading typed below the previous one, and the answer to
// "Onko mittari vaihdettu?" where it is asked.
struct ReadingCase {
    RoadOut road;
    int changedMeter;    // the answer
    const char* stored;  // the fields the test reads of the record after it
};

const ReadingCase kReadingCases[] = {
    {RoadOut::Tab, answer::No, "20450.00|20488.00|38.00"},
    {RoadOut::RecordKey, answer::No, "20450.00|20488.00|38.00"},
    {RoadOut::Toolbar, answer::Yes, "0.00|20400.00|20400.00"},
    {RoadOut::Escape, answer::Yes, "20450.00|20488.00|38.00"},
    // The close button stored 20400 after 20450 without the question, and
    // left the consumption of the reading it replaced (38).
    {RoadOut::CloseNo, answer::No, "20450.00|20488.00|38.00"},
    {RoadOut::CloseYes, answer::Yes, "0.00|20400.00|20400.00"},
};

}  // namespace

class RoadsOutOfTheReadings : public kx::test::metered::MeteredRoad,
                              public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(RoadsOutOfTheReadings, ALowerReadingIsAskedAboutOnEveryRoad) {
    const ReadingCase c = GetParam();
    SCOPED_TRACE(kRoadNames[int(c.road)]);
    ASSERT_TRUE(start(u"VESIL_tieltapois"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
    ASSERT_NO_FATAL_FAILURE(typeTwoMetersReadings(u"20450"_s, u"20488"_s));
    const QString record =
        u"SELECT EdLukema, Lukema, Kulutus FROM Lukemat WHERE MittariID = 1002"_s;
    ASSERT_EQ(one(record), u"20450.00|20488.00|38.00"_s) << toldSoFar().toStdString();

    QPointer<kx::reg::RegisterWindow> readings =
        openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
    ASSERT_TRUE(readings);
    ASSERT_NO_FATAL_FAILURE(pressButton(readings, u"viimeinen"_s));
    ASSERT_EQ(text(readings, u"MittariID"_s), u"1002"_s);
    if (readings->button(u"lukitse"_s)->isChecked())
        ASSERT_NO_FATAL_FAILURE(pressButton(readings, u"lukitse"_s));
    const QString question = u"Onko mittari vaihdettu?"_s;
    prompts().clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(readings, u"Lukema"_s, u"20400"_s));
    prompts().answer(c.changedMeter);
    switch (c.road) {
        case RoadOut::Tab:
            kx::test::press(Qt::Key_Tab);
            break;
        case RoadOut::RecordKey:
            kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
            break;
        case RoadOut::Toolbar:
            ASSERT_NO_FATAL_FAILURE(pressButton(readings, u"ensimmainen"_s));
            break;
        case RoadOut::Escape:
            kx::test::press(Qt::Key_Escape);
            EXPECT_EQ(text(readings, u"Lukema"_s), u"20488,0000"_s);
            break;
        case RoadOut::CloseNo:
        case RoadOut::CloseYes:
            ASSERT_NO_FATAL_FAILURE(clickCloseButton());
            break;
    }
    EXPECT_EQ(wasTold(question), c.road != RoadOut::Escape) << toldSoFar().toStdString();
    prompts().dropAnswers();
    if (readings) ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_FALSE(readings) << toldSoFar().toStdString();
    EXPECT_EQ(one(record), QString::fromLatin1(c.stored)) << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

std::string readingCaseName(const ::testing::TestParamInfo<ReadingCase>& info) {
    return std::string(kRoadNames[int(info.param.road)]) +
           (info.param.changedMeter == answer::Yes ? "Yes" : "No");
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, RoadsOutOfTheReadings, ::testing::ValuesIn(kReadingCases),
                         readingCaseName);

// ---- a meter's first and next readings, in the form and in the grid ---------

namespace {

// Meter 3 of the demo was last read 1480 on 31.12.2025; a new reading of it,
// 1400 on 31.3.2026, was stored with EdLukema 0 and Kulutus 1400 unasked.
const ReadingCase kNewReadingCases[] = {
    {RoadOut::Tab, answer::No, "2025-12-31|1480|0"},
    {RoadOut::Tab, answer::Yes, "2025-12-31|0|1400"},
    {RoadOut::CloseNo, answer::No, "2025-12-31|1480|0"},
    {RoadOut::CloseYes, answer::Yes, "2025-12-31|0|1400"},
};

}  // namespace

class RoadsOutOfANewReading : public RoadsOutOfTheReadings {
  protected:
    // The readings grid (Laskutus › Mittarilukemien syöttö) opened in front.
    QPointer<kx::invoicing::metered::MittLukemat> openReadingsGrid() {
        choose({u"Laskutus"_s, u"Mittarilukemien syöttö"_s});
        return front<kx::invoicing::metered::MittLukemat>();
    }
    // The grid row of a meter by its number; 0 when it has none.
    static int rowOfMeter(const kx::invoicing::metered::MittLukemat& r, const QString& meter) {
        for (int i = 1; i <= r.vaSpread1->rowCount(); ++i)
            if (r.vaSpread1->text(2, i) == meter) return i;
        return 0;
    }
};

TEST_P(RoadsOutOfANewReading, ContinuesFromTheMetersLastReading) {
    const ReadingCase c = GetParam();
    SCOPED_TRACE(kRoadNames[int(c.road)]);
    ASSERT_TRUE(startOnDemo(u"VESIL_uusilukema"_s)) << toldSoFar().toStdString();
    QPointer<kx::reg::RegisterWindow> w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"MittariID", u"3"_s}});
    // The previous reading is the meter's last one.
    EXPECT_EQ(text(w, u"EdLukema"_s), u"1480,0000"_s) << toldSoFar().toStdString();
    EXPECT_EQ(kx::core::parseDateText(text(w, u"EdPaivays"_s)), QDate(2025, 12, 31));
    typeAll(w, {{"Paivays", u"31.3.2026"_s}});
    prompts().clear();
    prompts().answer(c.changedMeter);
    ASSERT_NO_FATAL_FAILURE(
        typeInto(w, u"Lukema"_s, c.road == RoadOut::Tab ? u"1400\t"_s : u"1400"_s));
    if (w) ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    prompts().dropAnswers();
    EXPECT_TRUE(wasTold(u"Uusi lukema 1400,00 on pienempi kuin edellinen lukema 1480,00"_s))
        << toldSoFar().toStdString();
    EXPECT_FALSE(wasTold(u"alkulukema"_s)) << toldSoFar().toStdString();
    EXPECT_FALSE(w) << toldSoFar().toStdString();
    EXPECT_EQ(storedFields(u"SELECT EdPaivays, EdLukema, Kulutus FROM Lukemat WHERE MittariID = 3 "
                           "ORDER BY LukemaID DESC"_s),
              QString::fromLatin1(c.stored))
        << toldSoFar().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRoad, RoadsOutOfANewReading, ::testing::ValuesIn(kNewReadingCases),
                         readingCaseName);

// The readings grid (Laskutus › Mittarilukemien syöttö) opens a row from 0
// on 1.1.2025 for the demo's meter 1090, which has no reading: its first
// reading typed there was billed whole as consumption, unasked, where the
// form asks whether it is the meter's start. And a date the grid refused
// wrote reading 0 into a row that had none.
TEST_F(RoadsOutOfANewReading, TheGridAsksAboutAFirstReadingAndWritesNoReadingForARefusedDate) {
    struct GridCase {
        const char* typed;   // into Uusi pvm, Uusi lukema of the meter's row
        int start;           // the answer to "... mittarin alkulukema?"
        const char* stored;  // EdPaivays|EdLukema|Paivays|Lukema|Kulutus
    };
    const GridCase cases[] = {
        {"31.3.2026\t55\t", answer::Yes, "2026-03-31|55|-|-|0"},
        {"31.3.2026\t55\t", answer::No, "2025-01-01|0|2026-03-31|55|55"},
        {"31.02.2026\t", answer::No, "2025-01-01|0|-|-|0"},
        // The reading still in its cell as the window's close button is
        // pressed: the cell's end asks as Tab does.
        {"31.3.2026\t55", answer::Yes, "2026-03-31|55|-|-|0"},
    };
    int folder = 0;
    for (const GridCase& g : cases) {
        SCOPED_TRACE(g.typed);
        ASSERT_TRUE(startOnDemo(u"VESIL_taulukko"_s + QString::number(++folder)))
            << toldSoFar().toStdString();
        QPointer<kx::invoicing::metered::MittLukemat> r = openReadingsGrid();
        ASSERT_TRUE(r) << toldSoFar().toStdString();
        const int row = rowOfMeter(*r, u"1090"_s);
        ASSERT_GT(row, 0);
        reach(r);
        prompts().clear();
        prompts().answer(g.start);
        kx::test::clickCell(*r->vaSpread1, 7, row);
        kx::test::typeText(QString::fromLatin1(g.typed));
        closeWindow(r);
        prompts().dropAnswers();
        const bool dateRefused = QString::fromLatin1(g.typed).startsWith(u"31.02"_s);
        EXPECT_EQ(wasTold(u"Mittarilla ei ole aiempaa lukemaa. Onko lukema 55 (31.03.2026) "
                          "mittarin alkulukema?"_s),
                  !dateRefused)
            << toldSoFar().toStdString();
        EXPECT_EQ(wasTold(u"Päiväys 31.02.2026 virheellinen."_s), dateRefused)
            << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(u"SELECT EdPaivays, EdLukema, Paivays, Lukema, Kulutus FROM "
                               "Lukemat WHERE MittariID = 4"_s),
                  QString::fromLatin1(g.stored))
            << toldSoFar().toStdString();
        closeProgram();
    }
}

// ---- the purchase payment run (Ostolaskujen maksaminen (SEPA)) ---------------

// The payer's business ID of the payment run, a box of a window built by
// hand as the pay window is: a wrong one ("1572860-1") went without a word
// into the payment account as the window closed, and into every payment
// file after. It keeps the field layer's rule on every road out.
using RoadsOutOfAWindow = kx::test::Road;

TEST_F(RoadsOutOfAWindow, ThePaymentRunStoresNoRefusedBusinessId) {
    for (const RoadOut road : {RoadOut::Tab, RoadOut::Escape, RoadOut::CloseYes}) {
        SCOPED_TRACE(kRoadNames[int(road)]);
        ASSERT_TRUE(startOnDemo(u"OSTOT_maksu"_s + QString::fromLatin1(kRoadNames[int(road)])))
            << toldSoFar().toStdString();
        choose({u"Ostoreskontra"_s, u"Ostolaskujen maksaminen (SEPA)"_s});
        QPointer<kx::purchases::SEPAOstolaskut> run = front<kx::purchases::SEPAOstolaskut>();
        ASSERT_TRUE(run) << toldSoFar().toStdString();
        QLineEdit* box = run->Text1[3];
        ASSERT_EQ(box->text(), u"007375462"_s);
        prompts().clear();
        reach(box);
        kx::test::click(box);
        kx::test::press(Qt::Key_A, Qt::ControlModifier);
        kx::test::typeText(u"1572860-1"_s);
        switch (road) {
            case RoadOut::Tab:
                kx::test::press(Qt::Key_Tab);
                EXPECT_EQ(box->text(), u"007375462"_s);
                EXPECT_TRUE(box->hasFocus());
                break;
            case RoadOut::Escape:
                kx::test::press(Qt::Key_Escape);
                EXPECT_EQ(box->text(), u"007375462"_s);
                break;
            default:
                ASSERT_NO_FATAL_FAILURE(clickCloseButton());
                EXPECT_FALSE(run);
                break;
        }
        EXPECT_EQ(wasTold(u"Y-tunnuksen tarkistemerkki väärin."_s), road != RoadOut::Escape)
            << toldSoFar().toStdString();
        if (run) ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        EXPECT_EQ(storedFields(u"SELECT Liiketunnus FROM MAKSUTILIT"_s), u"007375462"_s)
            << toldSoFar().toStdString();
        closeProgram();
    }
}

// The close button leaves the field being typed in, in every register
// window, as the record keys do: a product's net price typed and the window
// closed at once was stored beside the VAT-inclusive price of the old one
// (100,00 net, 62,62 with VAT at 25,5 %). What leaving the field computes
// goes with the record.
TEST_F(RoadsOutOfAWindow, ClosingTheProductsStoresThePriceComputedFromTheTypedOne) {
    ASSERT_TRUE(startOnDemo(u"MYYNTI_tuote"_s)) << toldSoFar().toStdString();
    QPointer<kx::reg::RegisterWindow> w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
    ASSERT_TRUE(w);
    ASSERT_EQ(text(w, u"Tuotekoodi"_s), u"VUOKRA-12"_s);
    ASSERT_EQ(text(w, u"Alv_pros"_s), u"25,50"_s);
    if (w->button(u"lukitse"_s)->isChecked()) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Yks_hinta_netto"_s, u"100"_s));
    ASSERT_NO_FATAL_FAILURE(clickCloseButton());
    EXPECT_FALSE(w) << toldSoFar().toStdString();
    EXPECT_EQ(storedFields(u"SELECT Yks_hinta_netto, Yks_hinta FROM Tuotteet WHERE Tuotekoodi = "
                           "'VUOKRA-12'"_s),
              u"100|125.5"_s);
}

// A refused net price ("1.250,00") told and left in its box of a new
// product: the window's close button closed in silence and stored the
// product with no VAT-inclusive price and a net price of 0. The refused
// value is never stored, and the new product goes only through the
// question: Yes gives it up whole, No keeps the window at the price.
// A record key (Ctrl+PageUp) or the toolbar's "next" stored the product with
// the price emptied: they tell the refusal again and stay on the product.
TEST_F(RoadsOutOfAWindow, ARefusedPriceOfANewProductIsNotStoredOnAnyRoad) {
    for (const RoadOut road : {RoadOut::CloseYes, RoadOut::CloseNo, RoadOut::Escape,
                               RoadOut::RecordKey, RoadOut::Toolbar}) {
        SCOPED_TRACE(kRoadNames[int(road)]);
        ASSERT_TRUE(startOnDemo(u"MYYNTI_kallis"_s + QString::fromLatin1(kRoadNames[int(road)])))
            << toldSoFar().toStdString();
        const QString count = u"SELECT COUNT(*), COUNT(Yks_hinta) FROM Tuotteet"_s;
        const QString before = storedFields(count);
        const QString kallis = u"SELECT COUNT(*) FROM Tuotteet WHERE Nimike = 'Kallis'"_s;
        QPointer<kx::reg::RegisterWindow> w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
        ASSERT_TRUE(w);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Nimike"_s, u"Kallis\t"_s));
        prompts().clear();
        prompts().answer(answer::Ok);
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Yks_hinta_netto"_s, u"1.250,00\t"_s));
        const QString refusal = u"Numerotieto 'Hinta veroton' on virheellinen"_s;
        EXPECT_TRUE(wasTold(refusal)) << toldSoFar().toStdString();
        const QString question = u"Suljetaanko tallentamatta tietoja."_s;
        prompts().clear();
        switch (road) {
            case RoadOut::CloseYes:
            case RoadOut::CloseNo:
                ASSERT_NO_FATAL_FAILURE(
                    closeAfterRefusal(road == RoadOut::CloseYes ? answer::Yes : answer::No));
                EXPECT_TRUE(wasTold(refusal)) << toldSoFar().toStdString();
                EXPECT_TRUE(wasTold(question)) << toldSoFar().toStdString();
                EXPECT_EQ(bool(w), road == RoadOut::CloseNo) << toldSoFar().toStdString();
                if (w) EXPECT_TRUE(field(w, u"Yks_hinta_netto"_s)->hasFocus());
                break;
            case RoadOut::Escape:
                kx::test::press(Qt::Key_Escape);
                break;
            case RoadOut::RecordKey:
            case RoadOut::Toolbar:
                prompts().answer(answer::Ok);
                if (road == RoadOut::RecordKey)
                    kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
                else
                    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
                prompts().dropAnswers();
                EXPECT_TRUE(wasTold(refusal)) << toldSoFar().toStdString();
                ASSERT_TRUE(w);
                EXPECT_EQ(text(w, u"Nimike"_s), u"Kallis"_s) << "the record was left";
                EXPECT_TRUE(field(w, u"Yks_hinta_netto"_s)->hasFocus());
                break;
            default:
                break;
        }
        EXPECT_EQ(storedFields(kallis), u"0"_s) << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(count), before) << toldSoFar().toStdString();
        if (w) {
            prompts().clear();
            ASSERT_NO_FATAL_FAILURE(closeAfterRefusal(answer::Yes));
            EXPECT_FALSE(w) << toldSoFar().toStdString();
        }
        EXPECT_EQ(storedFields(kallis), u"0"_s) << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(count), before) << toldSoFar().toStdString();
        closeProgram();
    }
}

// ---- a refused reading in a new record of the readings register -------------

// A reading the register refused ("15l2,4") left a new record of a date and
// no reading: the close button stored it unasked, and the meter had two
// open periods. A reading record is stored with its reading and date
// together or not at all; the roads out give it up only through the
// question, and No keeps the window at the reading.
TEST_F(RoadsOutOfANewReading, ARefusedReadingLeavesNoHalfRecordOnAnyRoad) {
    for (const RoadOut road :
         {RoadOut::CloseYes, RoadOut::CloseNo, RoadOut::Escape, RoadOut::RecordKey}) {
        SCOPED_TRACE(kRoadNames[int(road)]);
        ASSERT_TRUE(startOnDemo(u"VESIL_puolikas"_s + QString::fromLatin1(kRoadNames[int(road)])))
            << toldSoFar().toStdString();
        const QString count = u"SELECT COUNT(*), COUNT(Paivays) FROM Lukemat WHERE MittariID = 3"_s;
        const QString before = storedFields(count);
        QPointer<kx::reg::RegisterWindow> w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_TRUE(w);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        typeAll(w, {{"MittariID", u"3"_s}, {"Paivays", u"15.12.2026"_s}});
        prompts().clear();
        prompts().answer(answer::Ok);
        ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Lukema"_s, u"15l2,4\t"_s));
        EXPECT_TRUE(wasTold(u"Numerotieto 'Lukema' on virheellinen"_s))
            << toldSoFar().toStdString();
        const QString question = u"Suljetaanko tallentamatta tietoja."_s;
        prompts().clear();
        switch (road) {
            case RoadOut::CloseYes:
            case RoadOut::CloseNo:
                ASSERT_NO_FATAL_FAILURE(
                    closeAfterRefusal(road == RoadOut::CloseYes ? answer::Yes : answer::No));
                EXPECT_TRUE(wasTold(question)) << toldSoFar().toStdString();
                EXPECT_EQ(bool(w), road == RoadOut::CloseNo) << toldSoFar().toStdString();
                if (w) {
                    EXPECT_TRUE(field(w, u"Lukema"_s)->hasFocus());
                }
                break;
            case RoadOut::Escape:
                kx::test::press(Qt::Key_Escape);
                break;
            case RoadOut::RecordKey:
                prompts().answer(answer::Ok);
                kx::test::press(Qt::Key_PageUp, Qt::ControlModifier);
                prompts().dropAnswers();
                // The refused reading is told again, as the close tells it,
                // and the record stays.
                EXPECT_TRUE(wasTold(u"Numerotieto 'Lukema' on virheellinen"_s))
                    << toldSoFar().toStdString();
                ASSERT_TRUE(w);
                EXPECT_TRUE(field(w, u"Lukema"_s)->hasFocus());
                break;
            default:
                break;
        }
        EXPECT_EQ(storedFields(count), before) << toldSoFar().toStdString();
        if (w) {
            prompts().clear();
            ASSERT_NO_FATAL_FAILURE(closeAfterRefusal(answer::Yes));
            EXPECT_FALSE(w) << toldSoFar().toStdString();
            // Esc with the refused reading already given back gives up the
            // record begun, so nothing is left to ask about at the close.
            if (road != RoadOut::Escape)
                EXPECT_TRUE(wasTold(question)) << toldSoFar().toStdString();
        }
        EXPECT_EQ(storedFields(count), before) << toldSoFar().toStdString();
        closeProgram();
    }
}

// ---- a refused reading in the readings grid ---------------------------------

// "Ei" to the lower-reading question in the readings grid took the reading's
// date with it, from the screen and the row, and the right reading typed
// next was stored without a date (consumption 1,5 of no day). "Ei" gives up
// the reading alone; a reading with no date is refused in words.
TEST_F(RoadsOutOfANewReading, TheGridGivesUpOnlyARefusedReadingAndNoReadingGoesWithoutADate) {
    struct GridCase {
        const char* what;
        bool dateFirst;      // Uusi pvm typed before the readings
        const char* lower;   // below Ed. Lukema, answered "Ei"
        const char* right;   // typed after it
        const char* stored;  // Lukema|Kulutus of the row afterwards
    };
    const GridCase cases[] = {
        {"a dated reading", true, "5,50", "94", "94.00|1.50"},
        {"a reading of no day", false, "", "94", "-|0.00"},
    };
    int folder = 0;
    for (const GridCase& g : cases) {
        SCOPED_TRACE(g.what);
        ASSERT_TRUE(startOnDemo(u"VESIL_ei"_s + QString::number(++folder)))
            << toldSoFar().toStdString();
        QPointer<kx::invoicing::metered::MittLukemat> r = openReadingsGrid();
        ASSERT_TRUE(r) << toldSoFar().toStdString();
        // The demo's meter 1002, last read 92,50 on 31.12.2025.
        const int row = rowOfMeter(*r, u"1002"_s);
        ASSERT_GT(row, 0);
        ASSERT_EQ(r->vaSpread1->text(6, row), u"92,50"_s);
        const QString id = r->vaSpread1->text(1, row);
        const QString query = u"SELECT Lukema, Kulutus FROM Lukemat WHERE LukemaID = "_s + id;
        reach(r);
        prompts().clear();
        if (g.dateFirst) {
            prompts().answer(answer::No);
            kx::test::clickCell(*r->vaSpread1, 7, row);
            kx::test::typeText(u"30.11.2026\t"_s + QString::fromLatin1(g.lower) + u"\t"_s);
            EXPECT_TRUE(wasTold(u"Onko mittari vaihdettu?"_s)) << toldSoFar().toStdString();
            EXPECT_EQ(r->vaSpread1->text(7, row), u"30.11.2026"_s);
            EXPECT_EQ(r->vaSpread1->text(8, row), QString());
            // The date is stored only with its reading.
            EXPECT_EQ(storedFields(u"SELECT Paivays, Lukema FROM Lukemat WHERE LukemaID = "_s + id),
                      u"-|-"_s);
        }
        prompts().answer(answer::Ok);
        kx::test::clickCell(*r->vaSpread1, 8, row);
        kx::test::typeText(QString::fromLatin1(g.right) + u"\t"_s);
        EXPECT_EQ(wasTold(u"Uusi pvm puuttuu. Lukemaa ei tallenneta ilman lukupäivää."_s),
                  !g.dateFirst)
            << toldSoFar().toStdString();
        closeWindow(r);
        prompts().dropAnswers();
        EXPECT_EQ(rows(query).value(0), QString::fromLatin1(g.stored)) << toldSoFar().toStdString();
        EXPECT_EQ(date(u"SELECT Paivays FROM Lukemat WHERE LukemaID = "_s + id),
                  g.dateFirst ? QDate(2026, 11, 30) : QDate());
        closeProgram();
    }
}

// ---- a new meter's first reading in the readings grid -----------------------

// A meter added while the company's first period was open (1001's start
// reading stored, no reading completed) had no row in the readings grid;
// listed, its start date was the housekeeping's 1.1.2025, locked, so a start
// reading was given a day no one read the meter. Every meter has a row, and
// its first reading typed there is asked about as its start, of the day
// typed: by Uusi pvm and Uusi lukema, or straight into the start cells.
TEST_F(RoadsOutOfANewReading, ANewMetersFirstReadingIsItsStartOfTheDayTyped) {
    struct FirstCase {
        const char* what;
        int column;          // where the typing begins
        const char* typed;   // from there
        const char* stored;  // EdPaivays|EdLukema|Paivays|Lukema of meter 1002
    };
    const FirstCase cases[] = {
        {"the new reading, Kyllä", 7, "15.12.2026\t250\t", "2026-12-15|250|-|-"},
        {"the start cells", 5, "15.12.2026\t250\t", "2026-12-15|250|-|-"},
    };
    int folder = 0;
    for (const FirstCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start(u"VESIL_uusimittari"_s + QString::number(++folder)))
            << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeBasicData(u"Lähde Oy"_s, u"VESI"_s, u"m3"_s));
        QPointer<kx::reg::RegisterWindow> w = openRegister({u"Perustiedot"_s, u"Mittarilukemat"_s});
        ASSERT_TRUE(w);
        typeAll(
            w, {{"MittariID", u"1001"_s}, {"EdPaivays", u"30.11.2026"_s}, {"EdLukema", u"3400"_s}});
        ASSERT_NO_FATAL_FAILURE(closeFront());
        w = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_TRUE(w);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        typeAll(w, {{"Mittarinumero", u"M-200"_s}, {"Asiakasnumero", u"1001"_s}});
        ASSERT_NO_FATAL_FAILURE(closeFront());
        ASSERT_EQ(one(u"SELECT Max(MittariID) FROM Mittarit"_s), u"1002.00"_s);

        QPointer<kx::invoicing::metered::MittLukemat> r = openReadingsGrid();
        ASSERT_TRUE(r) << toldSoFar().toStdString();
        const int row = rowOfMeter(*r, u"M-200"_s);
        ASSERT_GT(row, 0) << "the new meter has no row";
        EXPECT_GT(rowOfMeter(*r, u"M-100"_s), 0);
        // Its start is open for the day it was read.
        EXPECT_FALSE(r->vaSpread1->isLocked(5, row));
        EXPECT_FALSE(r->vaSpread1->isLocked(6, row));
        reach(r);
        prompts().clear();
        prompts().answer(answer::Yes);
        kx::test::clickCell(*r->vaSpread1, c.column, row);
        kx::test::typeText(QString::fromLatin1(c.typed));
        closeWindow(r);
        prompts().dropAnswers();
        EXPECT_EQ(wasTold(u"mittarin alkulukema?"_s), c.column == 7) << toldSoFar().toStdString();
        EXPECT_EQ(storedFields(u"SELECT EdPaivays, EdLukema, Paivays, Lukema FROM Lukemat WHERE "
                               "MittariID = 1002"_s),
                  QString::fromLatin1(c.stored))
            << toldSoFar().toStdString();
        closeProgram();
    }
}
