// The older pension report windows: the TEL file a click writes and names,
// its stops, and the settings both windows keep in the working folder.

#include "core/context.h"
#include "dispatch/openers.h"
#include "payroll/outputs/pension_windows.h"
#include "payroll/payroll_fixture.h"
#include "platform/ui/prompt.h"
#include "platform/windows1252.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::outputs::FrmLel;
using payroll::outputs::FrmTel;
using platform::Value;
namespace style = platform::ui::style;

class PensionWindows : public PayrollCompany {
  protected:
    void SetUp() override {
        PayrollCompany::SetUp();
        core::TyoKansio = folder.path();
        core::TietokantaPolku = path;
        core::OhjelmaKoodi = u"PALKA"_s;
        run("UPDATE Yhtio SET TELVakuutus = '56-1234567', LELTunnus = '77-7654321', "
            "LYTunnus = '1234567-8'");
        employee(1, u"010190-123M"_s, u"TyosuhteenAlku"_s, u"#2020-02-01#"_s);
        employee(2, u"150285-456X"_s, u"TyosuhteenAlku"_s, u"#2019-05-02#"_s);
        // Tekijä 1: 5.00 money pay and 0.25 phone benefit count; the mileage
        // and a pay under another pension system do not.
        line(pay(1, QDate(2025, 3, 31), u"TEL"_s), 1, "5.00");
        const int second = pay(1, QDate(2025, 4, 30), u"TEL"_s);
        line(second, 3, "0.25");
        line(second, 9, "100");
        line(pay(1, QDate(2025, 5, 30), u"TYEL"_s), 1, "999");
        line(pay(2, QDate(2025, 3, 31), u"TEL"_s), 1, "10");
        line(pay(1, QDate(2024, 12, 31), u"TEL"_s), 1, "77");
        for (int code : {1, 2, 3})
            event(1, QString::number(code), QDate(2025, code, 10), QDate(2025, code, 20));
        event(1, u"4"_s, QDate(2024, 6, 1), QDate(2024, 6, 2));  // another year
        target = folder.file("tel.txt");
    }
    void TearDown() override {
        core::resetContext();
        PayrollCompany::TearDown();
    }
    int pay(int henkilo, QDate date, const QString& system) {
        db.execute(u"INSERT INTO Palkat (HenkiloId, Maksupv, ElmPerinta) VALUES (?, ?, ?)"_s,
                   {Value(henkilo), Value(date), Value(system)});
        return int(db.openRecordset(u"SELECT MAX(PalkkaId) FROM Palkat"_s,
                                    platform::db::RecordsetType::Snapshot)
                       .value(0)
                       .toInt());
    }
    void line(int payId, int typeNumber, const char* amount) {
        db.execute(u"INSERT INTO Erittely (PalkkaId, PalkkalajiId, Mk) SELECT ?, PalkkalajiId, ? "
                   "FROM Palkkalajit WHERE PalkkalajiNro = ?"_s,
                   {Value(payId), Value(eur(amount)), Value(QString::number(typeNumber))});
    }
    void event(int henkilo, const QString& code, QDate start, QDate end) {
        db.execute(u"INSERT INTO Elaketapahtumat (HenkiloId, Elakejarjestelma, ElTapahtumakoodi, "
                   "AlkPv, PaattPv) VALUES (?, 'TEL', ?, ?, ?)"_s,
                   {Value(henkilo), Value(code), Value(start), Value(end)});
    }
    void open(FrmTel& w) {
        w.Form_Load();
        w.TxtKohdevuosi->setText(u"2025"_s);
        w.TxtTiedosto->setText(target);
    }

    platform::ui::ScriptedPrompts prompts;
    QString target;
};

TEST_F(PensionWindows, TheTelButtonWritesTheYearsRecordsAndNamesTheFile) {
    writeFileBytes(target, "vanha ilmoitus");
    FrmTel w;
    open(w);
    EXPECT_EQ(w.Combo1->currentText(), u"Vuosi-ilmoitus"_s);
    EXPECT_FALSE(w.Combo1->isEnabled());
    EXPECT_EQ(w.txtRahayksikko->text(), u"EURO"_s);
    w.Command1->click();
    // An old file is replaced without a question; the written one is named.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Tiedot on tallennettu tiedostoon "_s + target);
    EXPECT_EQ(prompts.last().style, style::OkOnly);
    const QString r1 = u"156-1234567 010190-123M     "_s + u"Tekijä,1"_s.leftJustified(52, u' ');
    const QString r2 = u"220102202025000000525"_s + QString(56, u' ') + u"1  "_s;
    const QString r3 = (u"3"_s + u"1100125200125"_s + u"2100225200225"_s + u"3100325200325"_s)
                           .leftJustified(80, u' ');
    const QString r4 = u"156-1234567 150285-456X     "_s + u"Tekijä,2"_s.leftJustified(52, u' ');
    const QString r5 = u"220205192025000001000"_s + QString(56, u' ') + u"1  "_s;
    const QString text = QStringList{r1, r2, r3, r4, r5}.join(u"\r\n"_s) + u"\r\n"_s;
    EXPECT_EQ(readFileBytes(target), platform::encodeWindows1252(text + u"\r\n"_s));
    EXPECT_EQ(w.Text3->toPlainText().remove(u'\r'), QString(text).remove(u'\r'));
}

TEST_F(PensionWindows, EveryTelStopSaysWhyAndWritesNoFile) {
    struct Case {
        const char* what;
        QString year;
        std::function<void()> change;
        QString message;
        int recordsLeft;
    };
    const Case cases[] = {
        {"three characters", u"202"_s, {}, u"Anna kohdevuosi numerona!"_s, 0},
        {"a letter", u"20x5"_s, {}, u"Anna kohdevuosi numerona!"_s, 0},
        {"no TEL pay", u"2023"_s, {}, u"Ei löytynyt yhtään TEL-palkkaa! Tarkista kohdevuosi."_s, 0},
        {"an event code of 9", u"2025"_s,
         [this] { event(2, u"9"_s, QDate(2025, 8, 1), QDate(2025, 8, 2)); },
         u"Palkansaajan Tekijä 2 eläketapahtuman koodi 9 on virheellinen (sallitut 1-8)."_s, 5},
        {"no start date", u"2025"_s,
         [this] { run("UPDATE Palkansaajat SET TyosuhteenAlku = NULL WHERE HenkiloId = 2"); },
         u"Työsuhteen alkamispäivä on pakollinen tieto kaikilla työntekijöillä!"_s, 4},
        {"no company row", u"2025"_s, [this] { run("DELETE FROM Yhtio"); },
         u"TEL-Vakuutuksen numero on pakollinen!"_s, 0},
    };
    for (const Case& c : cases) {
        if (c.change) c.change();
        FrmTel w;
        open(w);
        w.TxtKohdevuosi->setText(c.year);
        prompts.clear();
        w.Command1->click();
        ASSERT_EQ(prompts.shown().size(), 1u) << c.what;
        EXPECT_EQ(prompts.last().prompt, c.message) << c.what;
        EXPECT_FALSE(QFile::exists(target)) << c.what;
        const QString shown = w.Text3->toPlainText();
        EXPECT_EQ(shown.isEmpty() ? 0 : int(shown.trimmed().split(u'\n').size()), c.recordsLeft)
            << c.what;
    }
}

TEST_F(PensionWindows, BothWindowsKeepTheirSettingsInTheWorkingFolder) {
    {
        FrmTel w;
        open(w);
        w.txtRahayksikko->setText(u"EUR"_s);
        w.close();
    }
    FrmTel tel;
    tel.Form_Load();
    EXPECT_EQ(tel.TxtTiedosto->text(), target);
    EXPECT_EQ(tel.txtRahayksikko->text(), u"EUR"_s);
    EXPECT_EQ(tel.TxtKohdevuosi->text(), QString::number(QDate::currentDate().year()));
    EXPECT_TRUE(platform::decodeWindows1252(readFileBytes(folder.file("teltili.ini")))
                    .contains(u"[Asetukset]"_s));

    {
        FrmLel w;
        w.Form_Load();
        EXPECT_EQ(w.txtAsiakasnumero->text(), u"77-7654321"_s);
        EXPECT_EQ(w.txtLyTunnus->text(), u"1234567-8"_s);
        EXPECT_EQ(w.TxtYhtio->text(), u"Palkka Oy"_s);
        EXPECT_TRUE(w.TxtYhtio->isReadOnly());
        EXPECT_EQ(w.TxtMaksukk->text(), QDate::currentDate().toString(u"MMyy"_s));
        EXPECT_EQ(w.Combo1->currentText(), u"LEL"_s);
        EXPECT_EQ(w.txtRahayksikko->text(), u"EURO"_s);
        w.TxtTiedosto->setText(u"lel.txt"_s);
        w.Combo1->setCurrentText(u"TaEL"_s);
        // The save is not defined: it says so and writes nothing.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        w.Command1->click();
        EXPECT_EQ(prompts.last().prompt, u"Toimintaa ei ole määritelty."_s);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
        w.close();
    }
    FrmLel lel;
    lel.Form_Load();
    EXPECT_EQ(lel.TxtTiedosto->text(), u"lel.txt"_s);
    EXPECT_EQ(lel.Combo1->currentText(), u"TaEL"_s);

    // A company without its row: the message, and closing leaves the file.
    const QByteArray kept = readFileBytes(folder.file("leltili.ini"));
    run("DELETE FROM Yhtio");
    prompts.clear();
    {
        FrmLel w;
        w.Form_Load();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.last().prompt, u"Virhetilanne. Yhtiötietoja ei löydy!"_s);
        EXPECT_EQ(w.TxtMaksukk->text(), u"0200"_s);
        EXPECT_EQ(w.TxtTiedosto->text(), QString());
        w.close();
    }
    EXPECT_EQ(readFileBytes(folder.file("leltili.ini")), kept);

    dispatch::resetOpeners();
    payroll::outputs::registerPensionReportWindows();
    EXPECT_NE(dispatch::findOpener(u"FrmTel"_s), nullptr);
    EXPECT_NE(dispatch::findOpener(u"FrmLel"_s), nullptr);
    dispatch::resetOpeners();
}

}  // namespace
}  // namespace kx::test
