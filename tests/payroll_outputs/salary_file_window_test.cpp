// The windows of the LM03 and recurring-payments salary files: what they
// show on opening, the file a click writes and its report, every stop, the
// old file that only a complete new one replaces, and the folder they keep.

#include "common/fresh_home.h"
#include "common/screenshot.h"
#include "dispatch/openers.h"
#include "payroll/outputs/salary_file_window.h"
#include "payroll/outputs/tyel_tilitys.h"
#include "payroll_sepa/sepa_fixture.h"
#include "platform/windows1252.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::outputs::Maksumaar;
using payroll::outputs::SalaryFileWindow;
using payroll::outputs::Toistuvaissuoritukset;
namespace answer = platform::ui::answer;
namespace style = platform::ui::style;

class SalaryFileWindows : public SalaryRun {
  protected:
    void SetUp() override {
        SalaryRun::SetUp();
        core::OhjelmaKoodi = u"PALKA"_s;
        run("UPDATE Yhtio SET Nimi = 'Palkka Oy'");
        salary(1, u"Äijälä Aino"_s, u"14.3.2025"_s, 1, u"5.25"_s, u"NORDEA"_s,
               u"FI09 1234 5600 0007 10"_s);
        salary(2, u"Berg Bertta"_s, u"14.3.2025"_s, 2, u"1.00"_s, u"OKOYFIHH"_s,
               u"FI79 5000 0123 0000 43"_s);
        salary(2, u"Berg Bertta"_s, u"14.3.2025"_s, 1, u"0"_s, u"OKOYFIHH"_s, QString());
    }
    void open(SalaryFileWindow& w, const QString& folderText = {}) {
        w.clock = [] { return QDateTime(QDate(2025, 3, 15), QTime(9, 41)); };
        w.Form_Load();
        w.Text0(0)->setText(folderText.isEmpty() ? folder.path() : folderText);
    }
    static int payDateField(const SalaryFileWindow& w) {
        return qobject_cast<const Maksumaar*>(&w) ? 2 : 3;
    }
    void build(SalaryFileWindow& w, const QString& date = u"14.3.2025"_s) {
        w.Text0(payDateField(w))->setText(date);
        prompts.clear();
        w.Command1->click();
    }
    QString lastPrompt() const { return prompts.shown().empty() ? QString() : prompts.last().prompt; }
};

TEST_F(SalaryFileWindows, OpenShowTheCompanyAndTheDocumentsFolder) {
    Maksumaar lm03;
    lm03.Form_Load();
    EXPECT_EQ(lm03.windowTitle(), u"Maksuaineiston luonti (LMP)"_s);
    EXPECT_EQ(lm03.Text0(0)->text(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/"_s);
    EXPECT_EQ(lm03.Text0(1)->text(), u"FI21 1234 5600 0007 85"_s);
    EXPECT_EQ(lm03.Text0(7)->text(), u"1234567-8"_s);
    EXPECT_EQ(lm03.Text0(9)->text(), u"Palkka Oy"_s);
    EXPECT_EQ(lm03.Combo1->currentText(), u"EURO"_s);
    for (int i : {1, 7, 9}) EXPECT_FALSE(lm03.Text0(i)->isEnabled()) << i;
    for (int i : {0, 2, 6, 10}) EXPECT_TRUE(lm03.Text0(i)->isEnabled()) << i;

    Toistuvaissuoritukset recurring;
    recurring.Form_Load();
    EXPECT_EQ(recurring.windowTitle(), u"Maksuaineiston luonti (Toistuvaissuoritukset)"_s);
    EXPECT_EQ(recurring.Text0(2)->text(), u"1234567-8"_s);
    EXPECT_EQ(recurring.Text0(4)->text(), u"Palkka Oy"_s);
    EXPECT_EQ(recurring.Text0(5)->maxLength(), 10);

    // Typing into the result box changes nothing.
    lm03.Text3->setPlainText(u"LM03"_s);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, u"x"_s);
    QCoreApplication::sendEvent(lm03.Text3, &key);
    EXPECT_EQ(lm03.Text3->toPlainText(), u"LM03"_s);
}

// The payment files and the TyEL file proposed ~/Documents whether it
// existed or not; in a home without it each proposes a folder that exists.
TEST_F(SalaryFileWindows, InAHomeWithoutDocumentsTheProposedFoldersExist) {
    FreshHome home;
    const QString documents = QDir::cleanPath(home.path() + u"Documents"_s);
    Maksumaar lm03;
    lm03.Form_Load();
    EXPECT_EQ(lm03.Text0(0)->text(), documents + u"/"_s);
    EXPECT_TRUE(QFileInfo(lm03.Text0(0)->text()).isDir());
    payroll::outputs::TYELTilitys tyel;
    tyel.Form_Load();
    EXPECT_EQ(tyel.Text0->text(), documents + u"/TyEL.txt"_s);
    EXPECT_TRUE(QFileInfo(QFileInfo(tyel.Text0->text()).path()).isDir());
}

TEST_F(SalaryFileWindows, TheLm03ButtonWritesTheNumberedFileAndReportsIt) {
    Maksumaar w;
    open(w);
    build(w);
    const QString path = folder.file("0315.1");
    EXPECT_EQ(lastPrompt(),
              u"Maksupäivä 14.3.2025. Palkat 2 kpl, yhteensä 6,25. Tiedosto "_s + path);
    EXPECT_EQ(prompts.last().title, u"Laskujen maksupalvelu"_s);
    EXPECT_EQ(prompts.last().style, style::Exclamation);
    EXPECT_EQ(w.maksutiedosto(), path);
    const QByteArray bytes = readFileBytes(path);
    ASSERT_TRUE(bytes.endsWith("\r\n\r\n"));
    const QList<QByteArray> lines = bytes.left(bytes.size() - 4).split('\n');
    ASSERT_EQ(lines.size(), 4);
    // 300 characters and CR, the last one's CR LF cut off above.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].size(), i < 3 ? 301 : 300) << i;
    EXPECT_EQ(lines[1].mid(20, 30), QByteArray("[IJ[L[ AINO").leftJustified(30, ' '));
    EXPECT_EQ(lines[1].mid(90, 14), "12345600000710");
    EXPECT_EQ(lines[1].mid(186, 12), "000000000525");
    EXPECT_EQ(lines[2].mid(90, 14), "50000123000043");
    EXPECT_EQ(lines[3].mid(35, 6), "000002");
    EXPECT_EQ(lines[3].mid(41, 13), "0000000000625");
    EXPECT_EQ(lines[0].mid(6, 14), "12345600000785");  // the company's IBAN, characters 5 to 18
    // The result box shows the letters as written.
    EXPECT_TRUE(w.Text3->toPlainText().contains(u"[IJ[L[ AINO"_s));

    // The next file of the day takes the next number.
    build(w);
    EXPECT_TRUE(lastPrompt().endsWith(folder.file("0315.2")));
    keepPicture(w, "maksumaar.png", QSize(980, 520));
}

TEST_F(SalaryFileWindows, EveryStopSaysWhyAndWritesNothing) {
    const QString keskeytys = u"\n\nKeskeytys"_s;
    const QString allNames = payroll::files::allNamesTakenMessage();
    struct Case {
        const char* what;
        bool lm03;
        std::function<void(SalaryFileWindow&)> change;
        QString date;
        QString message;
    };
    const Case cases[] = {
        {"not a date", true, {}, u"32.3.2025"_s, u"Päivämäärä 32.3.2025 on virheellinen."_s + keskeytys},
        {"a Saturday", true, {}, u"15.3.2025"_s, u"Päivämäärä  15.3.2025 ei ole pankkipäivä."_s + keskeytys},
        {"no business ID", true, [](SalaryFileWindow& w) { w.Text0(7)->clear(); }, u"14.3.2025"_s,
         u"Kaikki määrittelytiedot on merkittävä ennen kuin maksutiedosto voidaan tallentaa."_s +
             keskeytys},
        {"no name: the recurring file", false, [](SalaryFileWindow& w) { w.Text0(4)->clear(); },
         u"14.3.2025"_s,
         u"Kaikki määrittelytiedot on merkittävä ennen kuin maksutiedosto voidaan tallentaa."_s +
             keskeytys},
        {"business ID of 8", true, [](SalaryFileWindow& w) { w.Text0(7)->setText(u"12345678"_s); },
         u"14.3.2025"_s, u"Y-tunnus tunnus on virheellinen."_s + keskeytys},
        {"business ID of 8: the recurring file", false,
         [](SalaryFileWindow& w) { w.Text0(2)->setText(u"12345678"_s); }, u"14.3.2025"_s,
         u"LY-tunnus tunnus on virheellinen."_s + keskeytys},
        {"foreign IBAN of a payee", true, {}, u"17.3.2025"_s,
         u"Saajan tili (CEDER CARL SE45 5000 0000 0583 9825 7466) virheellinen."_s + keskeytys},
        {"nothing to pay", false, {}, u"18.3.2025"_s,
         u"Maksupäivä 18.3.2025. Maksettavia palkkoja ei löydy."_s},
        {"an earner missing", true, {}, u"19.3.2025"_s,
         u"Palkansaaja puuttuu. Tarkista maksupäivän palkat."_s + keskeytys},
        {"nine files of the day", false,
         [this](SalaryFileWindow&) {
             for (int n = 1; n <= 9; ++n)
                 writeFileBytes(folder.file("0315." + QString::number(n)), "x");
         },
         u"14.3.2025"_s, allNames},
    };
    salary(3, u"Ceder Carl"_s, u"17.3.2025"_s, 1, u"10"_s, u"SWEDSESS"_s,
           u"SE45 5000 0000 0583 9825 7466"_s);
    salary(3, u"Ceder Carl"_s, u"18.3.2025"_s, 1, u"0"_s, u"SWEDSESS"_s, QString());
    db.execute("INSERT INTO Palkat (HenkiloId, Maksupv, Maksetaan) VALUES (99, ?, 10)",
               {platform::Value(QDate(2025, 3, 19))});
    for (const Case& c : cases) {
        std::unique_ptr<SalaryFileWindow> w;
        if (c.lm03)
            w = std::make_unique<Maksumaar>();
        else
            w = std::make_unique<Toistuvaissuoritukset>();
        open(*w);
        if (c.change) c.change(*w);
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        build(*w, c.date);
        EXPECT_EQ(lastPrompt(), c.message) << c.what;
        EXPECT_EQ(prompts.last().title,
                  c.lm03 ? u"Laskujen maksupalvelu"_s : u"Toistuvaissuoritukset"_s)
            << c.what;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before) << c.what;
        EXPECT_TRUE(w->maksutiedosto().isEmpty()) << c.what;
    }
}

TEST_F(SalaryFileWindows, ANamedOldFileIsReplacedOnlyByACompleteNewOne) {
    const QString named = folder.file("lm03.txt");
    writeFileBytes(named, "vanha");
    const QString question = u"Maksutietojen määrittely, tiedoston luonti.  Entinen tiedosto\n"
                             "poistetaan.  Tiedostonimi: "_s + named;
    Maksumaar w;
    open(w, named);
    prompts.answer(answer::Cancel);
    build(w);
    EXPECT_EQ(lastPrompt(), question);
    EXPECT_EQ(prompts.last().style, style::OkCancel | style::Exclamation);
    EXPECT_EQ(readFileBytes(named), "vanha");
    // A build that stops leaves the old file as it was.
    salary(3, u"Ceder Carl"_s, u"14.3.2025"_s, 1, u"10"_s, u"SWEDSESS"_s, QString());
    build(w);
    EXPECT_TRUE(lastPrompt().startsWith(u"Saajan tili (CEDER CARL ) puuttuu."_s));
    EXPECT_EQ(readFileBytes(named), "vanha");
    db.execute("DELETE FROM Palkat WHERE HenkiloId = 3");
    prompts.answer(answer::Ok);
    build(w);
    EXPECT_TRUE(lastPrompt().endsWith(u"Tiedosto "_s + named));
    EXPECT_TRUE(readFileBytes(named).startsWith("LM03"));
}

TEST_F(SalaryFileWindows, TheRecurringButtonWritesEightyCharacterRecords) {
    Toistuvaissuoritukset w;
    open(w);
    w.Text0(5)->setText(u"TOIM1"_s);
    build(w);
    const QString path = folder.file("0315.1");
    EXPECT_EQ(lastPrompt(),
              u"Maksupäivä 14.3.2025. Palkat 2 kpl, yhteensä 6,25. Tiedosto "_s + path);
    EXPECT_EQ(prompts.last().title, u"Toistuvaissuoritukset"_s);
    const QByteArray bytes = readFileBytes(path);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 81);
    EXPECT_EQ(lines[2].size(), 80);
    EXPECT_EQ(lines[0].mid(45, 19), QByteArray("[ij{l{ Aino").leftJustified(19, ' '));
    EXPECT_EQ(lines[0].mid(64, 11), "010190-123F");
    EXPECT_EQ(lines[2].left(1), "4");
    EXPECT_EQ(lines[2].mid(70, 10), "TOIM1     ");
}

TEST_F(SalaryFileWindows, TheFolderTextIsKeptInTheCompanysSettingsFile) {
    const QString kept = folder.path() + u"pankki/ "_s;
    {
        Maksumaar w;
        open(w, kept);
        w.Text0(0)->setText(kept);
        w.close();
    }
    const QString text = platform::decodeWindows1252(readFileBytes(folder.file("maksumaar001.txt")));
    EXPECT_TRUE(text.contains(u"[Hakemisto]"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Hakemistonimi="_s + kept)) << text.toStdString();
    Maksumaar again;
    again.Form_Load();
    EXPECT_EQ(again.Text0(0)->text().trimmed(), kept.trimmed());
    {
        Toistuvaissuoritukset w;
        open(w, folder.path() + u"toistuvat/"_s);
        w.close();
    }
    Toistuvaissuoritukset recurring;
    recurring.Form_Load();
    EXPECT_EQ(recurring.Text0(0)->text(), folder.path() + u"toistuvat/"_s);
    EXPECT_TRUE(QFile::exists(folder.file("toistsuor001.txt")));

    dispatch::resetOpeners();
    payroll::outputs::registerSalaryFileWindows();
    EXPECT_NE(dispatch::findOpener(u"Maksumaar"_s), nullptr);
    EXPECT_NE(dispatch::findOpener(u"Toistuvaissuoritukset"_s), nullptr);
    dispatch::resetOpeners();
}

}  // namespace
}  // namespace kx::test
