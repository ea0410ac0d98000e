// The Finvoice import window: settings with the protected password, the
// download into the grid, a file opened, marks, display and save.

#include "finvoice_messages.h"
#include "purchase_fixture.h"
#include "core/context.h"
#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/grid/spread_grid.h"
#include "purchases/frmTuoOstolaskuja.h"
#include "runtime/web_browser2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace p = kx::purchases;
namespace ui = kx::platform::ui;

namespace {

// Base64 text can contain "/", which is written here as "\/", an escape JSON allows. Base64 holds
// no quote or backslash of its own, so the result can be pasted between quotes in a hand-built
// reply.
QByteArray b64(const QByteArray& bytes) { return bytes.toBase64().replace("/", "\\/"); }

// Saves a picture of the widget when the screenshot folder is given.
void screenshot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("KX_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    // The widget is shown and its pending events are run first, so that layout and painting are
    // done before the picture is taken. The result of the save is not checked: a picture that
    // cannot be written does not fail a test.
    w.show();
    QCoreApplication::processEvents();
    w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
}

// Fixture that stands in for the server and the browser window. Requests of the import window end
// up in bodies, replies come from answers, and the displayed page is kept as text in shownHtml, so
// the tests need neither a network nor a user.
class ImportWindow : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open(QString());
        // A request is noted before it is answered, so bodies shows even those with no reply
        // queued; these get an empty string. Replies are handed out first in, first out, so a test
        // must queue them in the order the window asks.
        window.relay = [this](const QString& body) {
            bodies << body;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        // The page is copied as HTML during the call, so later checks read shownHtml and do not
        // need the browser object any more.
        window.showBrowser = [this](kx::runtime::webBrowser2& browser) {
            shownHtml = browser.WebBrowser1->toHtml();
            screenshot(browser, "import_display.png");
        };
        // The form is loaded last, when the company is open and both hooks are in place. Tests
        // that create a further window must call Form_Load themselves.
        window.Form_Load();
    }
    p::frmTuoOstolaskuja window;
    QStringList answers, bodies;
    QString shownHtml;
};

}  // namespace

TEST_F(ImportWindow, OpensWithDefaultsAndKeepsThePasswordProtected) {
    EXPECT_EQ(window.windowTitle(), u"Ostolaskujen tuonti - finvoice"_s);
    EXPECT_EQ(window.SSTab1->currentIndex(), 1);  // no "Palvelimelta": the file tab
    EXPECT_EQ(window.comboMaxInvCnt->currentText(), u"40"_s);
    EXPECT_FALSE(window.cmdShow->isEnabled());
    const QDate today = QDate::currentDate();
    // The default start is the first day of the previous month. On 15.1.2026 the day becomes
    // 1.1.2026, and one month back gives "01.12.2025", so the turn of the year needs no case of
    // its own.
    EXPECT_EQ(window.txtDateFrom->text(),
              QDate(today.year(), today.month(), 1).addMonths(-1).toString(u"dd.MM.yyyy"_s));
    window.Text0_1->setText(u"tunnus"_s);
    window.Text0_2->setText(u"salainen"_s);
    window.CheckTallennaSalasana->setChecked(true);
    // Tab 0 is chosen because tab 1 is what a missing setting gives. Finding 0 again after the
    // reload therefore shows that the stored value was read.
    window.SSTab1->setCurrentIndex(0);
    // Closing the window is what writes the settings, so the fields must be filled before this and
    // the file read after it.
    window.close();
    const QString stored = kx::core::LueTiedostoAsetus(window.settingsFile(), u"Salasana"_s);
    // Both checks are needed: a password that was never stored would also pass the test that its
    // plain text is absent.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(u"salainen"_s));
    EXPECT_EQ(kx::core::LueTiedostoAsetus(window.settingsFile(), u"Palvelimelta"_s), u"0"_s);

    // A new window object shares no fields with the first, so whatever it shows after Form_Load
    // came from the settings file.
    p::frmTuoOstolaskuja again;
    again.Form_Load();
    EXPECT_EQ(again.Text0_2->text(), u"salainen"_s);
    EXPECT_TRUE(again.CheckTallennaSalasana->isChecked());
    EXPECT_EQ(again.SSTab1->currentIndex(), 0);
    // A value this user cannot read gives an empty box.
    kx::core::TallennaTiedostoAsetus(window.settingsFile(), u"Salasana"_s, stored.left(stored.size() - 4) + u"AAAA"_s);
    // The damaged value keeps its length and differs in its last four characters. The window must
    // notice this when reading the value back, and show neither garbled text nor an error.
    p::frmTuoOstolaskuja third;
    third.Form_Load();
    EXPECT_EQ(third.Text0_2->text(), QString());
    EXPECT_FALSE(third.CheckTallennaSalasana->isChecked());
}

TEST_F(ImportWindow, DownloadFillsTheGridWithMarksAndABadDateSendsNothing) {
    window.Text0_1->setText(u"tunnus"_s);
    window.Text0_2->setText(u"salainen"_s);
    window.txtDateFrom->setText(u"32.13.2026"_s);
    // The user name and password are already filled in, so the impossible date is the one thing
    // that can stop this download. The empty bodies show that the date is checked before the first
    // request.
    window.cmdDownloadXmlFiles_Click();
    EXPECT_EQ(prompts.last().prompt, u"Anna päivä muodossa pp.kk.vvvv"_s);
    EXPECT_TRUE(bodies.isEmpty());

    // This stored invoice has the number X, not W-2, so the file name is what ties it to the
    // second message: MSG-0002.zip is looked up as MSG_0002.pdf.
    run(u"INSERT INTO OSTOLASK (NRO, LASKUNRO, AS_NRO_HAK, Tiedosto) VALUES (1, 'X', 0, 'MSG_0002.pdf')"_s);
    window.txtDateFrom->setText(u"1.11.2026"_s);
    const QByteArray one = kx::test::message(u"W-1"_s, u"124,00"_s, {kx::test::kRow100, kx::test::kRow24}).toUtf8();
    const QByteArray two = kx::test::message(u"W-2"_s, u"24,00"_s, {kx::test::kRow24}).toUtf8();
    const QByteArray three = kx::test::message(u"W-3"_s, u"5,00"_s, {kx::test::kRow24}, {}, true, {}).toUtf8();
    // The first reply lists the files and the next three carry their contents, four in all. The
    // order must match the order in which the window fetches them.
    answers << uR"({"response":"Ok","files":{"1":"MSG-0001.zip","2":"MSG-0002.zip","3":"MSG-0003.zip"}})"_s;
    // The first pair is written out with its type because the list takes its element type from it;
    // the bare braces after it are then converted to the same pair.
    for (const auto& [name, xml] : {std::pair{"MSG-0001.zip", one}, {"MSG-0002.zip", two}, {"MSG-0003.zip", three}})
        answers << QString::fromLatin1(R"({"response":"Ok","data":{"file":")" + QByteArray(name) +
                                       R"(","xml":")" + b64(xml) + R"(","pdf":")" + b64("%PDF-1.4") + "\"}}");
    window.cmdDownloadXmlFiles_Click();
    ASSERT_EQ(window.vaSpread1->rowCount(), 3);
    EXPECT_EQ(window.vaSpread1->text(p::kColStatus, 1), u"Uusi lasku"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColStatus, 2), u"Tuplalasku"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColStatus, 3), u"Pankkitili puuttuu"_s);
    // An invoice without a bank account arrives unmarked, which keeps it out of the save further
    // down.
    EXPECT_EQ(window.vaSpread1->value(p::kColMark, 3), u"0"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColBooked, 1), u"124"_s);
    EXPECT_TRUE(window.cmdShow->isEnabled());
    EXPECT_EQ(prompts.last().prompt, u"Tietojen haku suoritettu. laskuja 3 kpl"_s);
    screenshot(window, "import_fetched.png");

    // A second download asks first because of the unsaved new invoice.
    prompts.clear();
    prompts.answer(ui::answer::Cancel);
    window.cmdDownloadXmlFiles_Click();
    // The question must come before the grid is emptied, because Cancel has to leave the three
    // rows as they were.
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"Taulukossa on uusia laskuja, joita ei ole tallennettu.\r\n\r\n"
              u"Taulukko tyhjennetään ennen laskujen hakua."_s);
    EXPECT_EQ(window.vaSpread1->rowCount(), 3);

    // Save: the marked new invoice only (the duplicate with No).
    prompts.clear();
    prompts.answer(ui::answer::No);  // duplicates: no; the unmarked row has no say
    window.cmdSave_Click();
    // One invoice was inserted by the test and one is saved from the grid, which makes two. The
    // duplicate was declined and the third row was not marked.
    EXPECT_EQ(count(u"OSTOLASK"_s), 2);
    EXPECT_EQ(window.vaSpread1->text(p::kColStatus, 1), u"Tallennettu"_s);
    // The new invoice gets number 2, the next after the inserted 1. Its file name is stored in the
    // form used for finding duplicates, with an underscore and the ending pdf.
    EXPECT_EQ(column(u"SELECT Tiedosto FROM OSTOLASK WHERE NRO = 2"_s), QStringList{u"MSG_0001.pdf"_s});
}

TEST_F(ImportWindow, AFileOpensIntoTheGridAndEachRowShowsItsOwnMessage) {
    const QString path = folder.file(u"laskut.xml"_s);
    {
        // The inner block closes the file, and so flushes it to disk, before the window opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QFile sample(kx::test::fixturePath(u"purchases/finvoice/finvoice_30_example.xml"_s));
        ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
        f.write(sample.readAll());
        // A second message is appended to the same file, which the window has to split into two
        // rows. It is written with one byte per letter, so the name with Ä and ä checked below
        // also shows that the text was decoded correctly.
        f.write(kx::test::message(u"F-1"_s, u"1,00"_s, {kx::test::kRow24}).toLatin1());
    }
    QStringList picked{path};
    // The list is captured by reference, so clearing picked later makes the same hook behave like
    // a cancelled dialog.
    window.chooseFiles = [&](const QString&) { return picked; };
    window.cmdOpenFile_Click();
    ASSERT_EQ(window.vaSpread1->rowCount(), 2);
    EXPECT_EQ(window.vaSpread1->text(p::kColInvoiceNo, 1), u"123456"_s);
    EXPECT_EQ(window.vaSpread1->text(7, 2), u"Äänekosken Kärry Oy"_s);
    // Cells are addressed column first, then row, so this selects row 1. The page shown must then
    // hold 123456 and nothing of F-1 from row 2.
    window.vaSpread1->setActiveCell(3, 1);
    window.cmdShow_Click();
    EXPECT_TRUE(shownHtml.contains(u"123456"_s)) << shownHtml.left(400).toStdString();
    EXPECT_FALSE(shownHtml.contains(u"F-1"_s));
    QFile tmp(QDir(folder.path()).filePath(u"tmp.xml"_s));
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    const QByteArray written = tmp.readAll();
    // The message is written out under a new heading: the XML declaration, then the stylesheet
    // line, then the message itself. The stylesheet is what lets a browser show the XML as an
    // invoice.
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n"
                                   "<?xml-stylesheet type=\"text/xsl\" href=\"Finvoice.xsl\"?>\r\n<Finvoice"));

    // A cancelled dialog reads nothing.
    picked.clear();
    window.cmdOpenFile_Click();
    EXPECT_EQ(window.vaSpread1->rowCount(), 2);
    prompts.answer(ui::answer::Ok);
    window.Command1_Click();
    EXPECT_EQ(window.vaSpread1->rowCount(), 0);
}

// A credit note's payment instruction asks 0,00: the credit used to be stored
// with the sum 0, open 0 and a booking difference of the whole credit, so it
// never reached the payments or the unpaid report. It is stored at its total.
TEST_F(ImportWindow, ACreditNoteFromAFileIsStoredAtItsTotalNotTheAmountItAsks) {
    const QString path = folder.file(u"hyvitys.xml"_s);
    ASSERT_TRUE(QFile::copy(
        kx::test::fixturePath(u"purchases/finvoice/hyvityslasku_30.xml"_s), path));
    window.chooseFiles = [&](const QString&) { return QStringList{path}; };
    // A real mouse click is used here and for saving, so the test also fails if a button is no
    // longer connected to its handler.
    QTest::mouseClick(window.cmdOpenFile, Qt::LeftButton);
    ASSERT_EQ(window.vaSpread1->rowCount(), 1);
    EXPECT_EQ(window.vaSpread1->text(p::kColToPay, 1), u"-50,20"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColDifference, 1), u"0"_s);
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    QTest::mouseClick(window.cmdSave, Qt::LeftButton);
    // The columns are joined into one text to compare them at once. Total and booked sum are both
    // -50.2, so the difference is 0, and the whole credit stays open.
    EXPECT_EQ(column(u"SELECT LASKU_MK & '|' & MAKSAMATTA & '|' & KIRJAUSERO & '|' & "
                     u"KIRJAUS_MK FROM OSTOLASK WHERE LASKUNRO = 'HYV-2'"_s),
              QStringList{u"-50.2|-50.2|0|-50.2"_s});
    // The two rows add up to the stored total: -40 + -10.2 = -50.2.
    EXPECT_EQ(column(u"SELECT YHTEENSA FROM ORIVIT ORDER BY RIVI"_s),
              (QStringList{u"-40"_s, u"-10.2"_s}));
}

TEST_F(ImportWindow, SeveralFilesChosenAtOnceAreReadOneAfterAnother) {
    // An operator's day comes as a file per invoice; the picker used to take
    // one file at a time. A file that cannot be read is named and the others
    // are still read.
    const QString first = folder.file(u"lasku1.xml"_s);
    const QString broken = folder.file(u"rikki.xml"_s);
    const QString second = folder.file(u"lasku2.xml"_s);
    QFile::copy(kx::test::fixturePath(u"purchases/finvoice/finvoice_30_example.xml"_s), first);
    QFile::copy(kx::test::fixturePath(u"purchases/finvoice/kulutuslasku_ennakkorivi_30.xml"_s),
                second);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The byte C4 opens a two-byte UTF-8 character, but "<" follows it and cannot be its
        // second byte, so the file is invalid.
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Finvoice>\xC4</Finvoice>");
    }
    // The broken file stands in the middle, so the row from the last file proves that reading went
    // on after the error.
    window.chooseFiles = [&](const QString&) { return QStringList{first, broken, second}; };
    prompts.answer(ui::answer::Ok);
    window.cmdOpenFile_Click();
    ASSERT_EQ(window.vaSpread1->rowCount(), 2);
    EXPECT_EQ(window.vaSpread1->text(p::kColInvoiceNo, 1), u"123456"_s);
    EXPECT_EQ(window.vaSpread1->text(p::kColInvoiceNo, 2), u"778899"_s);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt,
              u"Tiedosto "_s + broken + u": Tiedostossa on virheellinen UTF-8-merkki."_s);
    EXPECT_EQ(window.txtKansio->text(), first);
}

TEST_F(ImportWindow, TheDateBoxesTakeAPickedDayAndSayWhenLeftWithoutADate) {
    struct Case {
        QString typed;
        bool tells;
    };
    // 31.2.2026 has the right form but is no real day, so a check of the pattern alone would let
    // it through. An empty box is told about as well.
    const Case cases[] = {{u"1.11.2026"_s, false}, {u"31.2.2026"_s, true}, {u"huomenna"_s, true},
                          {QString(), true}};
    for (QLineEdit* box : {window.txtDateFrom, window.txtDateTo}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            prompts.clear();
            box->setText(c.typed);
            // The event is sent straight to the box, so the test does not depend on the window
            // being visible or having the focus.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &out);
            EXPECT_EQ(prompts.shown().empty() ? QString() : prompts.last().prompt,
                      c.tells ? u"Anna päivä muodossa pp.kk.vvvv"_s : QString());
            EXPECT_EQ(box->text(), c.typed);  // kept as typed
        }
        // The window losing focus is not the user leaving the box.
        prompts.clear();
        // The box is still empty from the last case and would be told about if left with Tab. The
        // silence here thus comes from the reason of the event, not from the contents.
        QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(box, &away);
        EXPECT_TRUE(prompts.shown().empty());
    }
    // While a box holds no date nothing is sent.
    window.Text0_1->setText(u"tunnus"_s);
    window.Text0_2->setText(u"salainen"_s);
    // Both date boxes still hold the empty text of the last case.
    window.cmdDownloadXmlFiles_Click();
    EXPECT_TRUE(bodies.isEmpty());

    // The calendar's day goes into its box; a cancelled calendar leaves it.
    QDate picked(2026, 3, 9);
    // The hook reads picked at the time of the call, and a null QDate stands for a cancelled
    // calendar.
    window.pickDay = [&](const QPoint&) { return picked; };
    window.cmdDatePicker1->click();
    window.cmdDatePicker2_Click();
    // A picked day is written without leading zeros, unlike the default date, which has two digits
    // for day and month.
    EXPECT_EQ(window.txtDateFrom->text(), u"9.3.2026"_s);
    EXPECT_EQ(window.txtDateTo->text(), u"9.3.2026"_s);
    picked = QDate();
    window.cmdDatePicker1_Click();
    EXPECT_EQ(window.txtDateFrom->text(), u"9.3.2026"_s);
    EXPECT_EQ(window.cmdDatePicker1->toolTip(), u"Hae päiväys kalenterista"_s);
}

TEST_F(ImportWindow, TheWindowKeepsItsPlaceInItsOwnSection) {
    // The path must be set before the window is closed, since closing writes the place and size to
    // this file.
    kx::core::IkkunaTiedosto = folder.file(u"kx4700_test.wnd"_s);
    window.resize(790, 550);
    window.close();
    const QString text = kx::core::decodeTextBytes(kx::test::readFileBytes(kx::core::IkkunaTiedosto));
    EXPECT_TRUE(text.contains(u"[IMPORT_FINVOICE]"_s)) << text.toStdString();
    p::frmTuoOstolaskuja again;
    again.Form_Load();
    EXPECT_EQ(again.size(), QSize(790, 550));
}
