/*
 * Drives the field events of a register window, partly as real Qt events through FieldEventFilter
 * and partly by calling the Text1_ functions directly. Everything outside the fields is reached
 * through the callbacks of FieldHost, which the fixture fills with small recorders, so a test acts
 * on a box and then reads what the host was asked to do. Questions to the user go to
 * ScriptedPrompts, whose answers must be queued before the action that asks. Edition, locale and
 * column behaviours are shared by the whole process and are put back after each test.
 */
#include "register/fields/field_events.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"
#include "register/definitions/definition_model.h"
#include "register/fields/column_behaviours.h"
#include "register/fields/field_exit_events.h"
#include "register/fields/list_field_events.h"
#include "runtime/controls.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

namespace {

namespace ui = kx::platform::ui;
using namespace kx::reg;

// A window with the fields of a small invoice: Text1(i) with its tag and
// column, Label1(i) with its title, and a record of stored values.
class FieldWindow : public ::testing::Test {
  protected:
    struct Line {
        const char* tag;
        const char* column;
        const char* title;
        const char* stored;  // nullptr: Null
    };
    // Owns the labels, the boxes and the filter through Qt parentage, so the raw pointers below
    // are never deleted by hand.
    QWidget window_;
    QList<QLineEdit*> boxes_;
    // Null and an empty text look the same in a box; only this list keeps them apart.
    QList<std::optional<QString>> stored_;
    QList<bool> changed_;
    // Receives the text of a field when it gets the focus. The host holds its address, so tests
    // that call the event functions without a focus event fill it themselves.
    QString startText_;
    int unlocked_ = 0;
    // Indexes of the fields whose calculations were run, in order. An empty list after a refusal
    // shows that nothing was calculated from a bad value.
    QList<int> evaluated_;
    QList<int> lookedUp_;
    QList<std::pair<int, QString>> storedTexts_;
    ui::ScriptedPrompts prompts_;
    FieldHost host_;
    FieldEventFilter* filter_ = nullptr;

    void SetUp() override {
        kx::core::resetContext();
        kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        // The tests name fields by their place in this table: 0 is the key, 1 the date, 2 the
        // customer number, 3 the amount, 4 the memo, 5 the phone number and 6 Tulolaji. Insert new
        // fields at the end, or the indexes in the tests shift.
        const Line lines[] = {
            {"N0 UpdatableKeyField", "LASKUNRO", "Laskunumero", "5"},
            {"P", "PAIVAYS", "Päiväys", "1.3.2024"},
            {"N0", "ASIAKASNUMERO", "Asiakasnumero", "12"},
            {"N2", "SUMMA", "Summa", "10,00"},
            {"M", "LISATIEDOT", "Lisätiedot", "muistio"},
            {"K", "PUHELIN", "Puhelin", ""},
            {"K", "Tulolaji", "Tulolaji", nullptr},
        };
        auto* layout = new QVBoxLayout(&window_);
        for (int i = 0; i < int(std::size(lines)); ++i) {
            auto* label = new QLabel(QString::fromUtf8(lines[i].title), &window_);
            // The name and index are how the label is found again, as controlElement does with
            // "Label1" and 6 further down.
            kx::runtime::setControlIndex(label, "Label1", i);
            auto* box = new QLineEdit(&window_);
            kx::runtime::setControlIndex(box, "Text1", i);
            kx::runtime::setTag(box, QString::fromLatin1(lines[i].tag));
            box->setProperty("dataField", QString::fromLatin1(lines[i].column));
            stored_ << (lines[i].stored ? std::optional<QString>(QString::fromUtf8(lines[i].stored))
                                        : std::nullopt);
            box->setText(stored_.back().value_or(QString()));
            changed_ << false;
            layout->addWidget(label);
            layout->addWidget(box);
            boxes_ << box;
            // textEdited comes from the user's typing only, not from setText, so loading the
            // stored value above leaves the field unchanged.
            QObject::connect(box, &QLineEdit::textEdited, box, [this, i] { changed_[i] = true; });
        }
        host_.window = &window_;
        host_.definitionName = QStringLiteral("LASKUT.FLD");
        host_.startText = &startText_;
        // Makes the customer number the key of relation 1. Its hint, its Control-Enter search and
        // the refill of relation 1 all follow from this index.
        host_.relation1KeyField = 2;
        host_.hasRows = true;
        host_.isChanged = [this](int i) { return changed_[i]; };
        host_.setChanged = [this](int i, bool c) { changed_[i] = c; };
        host_.storedText = [this](int i) { return stored_[i]; };
        // The number 7 stands for a key already in use; other keys are free.
        host_.keyTaken = [](QLineEdit* key) { return key->text() == u"7"; };
        host_.evaluate = [this](int i) { evaluated_ << i; };
        host_.unlock = [this] {
            ++unlocked_;
            for (QLineEdit* box : boxes_) box->setReadOnly(false);
        };
        host_.definitionValue = [](const QString& section, const QString& key) {
            if (section == u"DialWindow" && key == u"DialNumber") return QStringLiteral("PUHELIN,GSM");
            return QString();
        };
        host_.storage = [](int i) { return FieldStorage{i == 4 ? 12 : 10, {}, 50, 0}; };
        host_.storeLongText = [this](int i, const QString& t) { storedTexts_ << std::pair{i, t}; };
        host_.relationLookup = [this](int i) { lookedUp_ << i; };
    }
    void TearDown() override {
        kx::core::setUserLocale(std::nullopt);
        kx::core::resetContext();
        // Entries registered by a test may hold references to its local variables, as the picker
        // that counts its calls does. They must be gone before another window looks them up.
        unregisterColumnBehaviours();
        // The program's own entries come back for the windows of later tests.
        registerRegisterColumnBehaviours();
        registerFieldExitBehaviours();
    }
    void watch() {
        // Needed only by tests that send Qt events; the Text1_ functions work on the host without
        // it.
        filter_ = new FieldEventFilter(host_, &window_);
        filter_->watchFields();
    }
    void lock() {
        for (QLineEdit* box : boxes_) box->setReadOnly(true);
    }
    // A key as the user presses it in field i; true when the field got it.
    bool press(int i, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        // sendEvent delivers at once and through the event filters, so the result can be checked
        // on the next line.
        QApplication::sendEvent(boxes_[i], &event);
        return event.isAccepted();
    }
    void type(int i, const QString& text) {
        boxes_[i]->setText(text);
        // setText emits no textEdited, so the flag that typing would set is set by hand.
        changed_[i] = true;
    }
};

TEST_F(FieldWindow, ALockedFieldAsksTheUnlockQuestionOnBackspaceAndOnALetter) {
    watch();
    lock();
    prompts_.answer(ui::answer::Yes);
    press(3, Qt::Key_Backspace);
    ASSERT_EQ(prompts_.shown().size(), 1u);
    EXPECT_TRUE(prompts_.last().prompt.startsWith("Tiedot on lukittu."));
    EXPECT_EQ(unlocked_, 1);
    EXPECT_EQ(boxes_[3]->text(), "10,00");  // the Backspace itself is dropped

    // The Yes above made every box writable, so the fields have to be locked again before the next
    // key can ask.
    lock();
    prompts_.answer(ui::answer::Yes);
    press(3, Qt::Key_A, {}, "a");
    EXPECT_EQ(prompts_.shown().size(), 2u);
    EXPECT_EQ(unlocked_, 2);
    EXPECT_EQ(boxes_[3]->text(), "10,00");  // the letter is dropped too

    lock();
    prompts_.answer(ui::answer::No);
    press(3, Qt::Key_A, {}, "a");
    EXPECT_EQ(unlocked_, 2);
    // The memo field is always locked and never asks.
    press(4, Qt::Key_Backspace);
    press(4, Qt::Key_B, {}, "b");
    // Three questions came from the amount field; the two memo keys added none.
    EXPECT_EQ(prompts_.shown().size(), 3u);
}

// The English edition and the modal twin ask too: they dropped the keys in
// a locked field without a word (this test pinned that before).
TEST_F(FieldWindow, TheEnglishEditionAndTheModalTwinAskToo) {
    lock();
    kx::core::setEdition("UK");
    prompts_.answer(kx::platform::ui::answer::No);
    EXPECT_FALSE(Text1_KeyDown(host_, 3, 8, 0));
    EXPECT_TRUE(prompts_.last().prompt.startsWith(QStringLiteral("The data is locked.")));
    // Back to the default edition, so that the modal flag is the only thing that differs in the
    // second half.
    kx::core::resetContext();
    host_.modal = true;
    prompts_.answer(kx::platform::ui::answer::Yes);
    EXPECT_TRUE(Text1_KeyPress(host_, 3, 'a'));
    EXPECT_EQ(prompts_.shown().size(), 2u);
    // The first question was answered No, so the single unlock comes from the modal window.
    EXPECT_EQ(unlocked_, 1);
}

TEST_F(FieldWindow, TheHintsShow) {
    watch();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(boxes_[2], &in);
    EXPECT_EQ(boxes_[2]->toolTip(), "Haku luettelosta = Control-Enter");
    // Getting the focus also remembers the text and selects it whole.
    EXPECT_EQ(startText_, "12");
    EXPECT_EQ(boxes_[2]->selectedText(), "12");
    QApplication::sendEvent(boxes_[1], &in);
    EXPECT_EQ(boxes_[1]->toolTip(), "");

    ColumnBehaviour picker;
    picker.hint = QStringLiteral("Paina Control-Enter = Hae Tulorekisterin tulolaji");
    // Registered after the filter was set up and still found, because the hint is looked up when
    // the event arrives.
    registerColumnBehaviour("Tulolaji", picker);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(boxes_[6], &enter);
    EXPECT_EQ(boxes_[6]->toolTip(), "Paina Control-Enter = Hae Tulorekisterin tulolaji");
    auto* label = qobject_cast<QLabel*>(kx::runtime::controlElement(&window_, "Label1", 6));
    QApplication::sendEvent(label, &enter);
    EXPECT_EQ(label->toolTip(), "Paina Control-Enter = Hae Tulorekisterin tulolaji");
    // The pointer over the relation key field clears its focus hint.
    QApplication::sendEvent(boxes_[2], &enter);
    EXPECT_EQ(boxes_[2]->toolTip(), "");
    // Memo fields keep the remembered text of the field before.
    QApplication::sendEvent(boxes_[4], &in);
    EXPECT_EQ(startText_, "1.3.2024");
}

TEST_F(FieldWindow, ARefusedNumberGetsTheStoredValueBackAndKeepsTheFocus) {
    startText_ = QStringLiteral("12");
    type(2, QStringLiteral("abc"));
    // True means the focus stays in the field.
    EXPECT_TRUE(Text1_Validate(host_, 2));
    EXPECT_EQ(prompts_.last().prompt, "Numerotieto 'Asiakasnumero' on virheellinen.");
    EXPECT_EQ(boxes_[2]->text(), "12");
    // With the old value back the field no longer counts as edited, which is why the second
    // attempt below passes.
    EXPECT_FALSE(changed_[2]);
    EXPECT_TRUE(evaluated_.isEmpty());
    // The next attempt to leave succeeds.
    EXPECT_FALSE(Text1_Validate(host_, 2));
}

TEST_F(FieldWindow, APassedFieldIsNormalisedAndItsCalculationsFollow) {
    watch();
    // Qt sends focus events only in an active window, so it has to be shown and activated before
    // setFocus can trigger the real leaving of a field.
    window_.show();
    QApplication::setActiveWindow(&window_);
    boxes_[3]->setFocus();
    QApplication::processEvents();
    type(3, QStringLiteral(" 2,675 "));
    boxes_[5]->setFocus();  // leaves field 3
    QApplication::processEvents();
    // The blanks go and N2 rounds to two decimals. As a double, 2.675 lies slightly below the
    // half, so rounding the binary value directly would give 2,67; the half must be judged on the
    // decimal text.
    EXPECT_EQ(boxes_[3]->text(), "2,68");
    EXPECT_EQ(evaluated_, (QList<int>{3}));
    EXPECT_TRUE(prompts_.shown().empty());
}

TEST_F(FieldWindow, ATakenKeyIsRefusedAndAChangedOneNeedsConsent) {
    startText_ = QStringLiteral("5");
    type(0, QStringLiteral("7"));
    // A taken key is refused with a message alone. The consent question comes only for a free key,
    // so no answer is queued here.
    EXPECT_TRUE(Text1_Validate(host_, 0));
    EXPECT_TRUE(prompts_.last().prompt.startsWith("Tietoa '7' ei voi tallentaa."));
    EXPECT_EQ(boxes_[0]->text(), "5");

    type(0, QStringLiteral("8"));
    prompts_.answer(ui::answer::No);
    EXPECT_TRUE(Text1_Validate(host_, 0));
    EXPECT_EQ(prompts_.last().prompt, "Avaintiedon vaihto: 5 -> 8\n\nJatketaanko?");
    EXPECT_EQ(boxes_[0]->text(), "5");

    // Typed again because the No put 5 back.
    type(0, QStringLiteral("8"));
    prompts_.answer(ui::answer::Yes);
    EXPECT_FALSE(Text1_Validate(host_, 0));
    EXPECT_EQ(boxes_[0]->text(), "8");
    // One entry for three attempts: the two refused ones started no calculation.
    EXPECT_EQ(evaluated_, (QList<int>{0}));
}

TEST_F(FieldWindow, DateKeysEscapeAndTheRelationLookUp) {
    watch();
    startText_ = QStringLiteral("1.3.2024");
    boxes_[1]->setText(QStringLiteral("31.1.2024"));
    press(1, Qt::Key_F7);
    // A month on from 31 January is 31 February, which runs over the 29 days of 2024 into 2 March.
    EXPECT_EQ(boxes_[1]->text(), "2.3.2024");
    EXPECT_TRUE(changed_[1]);
    press(1, Qt::Key_F6, Qt::ShiftModifier);
    // Shift turns F6 into a week back: 2 March less seven days is 24 February in a leap year.
    EXPECT_EQ(boxes_[1]->text(), "24.2.2024");
    press(1, Qt::Key_Escape);
    EXPECT_EQ(boxes_[1]->text(), "1.3.2024");
    // F5 in another date code does nothing.
    kx::runtime::setTag(boxes_[1], "PT");
    press(1, Qt::Key_F5);
    EXPECT_EQ(boxes_[1]->text(), "1.3.2024");

    press(2, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(lookedUp_, (QList<int>{2}));
    press(2, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    press(2, Qt::Key_Return);
    // Still one look-up: Enter alone, or with Shift added to Control, does not count as
    // Control-Enter.
    EXPECT_EQ(lookedUp_, (QList<int>{2}));
}

TEST_F(FieldWindow, EnterOpensALongTextWholeAndStoresTheEdit) {
    const QString memo(10000, u'm');
    // Only the stored value is replaced; the box still shows "muistio". The editor must therefore
    // get its text from the record, not from the box.
    stored_[4] = memo;
    std::vector<EditorRequest> asked;
    host_.editor = [&](const EditorRequest& r) {
        asked.push_back(r);
        return std::optional<QString>(r.text + u'!');
    };
    EXPECT_TRUE(Text1_KeyDown(host_, 4, 13, 0));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QString::fromUtf8("Lisätiedot"));
    EXPECT_EQ(asked[0].text, memo);
    ASSERT_EQ(storedTexts_.size(), 1);
    EXPECT_EQ(storedTexts_[0].second, memo + u'!');
}

TEST_F(FieldWindow, ARegisteredPickerTakesControlEnterInTheModelessWindowOnly) {
    int picked = 0;
    ColumnBehaviour picker;
    // Counts the call and returns true, which reports the key as handled.
    picker.controlEnter = [&](QWidget*, int) { return ++picked, true; };
    registerColumnBehaviour("Tulolaji", picker);
    EXPECT_TRUE(Text1_KeyDown(host_, 6, 13, 2));
    EXPECT_EQ(picked, 1);
    host_.modal = true;
    EXPECT_TRUE(Text1_KeyDown(host_, 6, 13, 2));  // the relation look-up instead
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(lookedUp_, (QList<int>{6}));
}

TEST_F(FieldWindow, ControlEnterOnTheCustomerNumberSearchesAndFillsTheDisplayFields) {
    // With no look-up callback in the host, Control-Enter runs the built-in search, which asks
    // host_.search.
    host_.relationLookup = nullptr;
    auto* label = kx::runtime::controlElement(&window_, "Label1", 2);
    // The part before the bar supplies the table, the column and the third value of the search, as
    // checked below.
    kx::runtime::setTag(label, "ASIAKK,ASIAKASNUM,NIMI|ASIAKK,NIMI,ASIAKASNUM,NIMI");
    host_.definitionValue = [](const QString& section, const QString& key) {
        return section == u"Form" && key == u"RelationForm" ? QStringLiteral("Asiakkaat") : QString();
    };
    std::vector<RelationSearch> searches;
    QString answer = QStringLiteral("31");
    // Takes answer by reference, so the same callback plays a cancelled search once the text is
    // cleared.
    host_.search = [&](const RelationSearch& s) {
        searches.push_back(s);
        return answer;
    };
    bool changing = false;
    QList<std::pair<int, bool>> refills;
    host_.relationKeyChanging = &changing;
    // Notes the flag at the moment of the call; checking it afterwards could not show that it was
    // set during the refill.
    host_.refillRelation = [&](int relation) { refills << std::pair{relation, changing}; };
    EXPECT_TRUE(Text1_KeyDown(host_, 2, 13, 2));
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].table, "ASIAKK");
    EXPECT_EQ(searches[0].column, "ASIAKASNUM");
    EXPECT_EQ(searches[0].third, "NIMI");
    EXPECT_EQ(searches[0].formCommand, "Asiakkaat");
    EXPECT_EQ(boxes_[2]->text(), "31");
    EXPECT_TRUE(changed_[2]);
    // The display fields refill while the key change runs, so their
    // calculations follow.
    EXPECT_EQ(refills, (QList<std::pair<int, bool>>{{1, true}}));
    EXPECT_FALSE(changing);
    // A cancelled search changes nothing.
    answer.clear();
    changed_[2] = false;
    relationLookUp(host_, 2);
    EXPECT_EQ(boxes_[2]->text(), "31");
    EXPECT_FALSE(changed_[2]);
    EXPECT_EQ(refills.size(), 1);
    // Another field is no relation key.
    relationLookUp(host_, 3);
    // The second search is the cancelled one; field 3 never got as far as asking.
    EXPECT_EQ(searches.size(), 2u);
}

// QDesktopServices calls its handler by slot name, so the class needs Q_OBJECT, and with it the
// moc include at the end.
class TelRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST_F(FieldWindow, F2OnASelectedNumberReachesTheTelHandler) {
    watch();
    TelRecorder recorder;
    QDesktopServices::setUrlHandler("tel", &recorder, "open");
    boxes_[5]->setText(QStringLiteral("+358 40 123 4567"));
    boxes_[5]->selectAll();
    press(5, Qt::Key_F2);
    // A field whose column is not listed for dialling dials nothing.
    boxes_[3]->selectAll();
    press(3, Qt::Key_F2);
    // With a dialling program named, the program gets the number instead.
    host_.definitionValue = [](const QString&, const QString& key) {
        return key == u"DialNumber" ? QStringLiteral("PUHELIN") : QStringLiteral("true");
    };
    // Sets up a filter from the host as it now stands, with the program named.
    watch();
    boxes_[5]->selectAll();
    press(5, Qt::Key_F2);
    // Done before the assertion, which may leave the test early: the handler must not outlive the
    // local recorder.
    QDesktopServices::unsetUrlHandler("tel");
    // One address from three F2 presses: the unlisted column and the named program do not reach
    // the handler.
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened[0].toString(), "tel:+358401234567");
}

}  // namespace

#include "field_events_test.moc"
