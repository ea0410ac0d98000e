// The field handlers in the invoice window of a small company: the exit
// check by type code, the calculated fields, the key check and its move at
// the save, the unlock question, the customer look-up and the hints.

#include "register_window_fixture.h"

#include "common/typing.h"
#include "core/context.h"
#include "register/fields/field_events.h"
#include "register/fields/field_wiring.h"
#include "register/fields/list_field_events.h"
#include "runtime/henk_haku.h"

#include <QKeyEvent>
#include <QFocusEvent>
#include <QTableWidget>

using namespace kx;
using kx::platform::DataControl;
using kx::test::Engine;
using kx::test::RegisterWindowTest;
namespace ui = kx::platform::ui;
namespace db = kx::platform::db;

namespace {

class InvoiceFields : public RegisterWindowTest {
  protected:
    reg::RegisterWindow* w = nullptr;
    reg::FieldHost* host = nullptr;

    void SetUp() override {
        RegisterWindowTest::SetUp();
        ASSERT_TRUE(useCompany(Engine::SQLite));
        w = open("Laskut");
        ASSERT_TRUE(w) << messages().join("\n").toStdString();
        host = reg::fieldHostOf(*w);
        ASSERT_TRUE(host);
        prompts().clear();
    }
    int index(const char* column) { return field(w, column)->property("index").toInt(); }
    // Leaves the field as the focus does after the user typed into it.
    bool leave(const char* column, const QString& typed) {
        w->state.KentanAlkuteksti = field(w, column)->text();
        type(field(w, column), typed);
        return reg::Text1_Validate(*host, index(column));
    }
    void press(const char* column, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field(w, column), &event);
    }
};

}  // namespace

TEST_F(InvoiceFields, ALeftFieldTakesItsNormalFormAndItsCalculationsFollow) {
    ASSERT_EQ(text(w, "Text1", 0)->text(), "5003");
    EXPECT_FALSE(leave("Viiv_korko", " 2,675 "));
    EXPECT_EQ(field(w, "Viiv_korko")->text(), "2,68");

    QComboBox* terms = nullptr;
    for (auto* c : w->findChildren<QComboBox*>("Combo1"))
        if (c->property("dataField").toString() == "Maksuehto") terms = c;
    ASSERT_TRUE(terms);
    type(terms, "14 pv netto");
    EXPECT_FALSE(leave("Paivays", "15.3.2025"));
    EXPECT_EQ(field(w, "Toimituspv")->text(), "15.3.2025");
    EXPECT_EQ(field(w, "Erapv")->text(), "29.3.2025");
    EXPECT_TRUE(DataControl::dataChanged(field(w, "Erapv")));
    // An emptied invoice date empties the dates computed from it.
    EXPECT_FALSE(leave("Paivays", ""));
    EXPECT_EQ(field(w, "Toimituspv")->text(), "");
    EXPECT_EQ(field(w, "Erapv")->text(), "");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(InvoiceFields, ATakenKeyIsRefusedAndAChangedKeyMovesTheRowsOnceAtTheSave) {
    EXPECT_TRUE(leave("Laskunro", "5002"));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith("Tietoa '5002' ei voi tallentaa."));
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");  // the stored key again

    prompts().answer(ui::answer::No);
    EXPECT_TRUE(leave("Laskunro", "6003"));
    EXPECT_EQ(messages().last(), "Avaintiedon vaihto: 5003 -> 6003\n\nJatketaanko?");
    EXPECT_EQ(text(w, "Text1", 0)->text(), "5003");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 2);

    prompts().answer(ui::answer::Yes);
    EXPECT_FALSE(leave("Laskunro", "6003"));
    // Nothing moves before the save.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 2);
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 6003"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 6003"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit"), 3);
}

TEST_F(InvoiceFields, ALockedAmountAsksTheUnlockQuestionOnBackspaceAndOnALetter) {
    w->Toolbar1_ButtonClick("ensimmainen");
    ASSERT_TRUE(field(w, "Viiv_korko")->isReadOnly());
    prompts().answer(ui::answer::Yes);
    press("Viiv_korko", Qt::Key_Backspace);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Tiedot on lukittu. Haluatko poistaa lukituksen"));
    EXPECT_FALSE(field(w, "Viiv_korko")->isReadOnly());
    EXPECT_EQ(w->label("lblLukitus")->text(), "Lukitus vapautettu");
    EXPECT_FALSE(w->button("lukitse")->isChecked());

    w->ForminLukitus();
    prompts().answer(ui::answer::Yes);
    const QString before = field(w, "Viiv_korko")->text();
    press("Viiv_korko", Qt::Key_A, {}, "a");
    EXPECT_EQ(messages().size(), 2);
    EXPECT_FALSE(field(w, "Viiv_korko")->isReadOnly());
    EXPECT_EQ(field(w, "Viiv_korko")->text(), before);  // the letter is dropped

    // The modal twin asks too (it dropped the keys without a word before;
    // this test pinned that): No keeps the lock.
    w->ForminLukitus();
    host->modal = true;
    prompts().answer(ui::answer::No);
    press("Viiv_korko", Qt::Key_Backspace);
    EXPECT_EQ(messages().size(), 3);
    EXPECT_TRUE(field(w, "Viiv_korko")->isReadOnly());
}

// The English edition asks in its own words (it asked nothing before, and
// the typing was dropped in silence; this test pinned that).
TEST_F(InvoiceFields, TheEnglishEditionAsksInEnglish) {
    w->Toolbar1_ButtonClick("ensimmainen");
    core::KieliKoodi = QStringLiteral("UK");
    prompts().answer(ui::answer::No);
    press("Viiv_korko", Qt::Key_Backspace);
    core::KieliKoodi = QStringLiteral("FI");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The data is locked."));
    EXPECT_TRUE(field(w, "Viiv_korko")->isReadOnly());
}

TEST_F(InvoiceFields, ControlEnterOnTheCustomerNumberFillsTheCustomersFields) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field(w, "As_nro"), &in);
    EXPECT_EQ(field(w, "As_nro")->toolTip(), "Haku luettelosta = Control-Enter");

    std::vector<reg::RelationSearch> searches;
    host->search = [&](const reg::RelationSearch& s) {
        searches.push_back(s);
        return QStringLiteral("1002");
    };
    press("As_nro", Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].table, "ASIAKK");
    EXPECT_EQ(searches[0].column, "ASIAKASNUM");
    EXPECT_EQ(searches[0].third, "NIMI");
    EXPECT_EQ(searches[0].formCommand, "Asiakkaat");
    EXPECT_EQ(field(w, "As_nro")->text(), "1002");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Beta Oy");
    EXPECT_EQ(display(w, "KATUOSOITE", "R 1")->text(), "Betakatu 2");
    EXPECT_FALSE(w->state.RelaatioAvainMuuttui);

    // The delivery address of relation 2 lists the customer's addresses only.
    host->search = [&](const reg::RelationSearch& s) {
        searches.push_back(s);
        return QString();
    };
    press("ToimitusOsNro", Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[1].condition, QString("asiakasnumero = 1002"));
    // The relation's pick button runs the same look-up.
    w->relationPick(0);
    EXPECT_EQ(searches.size(), 3u);
}

// The record search's edit button opens the customer register's modal twin
// on the row the user chose; when the user closes it, the customer's key is
// back in the search, and Enter puts it into the invoice.
TEST_F(InvoiceFields, TheSearchsEditButtonOpensTheCustomerRegisterAndItsKeyComesBack) {
    dispatch::installDispatcher();
    auto topLevel = [](const QString& name) -> QWidget* {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible()) return top;
        return nullptr;
    };
    QString twinKey;
    QString keyBack;
    // Each window is answered when it is on screen: the customer register
    // first (it opens inside the search's button), then the search.
    QTimer twinPoll;
    QObject::connect(&twinPoll, &QTimer::timeout, [&] {
        QWidget* twin = topLevel(QStringLiteral("Main_sub2"));
        if (!twin) return;
        twinPoll.stop();
        twinKey = text(twin, "Text1", 0)->text();
        twin->hide();
    });
    QTimer searchPoll;
    QObject::connect(&searchPoll, &QTimer::timeout, [&] {
        auto* search = qobject_cast<runtime::HenkHaku*>(topLevel(QStringLiteral("HenkHaku")));
        if (!search) return;
        searchPoll.stop();
        for (int row = 0; row < search->vaSpread1->rowCount(); ++row)
            if (search->vaSpread1->item(row, 0)->text() == u"1002")
                search->vaSpread1->setCurrentCell(row, 1);
        twinPoll.start(10);
        search->Command1->click();
        keyBack = search->TextHetu->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(search->TextHetu, &enter);
    });
    searchPoll.start(10);
    press("As_nro", Qt::Key_Return, Qt::ControlModifier);

    EXPECT_EQ(twinKey, "1002");
    EXPECT_EQ(keyBack, "1002");
    EXPECT_EQ(field(w, "As_nro")->text(), "1002");
    EXPECT_EQ(display(w, "NIMI", "R 1")->text(), "Beta Oy");
    EXPECT_EQ(topLevel(QStringLiteral("Main_sub2")), nullptr);
    runtime::setSuoritaToiminto(nullptr);
}

TEST_F(InvoiceFields, ALongTextEditedThroughEnterIsWrittenIntoTheRecord) {
    const QString sent = QStringLiteral("VL 1.3.2025");
    host->editor = [&](const reg::EditorRequest& r) {
        EXPECT_EQ(r.maxLength, 128);  // a text column shown as a memo field
        return std::optional<QString>(sent);
    };
    press("Lahetystapa", Qt::Key_Return);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003 AND Lahetystapa = 'VL 1.3.2025'"), 1);
    EXPECT_FALSE(DataControl::dataChanged(field(w, "Lahetystapa")));
}

TEST_F(InvoiceFields, AKeyMoveThatFailsAtTheSecondTableLeavesEveryTableUnchanged) {
    // The second table refuses the new key: it is already another row's.
    company->db().execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (5003, 'Vanha')");
    company->db().execute("INSERT INTO Asiakk (Asiakasnum, Nimi) VALUES (6003, 'Uusi')");
    w->model.checkDelete = QStringLiteral(
        "SELECT Lasku_nro FROM Ajorivit WHERE Lasku_nro = <Laskunro>\r\n"
        "SELECT Asiakasnum FROM Asiakk WHERE Asiakasnum = <Laskunro>");
    prompts().answer(ui::answer::Yes);
    EXPECT_FALSE(leave("Laskunro", "6003"));
    prompts().clear();
    w->Toolbar1_ButtonClick("tallenna");
    EXPECT_FALSE(messages().isEmpty());  // the refused write is reported
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 5003"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Laskut WHERE Laskunro = 6003"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ajorivit WHERE Lasku_nro = 5003"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Asiakk WHERE Asiakasnum = 5003 AND Nimi = 'Vanha'"), 1);
}

TEST_F(InvoiceFields, ControlEnterOnAPaymentTermEditsItsListAndOffersExactlyItsLines) {
    QComboBox* terms = nullptr;
    for (auto* c : w->findChildren<QComboBox*>("Combo1"))
        if (c->property("dataField").toString() == "Maksuehto") terms = c;
    ASSERT_TRUE(terms);
    reg::ListFieldHost* lists = reg::listFieldHostOf(*w);
    ASSERT_TRUE(lists);
    QString shown;
    lists->editor = [&](const reg::EditorRequest& r) {
        shown = r.text;
        return std::optional<QString>("7 pv netto\r\n21 pv netto\r\n60 pv netto");
    };
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QApplication::sendEvent(terms, &event);
    EXPECT_EQ(shown, "7 pv netto\r\n14 pv netto\r\n30 pv netto");
    QStringList offered;
    for (int i = 0; i < terms->count(); ++i) offered << terms->itemText(i);
    EXPECT_EQ(offered, (QStringList{"7 pv netto", "21 pv netto", "60 pv netto"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Koodit WHERE KoodiNimi = 'MAKSUEHTO' AND "
                    "KoodiTeksti = '7 pv netto' & Chr(13) & Chr(10) & '21 pv netto' & Chr(13) & "
                    "Chr(10) & '60 pv netto'"),
              1);
}

// Leaving a code-list field checks it against its column: a text longer than
// the column takes is cut to the length its label keeps.
TEST_F(InvoiceFields, LeavingACodeListFieldCutsItsTextToTheColumnsLength) {
    QComboBox* terms = nullptr;
    for (auto* c : w->findChildren<QComboBox*>("Combo1"))
        if (c->property("dataField").toString() == "Maksuehto") terms = c;
    ASSERT_TRUE(terms);
    const int i = terms->property("index").toInt();
    QWidget* label = qobject_cast<QWidget*>(runtime::controlElement(w, "Label2", i));
    ASSERT_TRUE(label);
    const int length = runtime::tagOf(label).toInt();
    ASSERT_GT(length, 0);
    reg::ListFieldHost* lists = reg::listFieldHostOf(*w);
    ASSERT_TRUE(lists);
    terms->setEditText(QString(length + 10, u'x'));
    EXPECT_TRUE(reg::Combo1_Validate(*lists, i));
    EXPECT_EQ(terms->currentText(), QString(length, u'x'));
    EXPECT_TRUE(messages().isEmpty());
}

// The product register rounded a gross price's half up (15,00 at 13,5 %
// gave 17,03) while the invoice row of the same product rounds it to the
// even cent (17,02). Typed into the register, the price now is what the
// invoice row charges.
TEST_F(RegisterWindowTest, AProductsGrossPriceRoundsItsHalfAsItsInvoiceRowDoes) {
    const QString path = useDemo(QStringLiteral("LASKU"));
    ASSERT_FALSE(path.isEmpty());
    db::Database d = db::Database::open(path);
    // Prices without VAT (the first column set).
    d.execute(QStringLiteral("UPDATE Yhtio SET ALV_Laskenta = '1'"));
    QPointer<reg::RegisterWindow> win = open(QStringLiteral("Tuotteet"));
    ASSERT_TRUE(win) << messages().join("\n").toStdString();
    ASSERT_TRUE(kx::test::activate(*win));
    ASSERT_NO_FATAL_FAILURE(clickButton(win, "uusi"));
    for (const auto& [column, typed] :
         {std::pair{"Tuotekoodi", "PYOR"}, std::pair{"Nimike", "Pyöristys"},
          std::pair{"Yks_hinta_netto", "15"}, std::pair{"Alv_pros", "13,5"}}) {
        QLineEdit* box = field(win, column);
        ASSERT_TRUE(box) << column;
        kx::test::click(box);
        box->selectAll();
        kx::test::typeText(QString::fromUtf8(typed) + u'\t');
    }
    EXPECT_EQ(field(win, "Yks_hinta")->text(), "17,02");
    win->close();
    QApplication::processEvents();
    EXPECT_EQ(d.openRecordset(QStringLiteral("SELECT Yks_hinta FROM Tuotteet WHERE Tuotekoodi = "
                                             "'PYOR'"),
                              db::RecordsetType::Snapshot)
                  .value(0)
                  .toMoney(),
              *platform::Money::parse(QStringLiteral("17.02")));
    if (win) delete win.data();
}
