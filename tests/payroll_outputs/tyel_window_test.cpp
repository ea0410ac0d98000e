// The TyEL report window: its period defaults, what a build shows, the
// identity-code question, saving the file, what it remembers, and what its
// send and its list hand to the e-filing transfer.

#include "common/screenshot.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "dispatch/openers.h"
#include "payroll/files/tyel_ages.h"
#include "payroll/files/tyel_records.h"
#include "payroll/outputs/tyel_tilitys.h"
#include "payroll/payroll_fixture.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"
#include "shell/shell_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::outputs::TYELTilitys;
using platform::Value;
namespace answer = platform::ui::answer;
namespace style = platform::ui::style;

// Drives the TyEL report window through its own methods and fields against a small seeded company,
// with a fixed date for today and scripted answers to its questions. A test opens a window, picks
// the kind and period in the combos, calls the click handler itself and then builds, saves or
// sends. A build reads the company's insurance number, the employees and their pays, and leaves
// the records in Text2, the rows in vaSpread1 and a caption on the first tab. HaeData gives those
// records as the text that the saved file and the transfer carry. The save and send clicks build
// first, while TallennaTyelTiedosto takes what is already there. Prompts gather over calls, so
// tests clear them before a step whose messages they count.
class TyelWindow : public PayrollCompany {
  protected:
    // May 2025 is the month a window opened with the default today reports. Employee 1's 2500.25
    // and 100 make 2600.25, and employee 2's 1000 brings the total to 3600.25, so counting the YEL
    // pay or April's 50 would show in the sums. The two insurance numbers differ on purpose: the
    // monthly records carry LELTunnus and the annual ones TELVakuutus. The Finnish locale matters
    // for the amounts compared with a decimal comma.
    void SetUp() override {
        PayrollCompany::SetUp();
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
        core::TietokantaPolku = path;
        core::OhjelmaKoodi = u"PALKA"_s;
        shell::resetShellHooks();
        run("UPDATE Yhtio SET TELVakuutus = '56-1234567', LELTunnus = '56-7654321'");
        person(1, u"Aalto Aino"_s, u"010190-123M"_s);
        person(2, u"Berg Bertta"_s, u"150285-456X"_s);
        person(3, u"Cedergren Carl"_s, u"300575-7896"_s);
        pay(1, QDate(2025, 5, 30), u"TYEL"_s, "2500.25");
        pay(1, QDate(2025, 5, 15), u"TYEL"_s, "100");
        pay(2, QDate(2025, 5, 30), u"TYEL-KK"_s, "1000");
        pay(3, QDate(2025, 5, 30), u"YEL"_s, "999");  // not under TyEL
        pay(2, QDate(2025, 4, 30), u"TYEL"_s, "50");  // another month
    }
    // Hooks, context and locale are shared by the whole process, so they are put back for the next
    // test. A hook set by a test captures that test's locals by reference and must not outlive it.
    void TearDown() override {
        shell::resetShellHooks();
        core::resetContext();
        core::setUserLocale(std::nullopt);
        PayrollCompany::TearDown();
    }
    void person(int id, const QString& name, const QString& sotu) {
        db.execute(u"INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu, TyosuhteenAlku) VALUES "
                   "(?, ?, ?, ?)"_s,
                   {Value(id), Value(name), Value(sotu), Value(QDate(2020, 2, 3))});
    }
    // The age is stored as 0, so an age found after a build can only have been written by it: the
    // code 010190 gives 35 in May 2025. The amount is text, turned into money by eur, which keeps
    // the cents exact.
    void pay(int henkilo, QDate date, const QString& system, const char* taxable) {
        db.execute(u"INSERT INTO Palkat (HenkiloId, Maksupv, ElmPerinta, Verollinen, "
                   "Palkansaajan_ika) VALUES (?, ?, ?, ?, 0)"_s,
                   {Value(henkilo), Value(date), Value(system), Value(eur(taxable))});
    }
    // The clock must be set before Form_Load, because loading derives the default month and the
    // year list from it. With the default 10.6.2025 the window opens on May 2025.
    void open(TYELTilitys& w, QDate today = QDate(2025, 6, 10)) {
        w.today = [today] { return today; };
        w.Form_Load();
    }
    QStringList years(const TYELTilitys& w) const {
        QStringList out;
        for (int i = 0; i < w.comboVuosi->count(); ++i) out << w.comboVuosi->itemText(i);
        return out;
    }
    // Pads to the 52 characters of the name field. A longer name would come back uncut, so this
    // only suits names that fit.
    static QString name52(const QString& name) { return name.leftJustified(52, u' '); }

    platform::ui::ScriptedPrompts prompts;
};

TEST_F(TyelWindow, ThePeriodDefaultsToTheMonthBeforeAndJanuaryToDecember) {
    // January is the case that crosses a year: on 15.1.2026 the default is December 2025, though
    // the year list still runs to 2026. The list then holds a blank, 2024, 2025 and 2026, so the
    // default is not its last entry. 31.12.2025 checks that the last day of a long month still
    // steps back to November.
    const struct {
        QDate today;
        QString month;
        QString year;
    } cases[] = {{QDate(2026, 1, 15), u"Joulukuu"_s, u"2025"_s},
                 {QDate(2025, 6, 10), u"Toukokuu"_s, u"2025"_s},
                 {QDate(2025, 12, 31), u"Marraskuu"_s, u"2025"_s}};
    for (const auto& c : cases) {
        TYELTilitys w;
        open(w, c.today);
        EXPECT_EQ(w.comboKk->currentText(), c.month) << c.today.toString().toStdString();
        EXPECT_EQ(w.comboVuosi->currentText(), c.year);
        const int y = c.today.year();
        EXPECT_EQ(years(w), QStringList({QString(), QString::number(y - 2), QString::number(y - 1),
                                         QString::number(y)}));
        EXPECT_EQ(w.comboAineisto->currentText(), u"Kuukausitilitys"_s);
        EXPECT_EQ(w.SSTab1->tabText(0), u"TyEL tilitystiedot"_s);
    }
    // An annual report has no month, so choosing it blanks and locks the month list. Going back
    // must bring the default month again, not leave the blank, since a monthly build without a
    // month stops.
    TYELTilitys w;
    open(w, QDate(2026, 1, 15));
    w.comboAineisto->setCurrentIndex(1);
    w.comboAineisto_Click();
    EXPECT_EQ(w.comboKk->currentIndex(), 0);
    EXPECT_FALSE(w.comboKk->isEnabled());
    w.comboAineisto->setCurrentIndex(0);
    w.comboAineisto_Click();
    EXPECT_EQ(w.comboKk->currentText(), u"Joulukuu"_s);
    EXPECT_TRUE(w.comboKk->isEnabled());
}

TEST_F(TyelWindow, TheMonthlyBuildShowsTheGridTheRecordsAndTheCaption) {
    TYELTilitys w;
    open(w);
    ASSERT_TRUE(w.MuodostaTyelAineisto());
    EXPECT_TRUE(prompts.shown().empty());
    // Each record is 80 characters. K is 1, the number right-aligned in 11, the identity code 11,
    // five blanks and the name 52, which makes 80. In the L record the sum is in cents,
    // zero-filled to nine digits: 2600.25 becomes 000260025 straight after the year, and the month
    // 05 follows 25 blanks later.
    const QString k1 = u"K 56-7654321010190-123M     "_s + name52(u"Aalto,Aino"_s);
    const QString l1 = u"L2      2025000260025"_s + QString(25, u' ') + u"05"_s + QString(31, u' ') +
                       u"3"_s;
    const QString k2 = u"K 56-7654321150285-456X     "_s + name52(u"Berg,Bertta"_s);
    const QString l2 = u"L2      2025000100000"_s + QString(25, u' ') + u"05"_s + QString(31, u' ') +
                       u"3"_s;
    EXPECT_EQ(w.HaeData(), k1 + u"\r\n"_s + l1 + u"\r\n"_s + k2 + u"\r\n"_s + l2);
    // Two employees and a total row. Cells are addressed column first, then row, both from 1, so
    // text(3, 3) is the total's sum and text(2, 3) its label.
    ASSERT_EQ(w.vaSpread1->rowCount(), 3);
    EXPECT_EQ(w.vaSpread1->text(1, 1), name52(u"Aalto,Aino"_s));
    EXPECT_EQ(w.vaSpread1->text(2, 2), u"150285-456X"_s);
    EXPECT_EQ(w.vaSpread1->text(3, 1), u"2600,25"_s);
    EXPECT_EQ(w.vaSpread1->text(1, 3), QString());
    EXPECT_EQ(w.vaSpread1->text(2, 3), u"Yhteensä"_s);
    EXPECT_EQ(w.vaSpread1->text(3, 3), u"3600,25"_s);
    EXPECT_EQ(w.SSTab1->tabText(0), u"TyEL-ilmoitus 05/2025"_s);
    keepPicture(w, "tyel_tilitys_grid.png", QSize(900, 480));
    w.SSTab1->setCurrentIndex(1);
    keepPicture(w, "tyel_tilitys_records.png", QSize(900, 480));

    // The ages were refreshed from the identity codes.
    EXPECT_EQ(db.openRecordset(u"SELECT Palkansaajan_ika FROM Palkat WHERE HenkiloId = 1"_s,
                               platform::db::RecordsetType::Snapshot)
                  .value(0)
                  .toInt(),
              35);

    // A month with nothing to report keeps the grid, says so and stops.
    w.comboKk->setCurrentIndex(3);
    prompts.clear();
    EXPECT_FALSE(w.MuodostaTyelAineisto());
    EXPECT_EQ(prompts.last().prompt, u"Tilitettäviä palkkatietoja ei löydy valitulta kuukaudelta."_s);
    EXPECT_EQ(prompts.last().title, u"TyEL -tilitys"_s);
    // The old rows stay in the grid although the records are emptied, so the grid alone does not
    // tell whether there is anything to save. A stop over the insurance number differs: it clears
    // the grid too.
    EXPECT_EQ(w.vaSpread1->rowCount(), 3);
    EXPECT_TRUE(w.Text2->toPlainText().isEmpty());

    // No month: only the message.
    w.comboKk->setCurrentIndex(0);
    prompts.clear();
    EXPECT_FALSE(w.MuodostaTyelAineisto());
    EXPECT_EQ(prompts.last().prompt, u"Vuosi ja kuukausi on merkittävä ensin."_s);
}

// Regression: a missing or malformed insurance number was only warned about,
// and the report was built and saved with a blank number, a file the
// pension company refuses. Now the warning says where the number is kept,
// nothing is built, and the save writes no file.
TEST_F(TyelWindow, AMissingOrMalformedInsuranceNumberMakesNoReportAndNoFile) {
    const QString stop =
        u"\n\nTilitystä ei muodostettu. Merkitse vakuutusnumero kohdassa 'Perustiedot' / "
        "'Yhtiö', kenttään 'TyEL-nro/kk-tilitys'."_s;
    const struct {
        const char* lel;
        QString shown;
    } cases[] = {
        {"", u"Kuukausitilityksen vakuutusnumero puuttuu. Tallenna tieto yhtiötietoihin."_s + stop},
        {"561234567",
         u"Kuukausitilityksen vakuutusnumero on virheellinen. Korjaa tieto yhtiötietoihin."_s +
             stop},
    };
    const QString target = folder.file("tyel.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lel);
        db.execute(u"UPDATE Yhtio SET LELTunnus = ?"_s, {Value(QString::fromLatin1(c.lel))});
        TYELTilitys w;
        open(w);
        // A report built before the number was changed is not saved either.
        db.execute(u"UPDATE Yhtio SET LELTunnus = '56-7654321'"_s);
        // A good build comes first so that the emptiness checked below is the work of the refused
        // build, not the state of a fresh window.
        ASSERT_TRUE(w.MuodostaTyelAineisto());
        ASSERT_FALSE(w.Text2->toPlainText().isEmpty());
        db.execute(u"UPDATE Yhtio SET LELTunnus = ?"_s, {Value(QString::fromLatin1(c.lel))});
        prompts.clear();
        EXPECT_FALSE(w.MuodostaTyelAineisto());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, c.shown);
        EXPECT_EQ(prompts.last().style, style::Exclamation);
        EXPECT_TRUE(w.Text2->toPlainText().isEmpty());
        EXPECT_EQ(w.vaSpread1->rowCount(), 0);
        w.Text0->setText(target);
        prompts.clear();
        // The click builds again before saving, so the user meets the message about the number
        // rather than the one about nothing to save.
        w.cmdTallenna_Click();
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(prompts.last().prompt, c.shown);
    }
    // The annual report names its own number.
    EXPECT_EQ(payroll::files::tyelInsuranceStop(payroll::files::TyelKind::Annual),
              u"Tilitystä ei muodostettu. Merkitse vakuutusnumero kohdassa 'Perustiedot' / "
              "'Yhtiö', kenttään 'TyEL-nro/vuositilitys'."_s);
}

TEST_F(TyelWindow, AWarningOfTheCodesLetsTheBuildGoOn) {
    const QString codes = payroll::files::invalidCodesMessage();
    db.execute(u"UPDATE Yhtio SET LELTunnus = '56123-4567'"_s);
    db.execute(u"UPDATE Palkansaajat SET Sotu = NULL WHERE HenkiloId = 2"_s);
    // The number 56123-4567, with its hyphen after five digits, passes without a message, unlike
    // 561234567 with none. The one prompt is therefore about employee 2's missing code, and it
    // only informs: Cancel is pressed and the build still succeeds.
    TYELTilitys w;
    open(w);
    prompts.clear();
    prompts.answer(answer::Cancel);
    EXPECT_TRUE(w.MuodostaTyelAineisto());
    QStringList shown;
    for (const auto& s : prompts.shown()) shown << s.prompt;
    EXPECT_EQ(shown, QStringList{codes});
    EXPECT_TRUE(w.HaeData().startsWith(u"K"_s + u"56123-4567"_s.rightJustified(11, u' ')));
    EXPECT_EQ(prompts.shown().front().title, u"Palkkojen laskenta"_s);
    EXPECT_EQ(prompts.shown().front().style, style::OkCancel);
}

TEST_F(TyelWindow, ASumTheFieldCannotHoldStopsNamingTheEmployee) {
    // The two ends of the sum field. It has no room for a sign, and nine digits of cents reach
    // 9999999.99, so 10000000 would need a tenth. The update also changes April's pay, which the
    // May report leaves out.
    for (const char* sum : {"-50", "10000000"}) {
        db.execute(u"UPDATE Palkat SET Verollinen = ? WHERE HenkiloId = 2"_s, {Value(eur(sum))});
        TYELTilitys w;
        open(w);
        prompts.clear();
        EXPECT_FALSE(w.MuodostaTyelAineisto()) << sum;
        ASSERT_EQ(prompts.shown().size(), 1u) << sum;
        EXPECT_TRUE(prompts.last().prompt.contains(u"Berg Bertta"_s)) << sum;
        EXPECT_EQ(prompts.last().style, style::Exclamation);
        EXPECT_TRUE(w.Text2->toPlainText().isEmpty()) << sum;
    }
}

TEST_F(TyelWindow, AnAnnualIdentityCodeThatIsNotOneAsksWhetherToGoOn) {
    run("UPDATE Palkat SET ElmPerinta = 'TYEL-V'");
    run("UPDATE Palkansaajat SET Sotu = '010180' WHERE HenkiloId = 1");
    const QString question = u"Henkilötunnus Aalto,Aino 010180      on virheellinen. Tarkista "
                             "palkansaajatiedot.\n\nJatketaanko?"_s;
    // The question comes after the employee's two records are written but before the grid row. No
    // therefore leaves 2 records, no rows and the old caption, and the build returns false. Yes
    // gives 3 employees with 2 records each, and 4 rows with the total. The short code is padded
    // to 11 characters in both the question and the record.
    for (int pressed : {answer::No, answer::Yes}) {
        TYELTilitys w;
        open(w);
        w.comboAineisto->setCurrentIndex(1);
        w.comboAineisto_Click();
        prompts.clear();
        prompts.answer(pressed);
        EXPECT_EQ(w.MuodostaTyelAineisto(), pressed == answer::Yes);
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, question);
        EXPECT_EQ(prompts.last().style, style::YesNo | style::Information);
        const QStringList records = w.Text2->toPlainText().split(u'\n');
        if (pressed == answer::No) {
            // The records of Aalto stay, the grid has no row of Aalto.
            EXPECT_EQ(records.size(), 2);
            EXPECT_EQ(w.vaSpread1->rowCount(), 0);
            EXPECT_EQ(w.SSTab1->tabText(0), u"TyEL tilitystiedot"_s);
        } else {
            EXPECT_EQ(records.size(), 6);
            EXPECT_EQ(w.vaSpread1->rowCount(), 4);
            EXPECT_EQ(w.SSTab1->tabText(0), u"TyEL vuosi-ilmoitus 2025"_s);
            EXPECT_TRUE(records[0].startsWith(u"A56-1234567 010180     "_s));
        }
    }
}

TEST_F(TyelWindow, TheSendHandsTheRecordsToTheTransferAsForm1001) {
    std::vector<shell::EfilingTransfer> handed;
    const struct {
        int kind;
        QString kausi, jakso, lomake;
    } cases[] = {{0, u"2025-05"_s, u"Kuukausi"_s, u"TyEL kuukausi-ilmoitus"_s},
                 {1, u"2025"_s, u"Vuosi"_s, u"TyEL vuosi-ilmoitus"_s}};
    // The added pay is from March, so it belongs to the year but not to the May report of the
    // first case.
    run("INSERT INTO Palkat (HenkiloId, Maksupv, ElmPerinta, Verollinen) VALUES "
        "(3, #2025-03-31#, 'TEL', 120)");
    for (const auto& c : cases) {
        shell::shellHooks().efilingTransfer = [&](const shell::EfilingTransfer& t) {
            handed.push_back(t);
        };
        TYELTilitys w;
        open(w);
        w.comboAineisto->setCurrentIndex(c.kind);
        w.comboAineisto_Click();
        handed.clear();
        // No build is called beforehand: the send makes the records itself and hands them on only
        // if that succeeds. The postdata must equal HaeData, with line breaks between records and
        // none after the last.
        w.cmdLaheta_Click();
        ASSERT_EQ(handed.size(), 1u);
        const shell::EfilingTransfer& t = handed.front();
        EXPECT_EQ(t.kausi, c.kausi);
        EXPECT_EQ(t.jakso, c.jakso);
        EXPECT_EQ(t.lomakenumero, u"1001"_s);
        EXPECT_EQ(t.lomake, c.lomake);
        EXPECT_EQ(t.postdata, w.HaeData());
        EXPECT_TRUE(t.postdata.startsWith(c.kind == 0 ? u"K"_s : u"A"_s));
        EXPECT_FALSE(t.postdata.endsWith(u"\r\n"_s));
        for (const QString* empty : {&t.kausiALV, &t.jaksoALV, &t.lomakenumeroALV, &t.lomakeALV,
                                     &t.postdataALV})
            EXPECT_TRUE(empty->isEmpty());
    }
    // A build that stops sends nothing.
    {
        TYELTilitys w;
        open(w);
        // Index 0 of the year list is its blank entry, which stops the build.
        w.comboVuosi->setCurrentIndex(0);
        handed.clear();
        w.cmdLaheta_Click();
        EXPECT_TRUE(handed.empty());
    }
    // The list of earlier transfers of the form.
    QStringList asked;
    shell::shellHooks().sentItems = [&](const QString& form, const QString& caption) {
        asked << form << caption;
    };
    TYELTilitys w;
    open(w);
    w.cmdLahetetyt_Click();
    EXPECT_EQ(asked, QStringList({u"1001"_s, u"Lähetetyt tiedot"_s}));

    // Without the transfer window both say it is not built.
    shell::resetShellHooks();
    prompts.clear();
    w.cmdLaheta_Click();
    w.cmdLahetetyt_Click();
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(prompts.shown()[0].prompt.contains(u"frmTyvi"_s));
    EXPECT_TRUE(prompts.shown()[1].prompt.contains(u"frmLahetetyt"_s));
}

TEST_F(TyelWindow, SavesTheRecordsAsTheyStandAndRemembersTheFileAndTheKind) {
    const QString target = folder.file("tyel/ilmoitus.txt");
    {
        TYELTilitys w;
        open(w);
        // Nothing built yet.
        EXPECT_FALSE(w.TallennaTyelTiedosto());
        EXPECT_EQ(prompts.last().prompt, u"Tallennettavia tietoja ei löydy."_s);
        w.Text0->setText(target);
        prompts.clear();
        prompts.answer(answer::No);  // no new folder
        w.cmdTallenna_Click();
        EXPECT_EQ(prompts.last().prompt, u"Luodaanko uusi kansio: '"_s + folder.path() +
                                             u"tyel/' ?"_s);
        EXPECT_FALSE(QDir(folder.file("tyel")).exists());
        prompts.clear();
        prompts.answer(answer::Yes);
        w.cmdTallenna_Click();
        EXPECT_EQ(prompts.last().prompt, u"Tyvi -tiedosto muodostettu.\n\nTiedostonimi "_s + target);
        EXPECT_EQ(prompts.last().title, u"TyEL"_s);
        EXPECT_EQ(prompts.last().style, platform::ui::style::Information);  // done, not a warning
        const QByteArray bytes = readFileBytes(target);
        EXPECT_EQ(bytes, platform::encodeWindows1252(w.HaeData()));
        // Four records of 80 bytes and three line breaks of two make 326. Windows-1252 takes one
        // byte for each character, so the fields keep their widths in the file.
        EXPECT_EQ(bytes.size(), 4 * 80 + 3 * 2);
        // Over the old file only when the user says so.
        prompts.clear();
        prompts.answer(answer::No);
        writeFileBytes(target, "vanha");
        w.cmdTallenna_Click();
        EXPECT_EQ(prompts.last().prompt, u"Poistetaanko entinen tiedosto: "_s + target + u"?"_s);
        EXPECT_EQ(readFileBytes(target), "vanha");
        // The handler is not called here, so what closing stores is the combo's own value.
        w.comboAineisto->setCurrentIndex(1);
        w.reject();
    }
    const QString settings = folder.file("ELMATYEL001.FLD");
    const QString text = platform::decodeWindows1252(readFileBytes(settings));
    EXPECT_TRUE(text.contains(u"Tiedostonimi="_s + target)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Tilitysjakso=Vuositilitys"_s));
    TYELTilitys again;
    open(again);
    EXPECT_EQ(again.Text0->text(), target);
    EXPECT_EQ(again.comboAineisto->currentText(), u"Vuositilitys"_s);
    // As at load: the month list is left enabled.
    EXPECT_TRUE(again.comboKk->isEnabled());

    // Any other stored kind opens on the monthly report; the stamp comes and goes.
    writeFileBytes(settings, "Tiedostonimi=" + target.toUtf8() + "\r\nTilitysjakso=vuositilitys\r\n");
    TYELTilitys third;
    open(third);
    // The stored kind is compared exactly: vuositilitys with a small v is not Vuositilitys.
    EXPECT_EQ(third.comboAineisto->currentText(), u"Kuukausitilitys"_s);
    third.CheckLisaaPaivays->setChecked(true);
    third.CheckLisaaPaivays_Click();
    // The stamp is today's date as yyMMdd, put before the extension, so 10.6.2025 adds 250610.
    // Unticking takes it out again, leaving the plain name.
    EXPECT_EQ(third.Text0->text(), folder.file("tyel/ilmoitus250610.txt"));
    third.CheckLisaaPaivays->setChecked(false);
    third.CheckLisaaPaivays_Click();
    EXPECT_EQ(third.Text0->text(), target);
}

TEST_F(TyelWindow, TheMenuCommandOpensTheWindowModally) {
    dispatch::resetOpeners();
    payroll::outputs::registerTyelReportWindow();
    const dispatch::Opener* opener = dispatch::findOpener(u"TYELTilitys"_s);
    ASSERT_NE(opener, nullptr);
    QString title;
    // Queued before the window is opened, because a modal open returns only once the window
    // closes. The timer fires in the window's own event loop, notes the title and rejects it. If
    // no such window showed, the title would stay empty.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<TYELTilitys*>(top); w && w->isVisible()) {
                title = w->windowTitle();
                w->reject();
            }
    });
    dispatch::OpenRequest request;
    request.target = u"TYELTilitys"_s;
    request.show = dispatch::ShowKind::Modal;
    opener->open(request);
    EXPECT_EQ(title, u"TyEL -tilitys"_s);
    dispatch::resetOpeners();
}

}  // namespace
}  // namespace kx::test
