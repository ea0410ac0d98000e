// The employer's return windows: the period lists and their defaults, the
// periodic return window's settings, computation and print command, and the
// annual return window's build, save and corrections.

#include "filings/employer/KausiveroilmoitusP.h"
#include "filings/employer/PVuosiIlmoitus.h"
#include "filings/employer/period_lists.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "filings/employer_fixture.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/grid/spread_grid.h"

#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::employer;
namespace ui = kx::platform::ui;
using platform::Value;

TEST(PeriodLists, DefaultsCountBackFromToday) {
    const struct {
        QDate today;
        int pituus;
        int own, vat;
        const char *ownYear, *vatYear, *ownYears, *vatYears;
    } cases[] = {
        {{2025, 3, 15}, 0, 1, 0, "2025", "2025", "2023 2024 2025", "2023 2024 2025"},
        {{2025, 1, 10}, 0, 11, 10, "2024", "2024", "2023 2024 2025", "2023 2024 2025"},
        {{2025, 12, 5}, 0, 10, 9, "2025", "2025", "2023 2024 2025", "2023 2024 2025"},
        {{2025, 2, 5}, 0, 0, 11, "2025", "2024", "2023 2024 2025", "2023 2024 2025"},
        {{2025, 1, 15}, 1, 3, 3, "2024", "2024", "2023 2024", "2023 2024"},
        {{2025, 5, 15}, 1, 0, 0, "2025", "2025", "2024 2025", "2024 2025"},
        {{2025, 1, 15}, 2, -1, -1, "2024", "2024", "2023 2024", "2023 2024"},
    };
    for (const auto& c : cases) {
        const KausiOletukset d = kausiOletukset(c.pituus, c.today);
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.pituus));
        EXPECT_EQ(d.tyonantaja.kausi, c.own);
        EXPECT_EQ(d.alv.kausi, c.vat);
        EXPECT_EQ(d.tyonantaja.vuosi, QString::fromLatin1(c.ownYear));
        EXPECT_EQ(d.alv.vuosi, QString::fromLatin1(c.vatYear));
        EXPECT_EQ(d.tyonantaja.vuodet.join(u' '), QString::fromLatin1(c.ownYears));
        EXPECT_EQ(d.alv.vuodet.join(u' '), QString::fromLatin1(c.vatYears));
    }
    EXPECT_EQ(kausiluettelo(0).value(5), u"Kesäkuu"_s);
    EXPECT_EQ(kausiluettelo(1).value(3), u"Loka-Joulukuu"_s);
    EXPECT_EQ(kausiluettelo(2), QStringList{QString()});
}

class EmployerWindows : public EmployerCompany {
  protected:
    // One pay of March 2025, and the window on the months of 2025.
    void marchPay(KausiveroilmoitusP& window) {
        earner(1, u"A"_s, QString(), u"E"_s);
        pay({1, QDate(2025, 3, 28), u"PERUSPROSENTTI"_s, "3000", "600", "100", 1.34});
        window.InitForm(u"Kausiveroilmoitus - Työnantajasuoritukset"_s);
        window.ComboIlmoitusjakso->setCurrentIndex(0);
        window.ComboVuosiTAS->setCurrentText(u"2025"_s);
    }
};

TEST_F(EmployerWindows, PeriodicReturnKeepsItsSettingsAndComputesOnlyForThePrint) {
    const QString settings = core::TyoPolku(core::YhtionTiedosto(u"KAUSIVERO.FLD"_s));
    {
        KausiveroilmoitusP window;
        window.Form_Load();
        window.InitForm(u"Kausiveroilmoitus - Työnantajasuoritukset"_s);
        EXPECT_EQ(window.Text0->text(), folder.file(u"Kausiveroilmoitus.txt"_s));
        EXPECT_EQ(window.ComboIlmoitusjakso->currentText(), u"Kuukausi"_s);
        EXPECT_EQ(window.ComboKohdekausiTAS->count(), 12);
        EXPECT_TRUE(window.chkTAS->isChecked());
        EXPECT_FALSE(window.chkTAS->isEnabled());
        EXPECT_EQ(window.taulukko().size(), 18);
        EXPECT_FALSE(window.laskettu());
        window.ComboIlmoitusjakso->setCurrentIndex(2);
        EXPECT_EQ(window.ComboKohdekausiTAS->count(), 1);
        EXPECT_EQ(window.ComboKohdekausiTAS->currentText(), QString());
        window.close();
    }
    EXPECT_EQ(core::LueTiedostoAsetus(settings, u"Tiedostonimi"_s),
              folder.file(u"Kausiveroilmoitus.txt"_s));
    EXPECT_EQ(core::LueTiedostoAsetus(settings, u"TNPaivays"_s), u"1"_s);
    core::TallennaTiedostoAsetus(settings, u"Tiedostonimi"_s, u"ilmoitus.txt"_s);
    KausiveroilmoitusP window;
    window.InitForm(u"Kausiveroilmoitus - Työnantajasuoritukset"_s);
    EXPECT_EQ(window.Text0->text(),
              u"ilmoitus"_s + QDate::currentDate().toString(u"yyMMdd"_s) + u".txt"_s);
}

// The proposed file's path used to be cut at 50 characters, so a working
// folder a few levels deep (or a long temporary folder) lost the file name.
TEST_F(EmployerWindows, TheProposedFileKeepsAWorkingFolderOfAnyLength) {
    const QString deep = folder.path() + QString(120, u'k') + u'/';
    ASSERT_TRUE(QDir().mkpath(deep));
    core::TyoKansio = deep;
    KausiveroilmoitusP window;
    window.Form_Load();
    window.InitForm(u"Kausiveroilmoitus - Työnantajasuoritukset"_s);
    EXPECT_EQ(window.Text0->text(), deep + u"Kausiveroilmoitus.txt"_s);
}

TEST_F(EmployerWindows, PrintOfAPeriodWithoutPaysSaysSoAndOfOneWithPaysCarriesItsFormulas) {
    KausiveroilmoitusP window;
    marchPay(window);
    window.ComboKohdekausiTAS->setCurrentIndex(3);
    window.cmdTulosta_Click();  // April: no pays, nothing printed
    EXPECT_EQ(prompts.last().prompt, u"Valitulta verokaudelta ei löydy palkkoja."_s);
    EXPECT_EQ(prompts.last().title, u"Kausiveroilmoitus - Työnantajasuoritukset"_s);
    EXPECT_FALSE(window.laskettu());

    window.ComboKohdekausiTAS->setCurrentIndex(2);
    ASSERT_TRUE(window.cmdNayta_Click());
    const QString command = window.tulostuskomento();
    EXPECT_TRUE(command.startsWith(u"Function=Report\r\nReportFile=Kausiveroilmoitus_p.rpt\r\n"
                                   "FORMULA=Yhtionimi='Kahvila Oy'\r\nFORMULA=Ytunnus='1234567-1'\r\n"_s))
        << command.toStdString();
    EXPECT_TRUE(command.contains(u"FORMULA=T052='3'\r\nFORMULA=T053='2025'\r\n"_s));
    EXPECT_TRUE(command.contains(u"FORMULA=T601=2900.00\r\n"_s));
    EXPECT_TRUE(command.endsWith(u"FORMULA=T610=38.86\r\n"_s)) << command.toStdString();
    // A changed year empties the record, so the next print computes again.
    window.ComboVuosiTAS->setCurrentText(u"2024"_s);
    EXPECT_FALSE(window.laskettu());
}

// "Tulosta" stopped with "Ohjelmiston tuottajan y-tunnus puuttuu …" when the
// software producer's business ID was not set, which a small company cannot
// know. The print needs no such ID: its record and formulas are made
// without a word.
TEST_F(EmployerWindows, ThePrintNeedsNoSoftwareProducer) {
    payroll::inputs::setTaxServiceSettings({});
    KausiveroilmoitusP window;
    marchPay(window);
    window.ComboKohdekausiTAS->setCurrentIndex(2);
    prompts.clear();
    ASSERT_TRUE(window.cmdNayta_Click()) << prompts.last().prompt.toStdString();
    EXPECT_TRUE(prompts.shown().empty());
    for (const auto& row : window.taulukko())
        if (row.code == u"014") EXPECT_EQ(row.value, QString());
    const QString command = window.tulostuskomento();
    EXPECT_TRUE(command.contains(u"FORMULA=T601=2900.00\r\n"_s)) << command.toStdString();
    EXPECT_TRUE(command.endsWith(u"FORMULA=T610=38.86\r\n"_s)) << command.toStdString();
}

class AnnualWindow : public EmployerCompany {
  protected:
    void SetUp() override {
        EmployerCompany::SetUp();
        earner(1, u"Aalto Aino"_s, u"131052-308T"_s, u"E"_s, u"P"_s, u"TYEL"_s);
        earner(2, u"Berg Bertta"_s, u"010190-123M"_s, u"K"_s);
        for (int henkilo : {1, 2}) {
            Pay p{henkilo, QDate(2025, 5, 31), u"PERUSPROSENTTI"_s, "2000", "400", "0", 1.34};
            p.brutto = "2000";
            row(pay(p), "RAHAPALKKA", "2000");
        }
        window.Form_Load();
        window.twoGroups = [](const QString&, const QString&) {
            ADD_FAILURE() << "no two groups here";
            return false;
        };
    }
    PVuosiIlmoitus window;
};

TEST_F(AnnualWindow, OpensWithTheStoredFileNameAndTheYearsAroundTheLastPayYear) {
    window.InitForm(u"Vuosi-ilmoitus palkoista"_s);
    EXPECT_EQ(window.windowTitle(), u"Vuosi-ilmoitus palkoista"_s);
    EXPECT_EQ(window.Text0->text(), u"Vuilm.txt"_s);
    ASSERT_EQ(window.Combo1->count(), 4);
    const int y = QDate::currentDate().addDays(-182).year();
    EXPECT_EQ(window.Combo1->itemText(0), QString::number(y - 2));
    EXPECT_EQ(window.Combo1->currentText(), QString::number(y));
    EXPECT_FALSE(window.cmdTallenna->isEnabled());
    EXPECT_EQ(window.vaSpread1->rowCount(), 39);
    EXPECT_EQ(window.vaSpread2->rowCount(), 15);
    EXPECT_EQ(window.vaSpread1->text(2, 36), u"llmoituksen tuottanut ohjelmisto"_s);
    window.Text0->setText(u"oma.txt"_s);
    window.close();
    PVuosiIlmoitus again;
    again.InitForm(u"Vuosi-ilmoitus palkoista"_s);
    EXPECT_EQ(again.Text0->text(), u"oma.txt"_s);
}

TEST_F(AnnualWindow, BuildSavesAndACorrectionIsSavedAfterTheQuestion) {
    window.InitForm(u"Vuosi-ilmoitus palkoista"_s);
    const QString file = folder.file(u"tyvi/vuosi.txt"_s);
    window.Text0->setText(file);
    window.Combo1->setCurrentText(u"2025"_s);
    window.cmdNayta_Click();
    EXPECT_TRUE(window.cmdTallenna->isEnabled());
    EXPECT_EQ(window.ilmoitusvuosi(), u"2025"_s);
    EXPECT_EQ(prompts.last().prompt, u"Vuosi-ilmoitus muodostettu.\n\nTiedostonimi "_s + file);
    EXPECT_EQ(window.vaSpread1->text(3, 0), u"Aalto Aino"_s);
    EXPECT_EQ(window.vaSpread1->text(4, 0), u"Berg Bertta"_s);
    EXPECT_EQ(window.vaSpread1->text(4, 2), u"1"_s);  // 084 of the side job
    EXPECT_EQ(window.vaSpread2->text(3, 1), u"VSPSVYHT"_s);
    EXPECT_EQ(window.vaSpread2->text(3, 15), u"3"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Vuosi = 2025"_s), QString::number(2 * 39 + 15));
    EXPECT_TRUE(readFileBytes(file).contains("085:Berg Bertta\r\n"));

    window.vaSpread1->setText(4, 35, u"Berg-Virtanen Bertta"_s);
    prompts.answer(ui::answer::Cancel);
    window.cmdTallenna_Click();
    EXPECT_TRUE(readFileBytes(file).contains("085:Berg Bertta\r\n"));
    prompts.answer(ui::answer::Ok);
    window.cmdTallenna_Click();
    EXPECT_TRUE(readFileBytes(file).contains("085:Berg-Virtanen Bertta\r\n"));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Tieto = 'Berg-Virtanen Bertta'"_s), u"1"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Vuosi = 2025"_s), QString::number(2 * 39 + 15));

    // A second build with one earner fewer leaves no column of the first.
    database.execute(u"DELETE FROM Palkat WHERE HenkiloId = 2"_s);
    prompts.answer(ui::answer::Ok);  // the named file is replaced
    window.cmdNayta_Click();
    EXPECT_EQ(window.vaSpread1->text(4, 1), QString());
    EXPECT_EQ(window.vaSpread1->text(4, 0), QString());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM TYVI WHERE Vuosi = 2025"_s), QString::number(39 + 15));
}

}  // namespace
}  // namespace kx::test
