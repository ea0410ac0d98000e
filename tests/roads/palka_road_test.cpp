// The payroll kind's road: a newcomer starts the program in an empty working
// folder, types the company, finds the standard pay types shipped and adds
// one of its own, types two employees (who start with the TyEL pension
// system) with their tax cards and the start data, makes a pay slip with a
// monthly salary, hourly pay, a phone benefit and a kilometre allowance, and
// from it the pay slip PDF, the SEPA salary file, the earnings payment report
// sent to the relay and the TyEL file; then a paid and reported pay
// corrected, paid its difference and reported as the replacement of its
// report; then two import batches, the second with a person the company
// does not know, paid through to his bank file.

#include "palka_road.h"
#include "common/grid_typing.h"
#include "common/key_steps.h"
#include "common/layout_check.h"
#include "common/schema_check.h"
#include "filings/relay_standin.h"
#include "filings/transport/register_settings.h"
#include "filings/windows/PIlmoitusKatre.h"
#include "invariants.h"
#include "month.h"
#include "payroll/imports/VerokorttienTaydennys.h"
#include "payroll/imports/pay_import_window.h"
#include "payroll/outputs/tyel_tilitys.h"
#include "payroll/sepa/SEPAPalkat.h"
#include "payroll/window/palkkaformi.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "platform/windows1252.h"
#include "road.h"
#include "runtime/frm_editor.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using kx::payroll::Palkkaformi;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;
namespace answer = kx::platform::ui::answer;

using PalkaRoad = kx::test::palka::PalkaRoad;

TEST_F(PalkaRoad, ANewEmployerPaysTwoEmployeesAndFilesThePays) {
    ASSERT_TRUE(start(u"PALKA_uusi"_s));
    EXPECT_EQ(main().windowTitle(), u"Palkanlaskenta"_s);

    // ---- the company record ------------------------------------------------
    SCOPED_TRACE("the company record");
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Yhtiö"_s});
    ASSERT_NE(w, nullptr);
    kx::test::keepPicture(main(), "palka_road_company.png", QSize(1280, 900));
    typeAll(w, {{"Nimi", u"Palkka & Poika Oy"_s},
                {"Katuosoite", u"Konepajankuja 1"_s},
                {"Postinro", u"00510"_s},
                {"Postitmp", u"HELSINKI"_s},
                {"YTunnus", u"1572860-0"_s},
                {"YHTEYSHENKILO", u"Maija Mallikas"_s},
                {"PUHELIN", u"040 123 4567"_s},
                {"LYTunnus", u"1572860-0"_s},
                {"YhtionLahiosoite", u"Konepajankuja 1"_s},
                {"YhtionPostitmp", u"00510 HELSINKI"_s},
                {"Pankkitili", u"FI49 5000 9420 0287 30"_s},
                {"BIC", u"OKOYFIHH"_s},
                {"TELVakuutus", u"56-1234567"_s},
                {"LELTunnus", u"56-7654321"_s},
                {"SotuMaksuPros", u"1,87"_s},
                {"TELRaja", u"60,57"_s},
                {"TyonantTELPros", u"24,85"_s},
                {"TelPros", u"7,30"_s},
                {"TelPros53", u"8,80"_s},
                {"TyottVakuutuspros", u"0,89"_s},
                {"TyottVakPros", u"0,20"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT Nimi, LYTunnus, Pankkitili, TelPros, TyottVakuutuspros FROM Yhtio"_s),
              QStringList{u"Palkka & Poika Oy|1572860-0|FI49 5000 9420 0287 30|7.30|0.89"_s})
        << toldSoFar().toStdString();

    // ---- the pay types: a new company has the standard ones ----------------
    SCOPED_TRACE("the pay types: a new company has the standard ones");
    // Each with its income type; the benefit and allowance prices are the
    // shipped rates of the year (the phone benefit 20,00 a month, the
    // kilometre allowance 0,55 a kilometre).
    EXPECT_EQ(rows(u"SELECT PalkkalajiNro, Palkkalaji, Verollisuus, Laskentatapa, Laskentaperuste, "
                   "Tulolaji FROM Palkkalajit WHERE PalkkalajiNro IN ('100', '110', '120', '141', "
                   "'230', '300', '310') ORDER BY PalkkalajiNro"_s),
              (QStringList{u"100|Kuukausipalkka|RAHAPALKKA|KUUKAUSIPALKKA|-|201 Aikapalkka"_s,
                           u"110|Tuntipalkka|RAHAPALKKA|TUNTIPALKKA|-|201 Aikapalkka"_s,
                           u"120|Ylityö 50 %|RAHAPALKKA|PROSLISÄ|1.50|235 Ylityökorvaus"_s,
                           u"141|Lomaraha|RAHAPALKKA|LOMARAHA|-|213 Lomaraha"_s,
                           u"230|Puhelinetu|PUHELINETU|KIINTEÄ|20.00|330 Puhelinetu"_s,
                           u"300|Kokopäiväraha|KOKOPÄIVÄRAHA|KIINTEÄ|54.00|331 Päiväraha"_s,
                           u"310|Kilometrikorvaus|KILOMETRIKORVAUS|KIINTEÄ|0.55|"
                           "311 Kilometrikorvaus (verovapaa)"_s}))
        << toldSoFar().toStdString();
    // The window offers the words the calculation knows as lists; an own
    // pay type is added with them.
    w = openRegister({u"Perustiedot"_s, u"Palkkalajit"_s});
    ASSERT_NE(w, nullptr);
    kx::test::keepPicture(main(), "palka_road_paytypes.png", QSize(1280, 900));
    auto* taxability = qobject_cast<QComboBox*>(field(w, u"Verollisuus"_s));
    auto* method = qobject_cast<QComboBox*>(field(w, u"Laskentatapa"_s));
    ASSERT_TRUE(taxability && method);
    for (const char* word : {"RAHAPALKKA", "PUHELINETU", "KILOMETRIKORVAUS", "KOKOPÄIVÄRAHA"})
        EXPECT_GE(taxability->findText(QString::fromUtf8(word)), 0) << word;
    for (const char* word : {"KUUKAUSIPALKKA", "TUNTIPALKKA", "KIINTEÄ", "LOMARAHA"})
        EXPECT_GE(method->findText(QString::fromUtf8(word)), 0) << word;
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"PalkkalajiNro", u"130"_s},
                {"Palkkalaji", u"Iltatyölisä"_s},
                {"Verollisuus", u"RAHAPALKKA"_s},
                {"Laskentatapa", u"KIINTEÄ"_s},
                {"Laskentaperuste", u"1,5"_s},
                {"Tulolaji", u"206 Iltatyökorvaus"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT Palkkalaji, Verollisuus, Laskentatapa, Tulolaji FROM Palkkalajit "
                   "WHERE PalkkalajiNro = '130'"_s),
              QStringList{u"Iltatyölisä|RAHAPALKKA|KIINTEÄ|206 Iltatyökorvaus"_s})
        << toldSoFar().toStdString();

    // ---- two employees with their tax cards ---------------------------------
    SCOPED_TRACE("two employees with their tax cards");
    w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    kx::test::keepPicture(main(), "palka_road_employees.png", QSize(1280, 900));
    const struct {
        const char *nro, *name, *sotu, *bank, *account, *base, *monthly;
    } employees[] = {
        {"1", "Aalto Aino", "010190-123M", "NORDEA", "FI4950009420028730", "20", "3000"},
        {"2", "Berg Bertta", "150285-456X", "OSUUSPANKKI", "FI2112345600000785", "15", "2500"},
    };
    for (const auto& e : employees) {
        SCOPED_TRACE(e.name);
        ASSERT_NO_FATAL_FAILURE(nextRecord(w, &e == employees));
        // A TyEL employer's new employee starts with the TyEL pension
        // system, one of the list's systems.
        EXPECT_EQ(text(w, u"Elmperinta"_s), u"TYEL"_s);
        auto* pension = qobject_cast<QComboBox*>(field(w, u"Elmperinta"_s));
        ASSERT_NE(pension, nullptr);
        EXPECT_GE(pension->findText(u"YEL"_s), 0);
        typeAll(w, {{"HenkiloNro", QString::fromUtf8(e.nro)},
                    {"Nimi", QString::fromUtf8(e.name)},
                    {"Sotu", QString::fromUtf8(e.sotu)},
                    {"Lahiosoite", u"Esimerkkikatu 1"_s},
                    {"Posti", u"00100 HELSINKI"_s},
                    {"Pankkiryhma", QString::fromUtf8(e.bank)},
                    {"Pankkitili", QString::fromUtf8(e.account)},
                    {"Ammattikoodi", u"41100"_s},
                    {"TyosuhteenAlku", u"1.1."_s + QString::number(today.year() - 1)},
                    // The tax card: a fixed income limit for the year.
                    {"Veromuoto", u"KIINTEÄ TULORAJA"_s},
                    {"Perusprosentti", QString::fromUtf8(e.base)},
                    {"Lisaprosentti", u"40"_s},
                    {"Tuloraja", u"40000"_s},
                    {"VerolaskAlkKk", u"1"_s},
                    {"Kuukausipalkka", QString::fromUtf8(e.monthly)},
                    {"Tuntipalkka", u"20"_s}});
    }
    closeFront();
    EXPECT_EQ(rows(u"SELECT Nimi, Sotu, Veromuoto, Perusprosentti, Tuloraja, Pankkitili, "
                   "Elmperinta FROM Palkansaajat ORDER BY HenkiloNro"_s),
              (QStringList{u"Aalto Aino|010190-123M|KIINTEÄ TULORAJA|20.00|40000.00|"
                           "FI4950009420028730|TYEL"_s,
                           u"Berg Bertta|150285-456X|KIINTEÄ TULORAJA|15.00|40000.00|"
                           "FI2112345600000785|TYEL"_s}))
        << toldSoFar().toStdString();

    // ---- the employees' tax-calculation start dates ---------------------------
    SCOPED_TRACE("the employees' tax-calculation start dates");
    // Opened again, the employee register dates each tax card from its start
    // month (January) of this year. The first record shows the date, and
    // what is typed into it at once is stored: the update used to come after
    // the record was read, and the first save was refused as another user's
    // change, the typing lost.
    w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, u"Nimi"_s), u"Berg Bertta"_s);
    EXPECT_EQ(text(w, u"VerolaskAlkPv"_s), u"1.1."_s + QString::number(today.year()));
    typeAll(w, {{"Sahkoposti", u"bertta.berg@example.fi"_s}});
    closeFront();
    EXPECT_FALSE(wasTold(u"3197"_s)) << toldSoFar().toStdString();
    const QString january = QString::number(today.year()) + u".00|1.00|1.00"_s;
    EXPECT_EQ(rows(u"SELECT Year(VerolaskAlkPv), Month(VerolaskAlkPv), Day(VerolaskAlkPv) FROM "
                   "Palkansaajat ORDER BY HenkiloNro"_s),
              (QStringList{january, january}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Sahkoposti FROM Palkansaajat WHERE Nimi = 'Berg Bertta'"_s),
              u"bertta.berg@example.fi"_s);

    // ---- the start data -----------------------------------------------------
    SCOPED_TRACE("the start data");
    w = openRegister({u"Perustiedot"_s, u"Palkanmaksun aloitustiedot"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Maksupv", payDayText},
                {"Kuukausi", u"1"_s},
                {"Veropaivia", u"30"_s},
                {"Tyopaivia", u"21"_s},
                {"Ajalta", payDay.toString(u"MM/yyyy"_s)},
                {"Kausi_pv1", monthStart},
                {"Kausi_pv2", monthEnd},
                {"Ajalta_pv1", monthStart},
                {"Ajalta_pv2", monthEnd}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT Count(*), Kuukausi, Veropaivia FROM Maksutiedot GROUP BY Kuukausi, "
                   "Veropaivia"_s),
              QStringList{u"1.00|1.00|30.00"_s})
        << toldSoFar().toStdString();

    // ---- the pay slip ---------------------------------------------------------
    SCOPED_TRACE("the pay slip");
    // Opened on a 1280x720 screen, at the size it opens with there.
    const QRect mainWas = main().geometry();
    main().setGeometry(QRect(mainWas.topLeft(), kx::test::layout::kScreen));
    QApplication::processEvents();
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    auto* slip = front<Palkkaformi>();
    ASSERT_NE(slip, nullptr) << toldSoFar().toStdString();
    // Its captions and boxes, laid out for another font, show apart and whole.
    EXPECT_EQ(kx::test::layout::problemsOf(*slip).join(u'\n'), QString());
    // Regression: the design's caption boxes ran on over the next caption
    // (Palkkanro over Nimi, Peruspros over Lisäpros, Maksupv over Eränro),
    // and on a 1280x720 screen the tax-period frame at the foot lay under
    // the scrolled edge. Each caption keeps its words' room, and the window
    // shows all its frames in that screen's work area without scrolling.
    EXPECT_EQ(kx::test::layout::captionOverlaps(*slip).join(u'\n'), QString());
    {
        const QRect was = main().geometry();
        main().setGeometry(QRect(was.topLeft(), kx::test::layout::kScreen));
        QApplication::processEvents();
        const auto* scrolled = slip->findChild<QScrollArea*>();
        ASSERT_NE(scrolled, nullptr);
        EXPECT_LE(scrolled->widget()->height(), scrolled->viewport()->height());
        EXPECT_LE(scrolled->widget()->width(), scrolled->viewport()->width());
        EXPECT_FALSE(scrolled->verticalScrollBar()->isVisible());
        main().setGeometry(was);
        QApplication::processEvents();
    }
    kx::test::keepPicture(main(), "palka-pay-slip.png", main().size());
    // A new company is not asked to mark income types on pay types of an
    // older program version: it has none.
    EXPECT_FALSE(wasTold(u"Tulolajien tallennus palkkalajeille"_s)) << toldSoFar().toStdString();
    // A company without pays gets its first pay from the start data.
    EXPECT_EQ(slip->Text3[0]->text(), payDayText);
    typeIntoBox(slip->Combo1[0]->lineEdit(), u"Aalto Aino\n"_s);
    EXPECT_EQ(slip->Text1[3]->text(), u"20"_s) << toldSoFar().toStdString();
    // Row by row from the pay type: the code and Tab fill the row, then the
    // quantity and the unit price; Tab from the amount goes to the next row.
    typeInCell(slip->Grid1, 4, 1,
               {u"100\t\t\t\t\t1\t3000\t\t"_s, u"110\t\t\t\t\t10\t20\t\t"_s,
                u"230\t\t\t\t\t1\t20\t\t"_s, u"310\t\t\t\t\t100\t\t"_s});
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "laske"));
    // Regression: on a 1280x720 screen the computed pay's foot rows (the
    // withholding basis values, Sv-maksu%) were cut by the message line and
    // showed only maximised; "Vakuuttamisen poikkeustilanteen tyypit" ran
    // into "Tulolajin koodi…" and a withholding method such as
    // "KUMULATIIVINEN" was clipped by its dropdown arrow. At that screen's
    // size, with the pay's values and message shown, every field shows whole
    // and apart.
    {
        EXPECT_FALSE(slip->findChild<QLabel*>(u"tilarivi"_s)->text().isEmpty());
        kx::test::keepPicture(main(), "palka_road_payslip_720.png", main().size());
        EXPECT_EQ(kx::test::layout::hiddenParts(*slip).join(u'\n'), QString());
        EXPECT_EQ(kx::test::layout::problemsOf(*slip).join(u'\n'), QString());
        EXPECT_EQ(kx::test::layout::captionOverlaps(*slip).join(u'\n'), QString());
        const QString method = slip->Combo1[2]->currentText();
        for (const QString& longest : {u"KUMULATIIVINEN"_s, u"KIINTEÄ TULORAJA"_s}) {
            slip->Combo1[2]->setEditText(longest);
            EXPECT_EQ(kx::test::layout::problemsOf(*slip).join(u'\n'), QString());
        }
        slip->Combo1[2]->setEditText(method);
        // A screen a little shorter still (a taller panel): the window made
        // as tall as its work area shows the foot rows whole, the pay rows
        // giving up the height; made taller again, it is as designed.
        auto* sub = qobject_cast<QMdiSubWindow*>(slip->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QSize subWas = sub->size();
        sub->resize(subWas.width(), subWas.height() - 40);
        QApplication::processEvents();
        EXPECT_EQ(kx::test::layout::hiddenParts(*slip).join(u'\n'), QString());
        EXPECT_EQ(kx::test::layout::problemsOf(*slip).join(u'\n'), QString());
        EXPECT_FALSE(slip->findChild<QScrollArea*>()->verticalScrollBar()->isVisible());
        kx::test::keepPicture(main(), "palka_road_payslip_short.png", main().size());
        sub->resize(subWas);
        QApplication::processEvents();
        EXPECT_EQ(kx::test::layout::hiddenParts(*slip).join(u'\n'), QString());
    }
    main().setGeometry(mainWas);
    QApplication::processEvents();
    kx::test::keepPicture(main(), "palka_road_payslip.png", QSize(1280, 900));
    EXPECT_EQ(rows(u"SELECT t.PalkkalajiNro, e.Kpl, e.Amk, e.Mk FROM Erittely e JOIN Palkkalajit t "
                   "ON t.PalkkalajiId = e.PalkkalajiId ORDER BY e.RiviNro"_s),
              (QStringList{u"100|1.00|3000.00|3000.00"_s, u"110|10.00|20.00|200.00"_s,
                           u"230|1.00|20.00|20.00"_s, u"310|100.00|0.55|55.00"_s}))
        << toldSoFar().toStdString();
    // By hand: money pay 3000,00 + 10 h × 20,00 = 3200,00; the phone benefit
    // 20,00 makes the taxable income 3220,00, under the card's limit of
    // 40000,00 a year, so 20 % is withheld: 644,00. The employee's pension
    // contribution is 7,30 % of 3220,00 = 235,06 (235,06), the unemployment
    // contribution 0,89 % of 3220,00 = 28,658, 28,66. The allowance of
    // 100 km × 0,55 (the pay type's shipped price) = 55,00 is paid tax-free.
    // Paid out: 3200,00 − 644,00 − 235,06 − 28,66 + 55,00 = 2347,28.
    EXPECT_EQ(rows(u"SELECT Nimi, Brutto, Luontaisetu, Verollinen, Ennakonpidatys, Elakevakuutus, "
                   "TyottVakuutus, KmKorvaus, Maksetaan FROM Palkat"_s),
              QStringList{u"Aalto Aino|3200.00|20.00|3220.00|644.00|235.06|28.66|55.00|2347.28"_s})
        << toldSoFar().toStdString();

    // The second employee's pay: a new pay, her name, her monthly salary.
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "uusi"));
    typeIntoBox(slip->Combo1[0]->lineEdit(), u"Berg Bertta\n"_s);
    typeInCell(slip->Grid1, 4, 1, {u"100\t\t\t\t\t1\t2500\t"_s});
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "laske"));
    // By hand: 2500,00 taxable; 15 % withheld: 375,00; pension 7,30 %:
    // 182,50; unemployment 0,89 %: 22,25. Paid out 2500,00 − 375,00 −
    // 182,50 − 22,25 = 1920,25.
    EXPECT_EQ(rows(u"SELECT Nimi, Brutto, Verollinen, Ennakonpidatys, Elakevakuutus, "
                   "TyottVakuutus, Maksetaan FROM Palkat ORDER BY PalkkaId"_s),
              (QStringList{u"Aalto Aino|3200.00|3220.00|644.00|235.06|28.66|2347.28"_s,
                           u"Berg Bertta|2500.00|2500.00|375.00|182.50|22.25|1920.25"_s}))
        << toldSoFar().toStdString();

    // ---- the pay slip as PDF: its preview, saved under a typed name ----------
    SCOPED_TRACE("the pay slip as PDF: its preview, saved under a typed name");
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "edellinen"));
    EXPECT_EQ(slip->Combo1[0]->currentText(), u"Aalto Aino"_s);
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "esikatsele"));
    kx::platform::report::PreviewWindow* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<kx::platform::report::PreviewWindow*>(top); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
    kx::test::keepPicture(*preview, "palka_road_preview.png", QSize(900, 1000));
    const QString pdf = folder() + u"palkkaerittely.pdf"_s;
    bool saved = false;
    onWindow<QFileDialog>(
        [&](QFileDialog&) {
            press(Qt::Key_A, Qt::ControlModifier);
            typeText(pdf + u'\n');
        },
        &saved);
    QAction* savePdf = preview->findChild<QAction*>(u"savePdf"_s);
    ASSERT_NE(savePdf, nullptr);
    auto* tools = preview->findChild<QToolBar*>(u"previewTools"_s);
    ASSERT_NE(tools, nullptr);
    click(tools->widgetForAction(savePdf));
    EXPECT_TRUE(saved);
    const QByteArray pdfBytes = fileBytes(pdf);
    EXPECT_TRUE(pdfBytes.startsWith("%PDF")) << pdf.toStdString();
    preview->close();
    closeFront();

    // ---- the SEPA salary file ---------------------------------------------------
    SCOPED_TRACE("the SEPA salary file");
    choose({u"Palkanlaskenta"_s, u"Maksuaineiston luonti (SEPA)"_s});
    auto* sepa = front<kx::payroll::sepa::SEPAPalkat>();
    ASSERT_NE(sepa, nullptr) << toldSoFar().toStdString();
    const QString sepaFile = folder() + u"palkat.xml"_s;
    typeIntoBox(sepa->Text0, sepaFile);
    typeIntoBox(sepa->Combo1->lineEdit(), payDayText + u'\n');
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"4267,53"_s);  // 2347,28 + 1920,25
    kx::test::keepPicture(main(), "palka_road_sepa.png", QSize(1280, 900));
    click(sepa->Command1);
    EXPECT_TRUE(wasTold(u"Tiedot on tallennettu tiedostoon"_s)) << toldSoFar().toStdString();
    const QByteArray pain = fileBytes(sepaFile);
    EXPECT_EQ(kx::test::painProblems(pain), QString());
    EXPECT_TRUE(pain.contains("<NbOfTxs>2</NbOfTxs>"));
    EXPECT_TRUE(pain.contains("<CtrlSum>4267.53</CtrlSum>"));
    // Her bank group "OSUUSPANKKI" has a BIC's length but is none: her
    // account's institution code 1 names Nordea.
    EXPECT_TRUE(pain.contains("<BIC>NDEAFIHH</BIC>")) << pain.toStdString();
    EXPECT_FALSE(pain.contains("OSUUSPANKKI"));
    closeFront();

    // ---- the earnings payment report -----------------------------------------------
    SCOPED_TRACE("the earnings payment report");
    // The relay and the register's services, played on this machine.
    kx::test::RelayStandIn relay;
    kx::filings::setRegisterSettings({u"https://prod.ir.invalid/20170526/"_s,
                                      u"https://test.ir.invalid/20170526/"_s,
                                      {},
                                      u"0000000-0"_s});
    const QByteArray kValidReply =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><r>"
        "<DeliveryDataStatus>3</DeliveryDataStatus></r></s:Body></s:Envelope>";
    choose({u"Tulorekisteri"_s, u"Palkkatietoilmoitus"_s});
    auto* katre = front<kx::filings::PIlmoitusKatre>();
    ASSERT_NE(katre, nullptr) << toldSoFar().toStdString();
    // Shown before the sender is typed: refused, naming the box, with
    // nothing shown or kept.
    click(katre->cmdMuodostaXML);
    EXPECT_TRUE(
        wasTold(u"Lähettäjän y-tunnus puuttuu. Kirjoita lähettäjän y-tunnus kohtaan "
                "Lähettäjä › Y-tunnus."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(katre->vaSpread5[0]->rowCount(), 0);
    // The sender: the payer itself, with the password of its certificate.
    typeIntoBox(katre->Text0[1], u"1572860-0\t"_s);
    typeIntoBox(katre->Text0[2], u"salasana\t"_s);
    kx::test::keepPicture(*katre, "palka_road_katre.png", QSize(1100, 800));
    click(katre->cmdMuodostaXML);
    QString report;
    onWindow<kx::runtime::frmEditor>([&](kx::runtime::frmEditor& viewer) {
        report = viewer.txtEdit2->toPlainText();
        viewer.close();
    });
    click(katre->cmdNaytaXml[0]);
    EXPECT_EQ(kx::test::schemaProblemsAt(
                  report.toUtf8(), kx::test::dataPath(u"tulorekisteri/WageReportsToIR.xsd"_s)),
              QString())
        << report.toStdString() << toldSoFar().toStdString();
    EXPECT_TRUE(report.contains(u"010190-123M"_s));
    EXPECT_TRUE(report.contains(u"150285-456X"_s));
    // The report shown is kept in the working folder as well.
    const QStringList kept =
        QDir(folder() + u"Tulorekisteri"_s).entryList({u"*.xml"_s}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << toldSoFar().toStdString();
    QString keptText = QString::fromUtf8(fileBytes(folder() + u"Tulorekisteri/"_s + kept.first()));
    EXPECT_TRUE(keptText.remove(u'\r').contains(QString(report).remove(u'\r').trimmed()));
    // Sent through the relay, which the register answers as valid: both
    // pays carry the delivery's id.
    katre->environment().certificateFound = [](const QString&) { return true; };
    relay.answer(kValidReply);
    size_t sentBefore = relay.calls().size();
    click(katre->cmdLahetaPalkkailmoitus);
    ASSERT_EQ(relay.calls().size(), sentBefore + 1) << toldSoFar().toStdString();
    const kx::test::RelayCall first = relay.calls().back();
    // The send builds its report again and keeps what it sent, which may
    // carry a later timestamp than the one shown.
    const QByteArray firstKeptAsSent = fileBytes(folder() + u"Tulorekisteri/"_s + kept.first());
    EXPECT_TRUE(QString::fromUtf8(firstKeptAsSent).contains(u"<ActionCode>1</ActionCode>"_s));
    EXPECT_EQ(first.schemaProblems, QString()) << first.xml.toStdString();
    EXPECT_EQ(first.xml.count(u"<ActionCode>1</ActionCode>"_s), 2);
    const QString firstDelivery = payDay.toString(u"yyyyMMdd"_s) + u"_1_1"_s;
    EXPECT_EQ(QString::fromLatin1(first.field(u"deliveryid"_s)), firstDelivery);
    EXPECT_EQ(rows(u"SELECT TRviite, TRtila FROM Palkat ORDER BY PalkkaId"_s),
              (QStringList{firstDelivery + u"|3"_s, firstDelivery + u"|3"_s}))
        << toldSoFar().toStdString();
    closeWindowFrame(katre);

    // ---- the TyEL file --------------------------------------------------------------
    SCOPED_TRACE("the TyEL file");
    const QString tyelFile = folder() + u"tyel.txt"_s;
    bool tyelRan = false;
    onWindow<kx::payroll::outputs::TYELTilitys>(
        [&](kx::payroll::outputs::TYELTilitys& tyel) {
            typeIntoBox(tyel.comboVuosi->lineEdit(), QString::number(payDay.year()) + u'\t');
            // The month from the list: a click opens it, the arrows move to
            // the month (the list starts with an empty line), Enter takes it.
            click(tyel.comboKk);
            for (int i = tyel.comboKk->currentIndex(); i > payDay.month(); --i) press(Qt::Key_Up);
            for (int i = tyel.comboKk->currentIndex(); i < payDay.month(); ++i) press(Qt::Key_Down);
            press(Qt::Key_Return);
            EXPECT_EQ(tyel.comboKk->currentIndex(), payDay.month());
            click(tyel.cmdNayta);
            typeIntoBox(tyel.Text0, tyelFile);
            kx::test::keepPicture(tyel, "palka_road_tyel.png", QSize(900, 480));
            click(tyel.cmdTallenna);
            tyel.close();
        },
        &tyelRan);
    choose({u"Eläkeilmoitukset"_s, u"TyEL -tilitys"_s});
    EXPECT_TRUE(tyelRan);
    const QString tyelText = kx::platform::decodeWindows1252(fileBytes(tyelFile));
    // One K record and one L record per employee: the year, the month's
    // TyEL income in cents over eleven places (3220,00 with the benefit;
    // 2500,00), the month.
    const QString month = payDay.toString(u"MM"_s), year = QString::number(payDay.year());
    const auto name = [](const char* n) { return QString::fromLatin1(n).leftJustified(52); };
    const auto earnings = [&](const char* cents) {
        return u"L2      "_s + year + QString::fromLatin1(cents) + QString(25, u' ') + month +
               QString(31, u' ') + u"3"_s;
    };
    EXPECT_EQ(tyelText.split(u"\r\n"_s, Qt::SkipEmptyParts),
              (QStringList{
                  u"K 56-7654321010190-123M     "_s + name("Aalto,Aino"), earnings("000322000"),
                  u"K 56-7654321150285-456X     "_s + name("Berg,Bertta"), earnings("000250000")}))
        << tyelText.toStdString();
    EXPECT_TRUE(wasTold(u"Tyvi -tiedosto muodostettu."_s)) << toldSoFar().toStdString();

    // ---- a second batch imported while a pay slip is open -------------------------
    SCOPED_TRACE("a second batch imported while a pay slip is open");
    // The start data's batch 2 of the same day: Aalto Aino's extra hours.
    w = openRegister({u"Perustiedot"_s, u"Palkanmaksun aloitustiedot"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"Kuukausi", u"2"_s}});
    closeFront();
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    slip = front<Palkkaformi>();
    ASSERT_NE(slip, nullptr) << toldSoFar().toStdString();
    const QString shownPay = slip->Text1[0]->text();
    ASSERT_EQ(slip->Text3[1]->text(), u"1"_s);
    // The extra hours come from a spreadsheet's UTF-8 file; its "ö" used to
    // be read as the code page's "Ã¶" into the grid, the pay row and the
    // pay slip.
    kx::payroll::imports::frmPalkkojenTuonti1* import = importFile(
        u"lisatunnit.csv"_s, payDayText + u";010190-123M;Aalto Aino;110;Ylityö 50 %;;;5;20\r\n"_s,
        Encoding::Utf8);
    ASSERT_NE(import, nullptr) << toldSoFar().toStdString();
    EXPECT_EQ(import->vaSpread_Input->text(5, 1), u"Ylityö 50 %"_s);
    click(import->cmdSaveToDB);
    click(import->cmdLaske);
    kx::test::keepPicture(*import, "palka_road_import.png", QSize(1100, 600));
    EXPECT_TRUE(wasTold(u"Palkkojen laskenta valmis."_s)) << toldSoFar().toStdString();
    closeWindowFrame(import);
    // The open slip still shows its own pay of batch 1, and closing it
    // leaves that pay where it was.
    EXPECT_EQ(slip->Text1[0]->text(), shownPay);
    EXPECT_EQ(slip->Text3[0]->text(), payDayText);
    EXPECT_EQ(slip->Text3[1]->text(), u"1"_s);
    closeFront();
    // Every pay, the imported one too, takes the pension system from the
    // employee, and with it the TyEL and unemployment contributions.
    EXPECT_EQ(rows(u"SELECT Nimi, Kuukausi, Brutto, ElmPerinta, Elakevakuutus, TyottVakuutus "
                   "FROM Palkat ORDER BY PalkkaId"_s),
              (QStringList{u"Aalto Aino|1.00|3200.00|TYEL|235.06|28.66"_s,
                           u"Berg Bertta|1.00|2500.00|TYEL|182.50|22.25"_s,
                           u"Aalto Aino|2.00|100.00|TYEL|7.30|0.89"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Erittely.Selitys FROM Erittely INNER JOIN Palkat ON "
                   "Erittely.PalkkaId = Palkat.PalkkaId WHERE Palkat.Kuukausi = 2"_s),
              QStringList{u"Ylityö 50 %"_s})
        << toldSoFar().toStdString();

    // ---- a paid pay corrected -------------------------------------------------------
    SCOPED_TRACE("a paid pay corrected");
    // Aalto Aino worked 12 hours, not 10. Her pay went out in the SEPA file:
    // the change is asked, and the difference is paid by a file of its own.
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    slip = front<Palkkaformi>();
    ASSERT_NE(slip, nullptr) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "ensimmainen"));
    ASSERT_EQ(slip->Combo1[0]->currentText(), u"Aalto Aino"_s);
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "lukitse"));  // the older pay is locked
    prompts().clear();
    prompts().answer(answer::Yes);
    typeInCell(slip->Grid1, 9, 2, {u"12\t"_s});
    EXPECT_TRUE(wasTold(u"Palkka on jo maksettu: 2\u00a0347,28 € maksuaineistolla "_s + sepaFile))
        << toldSoFar().toStdString();
    // By hand: 3000,00 + 12 h × 20,00 = 3240,00; taxable 3260,00; 20 %
    // withheld 652,00; pension 7,30 % 237,98; unemployment 0,89 % 29,01;
    // with the allowance 55,00 paid out 2376,01, 28,73 more than was paid.
    EXPECT_TRUE(
        wasTold(u"Maksettu 2\u00a0347,28 €, maksettava nyt 2\u00a0376,01 €. Erotus 28,73 € "
                "on maksettava"_s))
        << toldSoFar().toStdString();
    closeFront();
    EXPECT_EQ(rows(u"SELECT Brutto, Ennakonpidatys, Elakevakuutus, TyottVakuutus, Maksetaan FROM "
                   "Palkat WHERE PalkkaId = 1"_s),
              QStringList{u"3240.00|652.00|237.98|29.01|2376.01"_s})
        << toldSoFar().toStdString();
    // The next SEPA file pays her difference only.
    choose({u"Palkanlaskenta"_s, u"Maksuaineiston luonti (SEPA)"_s});
    sepa = front<kx::payroll::sepa::SEPAPalkat>();
    ASSERT_NE(sepa, nullptr) << toldSoFar().toStdString();
    // The window opens with the name of December's file; the date chosen
    // lists what a file of that name pays, replacing it: both pays in full.
    const QString correctionFile = folder() + u"korjaus.xml"_s;
    ASSERT_EQ(sepa->Text0->text(), sepaFile);
    typeIntoBox(sepa->Combo1->lineEdit(), payDayText + u'\n');
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"4296,26"_s) << toldSoFar().toStdString();
    // A new name typed after the batch was chosen lists at once what the
    // new file pays: her difference only. The list used to stay the old
    // one, with Bertta's pay paid already, until the file was saved.
    typeIntoBox(sepa->Text0, correctionFile + u'\t');
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"28,73"_s) << toldSoFar().toStdString();
    ASSERT_EQ(sepa->vaSpread2->rowCount(), 1);
    EXPECT_EQ(sepa->vaSpread2->text(1, 1), u"Aalto Aino"_s);
    EXPECT_EQ(sepa->vaSpread2->text(4, 1), u"28,73"_s);
    click(sepa->Command1);
    const QByteArray correction = fileBytes(correctionFile);
    EXPECT_EQ(kx::test::painProblems(correction), QString());
    EXPECT_TRUE(correction.contains("<NbOfTxs>1</NbOfTxs>")) << correction.toStdString();
    EXPECT_TRUE(correction.contains("<CtrlSum>28.73</CtrlSum>"));
    closeFront();
    // The report of the date made again: the register has the batch as
    // valid, so her changed pay alone is shown and sent as the replacement
    // of her report under the batch's next delivery id. It used to be the
    // whole batch again as new reports, under the same ids.
    choose({u"Tulorekisteri"_s, u"Palkkatietoilmoitus"_s});
    katre = front<kx::filings::PIlmoitusKatre>();
    ASSERT_NE(katre, nullptr) << toldSoFar().toStdString();
    katre->environment().certificateFound = [](const QString&) { return true; };
    typeIntoBox(katre->Text0[1], u"1572860-0\t"_s);
    typeIntoBox(katre->Text0[2], u"salasana\t"_s);
    onWindow<kx::runtime::frmEditor>([](kx::runtime::frmEditor& viewer) { viewer.close(); });
    prompts().clear();
    click(katre->cmdMuodostaXML);
    const QString nextDelivery = payDay.toString(u"yyyyMMdd"_s) + u"_1_2"_s;
    EXPECT_TRUE(katre->LahetettavaXml.contains(u"<DeliveryId>"_s + nextDelivery))
        << katre->LahetettavaXml.toStdString() << toldSoFar().toStdString();
    EXPECT_EQ(katre->LahetettavaXml.count(u"<Report>"_s), 1);
    EXPECT_FALSE(wasTold(u"Maksupäivän ilmoitus on jo tallennettu tiedostoon "_s))
        << toldSoFar().toStdString();
    // The first report's copy stays as it was; the replacement has its own.
    EXPECT_EQ(QDir(folder() + u"Tulorekisteri"_s).entryList({u"*.xml"_s}, QDir::Files),
              (QStringList{firstDelivery + u".xml"_s, nextDelivery + u".xml"_s}));
    EXPECT_EQ(fileBytes(folder() + u"Tulorekisteri/"_s + kept.first()), firstKeptAsSent);
    relay.answer(kValidReply);
    prompts().answer(answer::Ok);  // "… korvataan korvaavalla ilmoituksella … Jatketaanko?"
    sentBefore = relay.calls().size();
    click(katre->cmdLahetaPalkkailmoitus);
    EXPECT_TRUE(
        wasTold(u"on muuttunut 1 palkka: Aalto Aino. Niiden ilmoitukset korvataan "
                "korvaavalla ilmoituksella "_s +
                nextDelivery))
        << toldSoFar().toStdString();
    ASSERT_EQ(relay.calls().size(), sentBefore + 1) << toldSoFar().toStdString();
    const kx::test::RelayCall replacement = relay.calls().back();
    EXPECT_EQ(replacement.schemaProblems, QString()) << replacement.xml.toStdString();
    EXPECT_EQ(QString::fromLatin1(replacement.field(u"deliveryid"_s)), nextDelivery);
    EXPECT_EQ(replacement.xml.count(u"<Report>"_s), 1);
    EXPECT_TRUE(replacement.xml.contains(u"<ActionCode>2</ActionCode><ReportId>"_s + firstDelivery +
                                         u"_1</ReportId>"_s))
        << replacement.xml.toStdString();
    EXPECT_TRUE(replacement.xml.contains(u"010190-123M"_s));
    EXPECT_FALSE(replacement.xml.contains(u"150285-456X"_s));  // Bertta's report stays
    EXPECT_TRUE(replacement.xml.contains(u"<Amount>3240.00</Amount>"_s))
        << replacement.xml.toStdString();
    EXPECT_EQ(rows(u"SELECT TRviite, TRtila FROM Palkat WHERE Kuukausi = 1 ORDER BY PalkkaId"_s),
              (QStringList{nextDelivery + u"|3"_s, firstDelivery + u"|3"_s}))
        << toldSoFar().toStdString();
    closeWindowFrame(katre);
    kx::filings::forgetRegisterSettings();

    // ---- an import file with mistakes -----------------------------------------------
    SCOPED_TRACE("an import file with mistakes");
    // A wrong check character, a day February does not have and an income
    // limit of twenty digits: the lines of the date and the limit are left
    // out and counted, the code refused with its row, and nothing of the
    // file is stored.
    const QString pays = one(u"SELECT Count(*) FROM Palkat"_s);
    const QString earners = one(u"SELECT Count(*) FROM Palkansaajat"_s);
    prompts().clear();
    import = importFile(u"virheet.csv"_s,
                        payDayText + u";010190-123X;Aalto Aino;110;Tuntipalkka;;;1;20\r\n"_s +
                            u"31.02.2027;150285-456X;Berg Bertta;110;Tuntipalkka;;;1;20\r\n"_s +
                            payDayText +
                            u";150285-456X;Berg Bertta;110;Tuntipalkka;;;1;20;KIINTEÄ TULORAJA;"
                            "15;40;12345678901234567890\r\n"_s);
    ASSERT_NE(import, nullptr) << toldSoFar().toStdString();
    EXPECT_TRUE(
        wasTold(u"Tiedostosta luettiin 1 riviä. Rivejä jätettiin pois virheellisten "
                "tietojen vuoksi 2 kpl:\n\nRivi 2/Sarake 1. Päiväys: '31.02.2027' "
                "virheellinen.\nRivi 3/Sarake 13. Tuloraja: '12345678901234567890' "
                "virheellinen."_s))
        << toldSoFar().toStdString();
    click(import->cmdSaveToDB);
    EXPECT_TRUE(
        wasTold(u"Palkkoja ei tallennettu. Korjaa seuraavat tiedot ja tallenna uudelleen:"
                "\r\n\r\nRivi 1/Sarake 2. Henkilötunnus: '010190-123X' virheellinen."_s))
        << toldSoFar().toStdString();
    closeWindowFrame(import);
    EXPECT_EQ(one(u"SELECT Count(*) FROM Palkat"_s), pays);
    EXPECT_EQ(one(u"SELECT Count(*) FROM Palkansaajat"_s), earners);

    ASSERT_NO_FATAL_FAILURE(importANewPersonAndPayHim());
    kx::test::expectRoadInvariants(prompts());
}

// Batch 3 of the pay day: a pay-row file brings a person the company does not
// know. The import makes him an employee with the company's pension system;
// his record is edited in the employee register while the import's grid
// saves his tax card; his pay is computed with his TyEL, named at the run for
// the account he lacks, and the account is typed into the pay as an IBAN.
void PalkaRoad::importANewPersonAndPayHim() {
    SCOPED_TRACE("a new person imported, his record edited while the grid saves it, his pay");
    // The start data's batch 3 typed, its window left open: the import
    // takes what stands typed there. It used to take the stored batch 2
    // until the window was closed.
    kx::reg::RegisterWindow* startData =
        openRegister({u"Perustiedot"_s, u"Palkanmaksun aloitustiedot"_s});
    ASSERT_NE(startData, nullptr);
    typeAll(startData, {{"Kuukausi", u"3"_s}});
    kx::payroll::imports::frmPalkkojenTuonti1* import = importFile(
        u"uusi_henkilo.csv"_s,
        payDayText + u";120388-3217;Cedergren Carl;100;Kuukausipalkka;;;1;2800;;;;\r\n"_s);
    ASSERT_NE(import, nullptr) << toldSoFar().toStdString();
    // The import is a window of the work area beside the start data, listed
    // under "Ikkunat" as every other one; it used to be a window of its own
    // that the main window hid.
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(import->parentWidget()));
    QStringList listed;
    for (QMenu* menu : main().menuBar()->findChildren<QMenu*>())
        if (menu->title() == u"&Ikkunat"_s) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions())
                if (a->property("windowListItem").toBool() && !a->isSeparator())
                    listed << a->text();
        }
    EXPECT_TRUE(listed.contains(import->windowTitle())) << listed.join(u", "_s).toStdString();
    EXPECT_TRUE(listed.contains(startData->windowTitle())) << listed.join(u", "_s).toStdString();
    // The first save adds him and asks his card: put off for the register,
    // where the message sends the user.
    bool asked = false;
    onWindow<kx::payroll::imports::VerokorttienTaydennys>(
        [](kx::payroll::imports::VerokorttienTaydennys& grid) {
            // He has the company's pension system already, as a typed
            // employee has; the grid asks it with the card and the account.
            EXPECT_EQ(grid.Grid1->text(7, 1), u"TYEL"_s);
            EXPECT_EQ(grid.Grid1->text(8, 1), QString());
            click(grid.cmdPeruuta);
        },
        &asked);
    prompts().answer(answer::Ok);
    click(import->cmdSaveToDB);
    ASSERT_TRUE(asked) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Lisättiin uusia palkansaajia 1 kpl."_s)) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Kuukausi FROM Maksutiedot"_s), u"3.00"_s) << toldSoFar().toStdString();
    closeWindowFrame(startData);
    EXPECT_EQ(one(u"SELECT Nimi, Elmperinta FROM Palkansaajat WHERE Sotu = '120388-3217'"_s),
              u"Cedergren Carl|TYEL"_s);

    // The register opens on him, the last one; his address is typed and the
    // window stays open.
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Palkansaajat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(text(w, u"Nimi"_s), u"Cedergren Carl"_s);
    typeAll(w, {{"Lahiosoite", u"Uusikatu 3"_s}, {"Posti", u"00510 HELSINKI"_s}});
    // Meanwhile the import's grid saves his card.
    bool typed = false;
    saveImportTypingTheCard(import, &typed);
    ASSERT_TRUE(typed) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Verokortit tallennettu 1 kpl."_s)) << toldSoFar().toStdString();
    // The open window reads him again: the card shows, the typing stays, and
    // closing it stores both; it used to be refused as another user's
    // change, the typing lost.
    EXPECT_EQ(text(w, u"Veromuoto"_s), u"KIINTEÄ TULORAJA"_s);
    EXPECT_EQ(text(w, u"Lahiosoite"_s), u"Uusikatu 3"_s);
    closeWindowFrame(w);
    EXPECT_FALSE(wasTold(u"3197"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Lahiosoite, Posti, Veromuoto, Perusprosentti, Elmperinta FROM "
                  "Palkansaajat WHERE Sotu = '120388-3217'"_s),
              u"Uusikatu 3|00510 HELSINKI|KIINTEÄ TULORAJA|18.00|TYEL"_s)
        << toldSoFar().toStdString();

    // His pay: made, then computed. The run names him for the account he
    // lacks before it computes, and is told to go on.
    prompts().answer(answer::Ok);
    reach(import->cmdSaveToDB);
    click(import->cmdSaveToDB);
    EXPECT_TRUE(wasTold(u"Uusia palkkoja 1 kpl"_s)) << toldSoFar().toStdString();
    prompts().answer(answer::Yes);  // "Tämä ohjelma laskee palkat. … Jatketaanko?"
    prompts().answer(answer::Yes);  // "… puuttuu tietoja … Lasketaanko palkat silti?"
    click(import->cmdLaske);
    EXPECT_TRUE(wasTold(u"Cedergren Carl: pankkitili"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Palkkojen laskenta valmis."_s)) << toldSoFar().toStdString();
    closeWindowFrame(import);
    // By hand: 2800,00 under his card's limit, 18 % withheld: 504,00; TyEL
    // 7,30 % (he is 38): 204,40; unemployment 0,89 %: 24,92. Paid out
    // 2800,00 − 504,00 − 204,40 − 24,92 = 2066,68.
    EXPECT_EQ(one(u"SELECT Kuukausi, Brutto, ElmPerinta, Ennakonpidatys, Elakevakuutus, "
                  "TyottVakuutus, Maksetaan FROM Palkat WHERE Nimi = 'Cedergren Carl'"_s),
              u"3.00|2800.00|TYEL|504.00|204.40|24.92|2066.68"_s)
        << toldSoFar().toStdString();

    // The bank file of batch 3 names him and what he lacks; the list keeps
    // his pay and its total.
    choose({u"Palkanlaskenta"_s, u"Maksuaineiston luonti (SEPA)"_s});
    auto* sepa = front<kx::payroll::sepa::SEPAPalkat>();
    ASSERT_NE(sepa, nullptr) << toldSoFar().toStdString();
    typeIntoBox(sepa->Combo1->lineEdit(), payDayText + u'\n');
    // Batch 1 under the name last used, the correction's file: what that
    // file pays of it, Aalto Aino's difference; the first file paid the rest.
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"28,73"_s);
    prompts().clear();
    typeIntoBox(sepa->Combo2->lineEdit(), u"3\n"_s);
    EXPECT_TRUE(wasTold(u"Palkansaajan Cedergren Carl pankkitilin numero puuttuu"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(sepa->vaSpread2->rowCount(), 1);
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"2066,68"_s);

    // His account typed into his pay as an IBAN, as he gives it: letters,
    // blanks and all; it used to lose its letters. The pay keeps it in the
    // groups of four every window shows.
    choose({u"Palkanlaskenta"_s, u"Palkanlaskenta"_s});
    auto* slip = front<Palkkaformi>();
    ASSERT_NE(slip, nullptr) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "viimeinen"));
    ASSERT_EQ(slip->Combo1[0]->currentText(), u"Cedergren Carl"_s);
    typeIntoBox(slip->Text1[2], u"FI21 1234 5600 0007 85\t"_s);
    EXPECT_EQ(slip->Text1[2]->text(), u"FI21 1234 5600 0007 85"_s) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(pressTool(slip, "tallenna"));
    closeFront();
    EXPECT_EQ(
        one(u"SELECT TiliNro, Kuukausi, Maksetaan FROM Palkat WHERE Nimi = 'Cedergren Carl'"_s),
        u"FI21 1234 5600 0007 85|3.00|2066.68"_s)
        << toldSoFar().toStdString();

    // Back in the bank-file window, left open: now batch 3 goes to the bank.
    reach(sepa);
    const QString sepaFile = folder() + u"palkat_3.xml"_s;
    typeIntoBox(sepa->Text0, sepaFile);
    typeIntoBox(sepa->Combo1->lineEdit(), payDayText + u'\n');
    typeIntoBox(sepa->Combo2->lineEdit(), u"3\n"_s);
    EXPECT_EQ(sepa->txtMaksetaan->text(), u"2066,68"_s);
    click(sepa->Command1);
    EXPECT_TRUE(wasTold(u"Tiedot on tallennettu tiedostoon"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(sepa->Text0->text(), sepaFile);
    const QByteArray pain = fileBytes(sepaFile);
    EXPECT_EQ(kx::test::painProblems(pain), QString());
    EXPECT_TRUE(pain.contains("<IBAN>FI2112345600000785</IBAN>")) << pain.toStdString();
    EXPECT_TRUE(pain.contains("<CtrlSum>2066.68</CtrlSum>"));
    closeFront();
}

// The pay import window and the employee register grew at every opening by what
// the fitting to their fields took for missing room: the toolbar and the
// frame that the window stretches over its whole width. Opened and closed
// untouched, each opens again at the size it closed.
TEST_F(PalkaRoad, ThePayImportAndTheEmployeesOpenAtTheSizeTheyClosed) {
    ASSERT_TRUE(start(u"PALKA_koko"_s));
    const struct {
        const char* name;
        QStringList menu;
    } windows[] = {
        {"the pay import window", {u"Palkanlaskenta"_s, u"Palkkojen tuonti 1"_s}},
        {"the employees", {u"Perustiedot"_s, u"Palkansaajat"_s}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QSize sizes[3];
        QByteArray files[3];
        for (int round = 0; round < 3; ++round) {
            choose(w.menu);
            QApplication::processEvents();
            // A window of the work area is placed by its child window, one
            // of its own by itself.
            QWidget* shown = front<QWidget>();
            if (auto* own = front<kx::payroll::imports::PayImportWindow>()) shown = own;
            ASSERT_TRUE(shown && shown != &main()) << toldSoFar().toStdString();
            auto* sub = qobject_cast<QMdiSubWindow*>(shown->parentWidget());
            sizes[round] = sub ? sub->size() : shown->size();
            if (sub)
                closeFront();
            else
                closeWindow(shown);
            QApplication::processEvents();
            QFile file(kx::core::IkkunaTiedosto);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            files[round] = file.readAll();
        }
        EXPECT_EQ(sizes[1], sizes[0]);
        EXPECT_EQ(sizes[2], sizes[0]);
        EXPECT_EQ(QString::fromLatin1(files[1]), QString::fromLatin1(files[0]));
        EXPECT_EQ(QString::fromLatin1(files[2]), QString::fromLatin1(files[0]));
    }
}

// A payroll company made later with "Uusi yhtiö" used to start without the
// shipped rates that the first company of a new folder gets: its TyEL lower
// limit was empty, and its first pay slip would have been computed at no
// rates. Both ways now start the same.
TEST_F(PalkaRoad, ACompanyMadeLaterStartsWithTheRecordAndRatesOfTheFirst) {
    ASSERT_TRUE(start(u"PALKA_toinen"_s));
    const QString rates =
        u"SELECT TELRaja, SotuMaksuPros, TyonantTELPros, TelPros, TelPros53, "
        "TyottVakuutuspros, TyottVakPros, Vuosi FROM Yhtio"_s;
    const QString startData = u"SELECT Count(*), Min(Kuukausi) FROM Maksutiedot"_s;
    const QStringList shown = {u"TELRaja"_s, u"SotuMaksuPros"_s, u"TelPros"_s,
                               u"TyottVakuutuspros"_s};
    // What the company form shows of the rates of the company open.
    const auto shownRates = [&] {
        QStringList out;
        kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Yhtiö"_s});
        if (!w) return out;
        out << text(w, u"Nimi"_s);
        for (const QString& column : shown) out << text(w, column);
        closeFront();
        return out;
    };
    const QStringList firstRates = rows(rates);
    ASSERT_EQ(firstRates.size(), 1);
    EXPECT_FALSE(firstRates.first().startsWith(u"-|"_s)) << firstRates.first().toStdString();
    const QStringList firstShown = shownRates();
    ASSERT_EQ(firstShown.size(), shown.size() + 1) << toldSoFar().toStdString();
    for (int i = 1; i < firstShown.size(); ++i)
        EXPECT_FALSE(firstShown.at(i).isEmpty()) << shown.at(i - 1).toStdString();
    const QString firstStart = one(startData);

    // The second company by the menu, its name typed.
    prompts().clear();
    prompts().answer(answer::Yes);
    prompts().type(u"Toinen Oy"_s);
    choose({u"Asetukset"_s, u"Uusi yhtiö"_s});
    ASSERT_TRUE(wasTold(u"Uusi tietokanta valmis."_s)) << toldSoFar().toStdString();

    // The next start lists it in the company menu; chosen, it has its
    // record, its start data and the rates of the first.
    ASSERT_TRUE(restart());
    QString caption;
    for (QAction* top : main().menuBar()->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->property("companyItem").toBool() && a->text().contains(u"Toinen Oy"_s))
                    caption = a->text().remove(u'&');
    ASSERT_FALSE(caption.isEmpty());
    choose({u"Yhtiöt"_s, caption});
    EXPECT_EQ(one(u"SELECT Nimi FROM Yhtio"_s), u"Toinen Oy"_s) << toldSoFar().toStdString();
    EXPECT_EQ(rows(rates), firstRates);
    EXPECT_EQ(one(startData), firstStart);
    QStringList secondShown = shownRates();
    ASSERT_EQ(secondShown.size(), firstShown.size());
    EXPECT_EQ(secondShown.takeFirst(), u"Toinen Oy"_s);
    EXPECT_EQ(secondShown, firstShown.mid(1));
    kx::test::expectRoadInvariants(prompts());
}
