// The purchase ledger kind's road: a newcomer starts the program in an empty
// working folder, types the company, two billers and the paying account,
// types two purchase invoices, pays them in a SEPA payment run, runs the
// payments again (nothing is paid twice) and reads what is paid and what is
// left open.

#include "common/grid_typing.h"
#include "common/schema_check.h"
#include "core/text.h"
#include "invariants.h"
#include "month.h"
#include "platform/grid/spread_grid.h"
#include "purchases/SEPAOstolaskut.h"
#include "purchases/frmTuoOstolaskuja.h"
#include "register/register_window.h"
#include "road_outputs.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;
using kx::purchases::frmTuoOstolaskuja;
using kx::purchases::SEPAOstolaskut;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;
namespace answer = kx::platform::ui::answer;

namespace {

class OstotRoad : public kx::test::RoadOutputs {
  protected:
    // The payment run window opened from the menu.
    SEPAOstolaskut* openPaymentRun() {
        choose({u"Ostoreskontra"_s, u"Ostolaskujen maksaminen (SEPA)"_s});
        auto* run = front<SEPAOstolaskut>();
        EXPECT_NE(run, nullptr) << toldSoFar().toStdString();
        return run;
    }
    static void typeIntoBox(QWidget* box, const QString& keys) {
        reach(box);
        click(box);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(keys);
    }
    // The biller 1 with its expense account, and its invoices K-1, K-2, ...
    // of the amounts, dated today and due from five days on, a day apart.
    void typeInvoicesOfBiller1(const QStringList& amounts) {
        kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskuttajat"_s});
        ASSERT_NE(w, nullptr);
        typeAll(w, {{"HAKUNRO", u"1"_s},
                    {"NIMI", u"Kivi & Puu Oy"_s},
                    {"PANKKITILI", u"FI56 4006 1000 0012 34"_s},
                    {"BIC", u"ITELFIHH"_s},
                    {"MENOTILI", u"4000"_s}});
        closeFront();
        w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
        ASSERT_NE(w, nullptr);
        const QDate today = QDate::currentDate();
        for (int i = 0; i < amounts.size(); ++i) {
            const QString n = QString::number(i + 1);
            SCOPED_TRACE(n.toStdString());
            if (i > 0) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
            typeAll(w, {{"NRO", n},
                        {"LASKUNRO", u"K-"_s + n},
                        {"PAIVAYS", today.toString(u"d.M.yyyy"_s)},
                        {"AS_NRO_HAK", u"1"_s},
                        {"ERAPV", today.addDays(5 + i).toString(u"d.M.yyyy"_s)},
                        {"LASKU_MK", amounts[i]}});
        }
        closeFront();
    }
    // The payment run of the listed rows into "maksut_1.xml", every row
    // selected with the button.
    SEPAOstolaskut* selectWholeRun(int listed) {
        SEPAOstolaskut* run = openPaymentRun();
        if (run == nullptr) return nullptr;
        EXPECT_EQ(run->Spread1->lastDataRow(), listed) << toldSoFar().toStdString();
        typeIntoBox(run->Text1[2], folder() + u"maksut_1.xml"_s + u'\t');
        reach(run);
        click(run->Btn_ValitseKaikki);
        return run;
    }
    // The company record and the paying account, as a new buyer types them.
    static void typeTheCompany(QWidget* w) {
        typeAll(w, {{"Nimi", u"Osto & Maksu Oy"_s},
                    {"Katuosoite", u"Ostajankatu 5"_s},
                    {"Postinro", u"40100"_s},
                    {"Postitmp", u"JYVÄSKYLÄ"_s},
                    {"YTunnus", u"1572860-0"_s},
                    {"P_tili_1", u"FI21 1234 5600 0007 85"_s},
                    {"BIC1", u"NDEAFIHH"_s}});
    }
    void typeThePayingAccount(QWidget* w) {
        typeAll(w, {{"Pankkitili", u"FI2112345600000785"_s},
                    {"BIC", u"NDEAFIHH"_s},
                    {"Liiketunnus", u"1572860-0"_s},
                    {"Kirjanpitotili", u"1910"_s},
                    {"Tiedostonimi", folder() + u"maksut.xml"_s}});
    }
    // The company record and the paying account, each in its window.
    void typeTheCompanyAndItsPayingAccount() {
        kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Yhtiön tiedot"_s});
        ASSERT_NE(w, nullptr);
        typeTheCompany(w);
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Maksutilit"_s});
        ASSERT_NE(w, nullptr);
        typeThePayingAccount(w);
        closeFront();
    }
    // A published e-invoice file put into the working folder, as a user
    // saves what the operator sent.
    QString received(const QString& fixture) {
        const QString path = folder() + fixture;
        EXPECT_TRUE(QFile::copy(kx::test::fixturePath(u"purchases/finvoice/"_s + fixture), path));
        return path;
    }
    // "Tuo tiedostosta" with the files chosen together in the file dialog,
    // as its name box takes them: each name in quotes.
    void importFiles(frmTuoOstolaskuja* import, const QStringList& paths) {
        QTabBar* tabs = import->SSTab1->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == u"Tuo tiedostosta"_s) click(tabs, tabs->tabRect(i).center());
        QStringList quoted;
        for (const QString& path : paths) quoted << u'"' + QFileInfo(path).fileName() + u'"';
        auto answer = answerFileDialogs(paths.size() == 1 ? paths.front() : quoted.join(u' '));
        click(import->cmdOpenFile);
    }
};

TEST_F(OstotRoad, ANewBuyerPaysTwoPurchaseInvoicesOnceInASepaRun) {
    ASSERT_TRUE(start(u"OSTOT_uusi"_s)) << toldSoFar().toStdString();
    const QDate today = QDate::currentDate();

    // ---- the company record -------------------------------------------------
    SCOPED_TRACE("the company record");
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Yhtiön tiedot"_s});
    ASSERT_NE(w, nullptr);
    kx::test::keepPicture(main(), "ostot_road_company.png", QSize(1280, 900));
    typeTheCompany(w);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Nimi, YTunnus FROM Yhtio"_s),
              QStringList{u"Osto & Maksu Oy|1572860-0"_s})
        << toldSoFar().toStdString();

    // ---- two billers ----------------------------------------------------------
    SCOPED_TRACE("two billers");
    w = openRegister({u"Perustiedot"_s, u"Laskuttajat"_s});
    ASSERT_NE(w, nullptr);
    const struct {
        const char *nro, *name, *town, *account, *bic;
    } billers[] = {
        {"1", "Kivi & Puu Oy", "TAMPERE", "FI5640061000001234", "ITELFIHH"},
        {"2", "Sähkö Salo Oy", "SALO", "FI2557800000123450", "OKOYFIHH"},
    };
    for (const auto& b : billers) {
        SCOPED_TRACE(b.name);
        if (&b != billers) ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        typeAll(w, {{"HAKUNRO", QString::fromUtf8(b.nro)},
                    {"NIMI", QString::fromUtf8(b.name)},
                    {"KATUOSOITE", u"Tehdaskatu 1"_s},
                    {"POSTINRO", u"33100"_s},
                    {"POSTITMP", QString::fromUtf8(b.town)},
                    {"PANKKITILI", QString::fromUtf8(b.account)},
                    {"BIC", QString::fromUtf8(b.bic)}});
    }
    closeFront();
    EXPECT_EQ(rows(u"SELECT HAKUNRO, NIMI, PANKKITILI, BIC FROM OASIAKK ORDER BY HAKUNRO"_s),
              (QStringList{u"1.00|Kivi & Puu Oy|FI5640061000001234|ITELFIHH"_s,
                           u"2.00|Sähkö Salo Oy|FI2557800000123450|OKOYFIHH"_s}))
        << toldSoFar().toStdString();

    // ---- the paying account ---------------------------------------------------
    SCOPED_TRACE("the paying account");
    w = openRegister({u"Perustiedot"_s, u"Maksutilit"_s});
    ASSERT_NE(w, nullptr);
    typeThePayingAccount(w);
    closeFront();
    EXPECT_EQ(rows(u"SELECT Pankkitili, BIC FROM MAKSUTILIT"_s),
              QStringList{u"FI2112345600000785|NDEAFIHH"_s})
        << toldSoFar().toStdString();

    // ---- two purchase invoices typed --------------------------------------------
    SCOPED_TRACE("two purchase invoices typed");
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    const QString dayText = today.toString(u"d.M.yyyy"_s);
    const struct {
        const char *nro, *invoice, *biller, *amount, *reference;
        int dueIn;
    } invoices[] = {{"1", "K-778", "1", "1240,50", "1232", 10},
                    {"2", "S-2026-15", "2", "86,80", "10016", 20}};
    for (const auto& inv : invoices) {
        SCOPED_TRACE(inv.invoice);
        if (&inv != invoices) {
            ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        }
        typeAll(w, {{"NRO", QString::fromUtf8(inv.nro)},
                    {"LASKUNRO", QString::fromUtf8(inv.invoice)},
                    {"PAIVAYS", dayText},
                    {"AS_NRO_HAK", QString::fromUtf8(inv.biller)},
                    {"ERAPV", today.addDays(inv.dueIn).toString(u"d.M.yyyy"_s)},
                    {"LASKU_MK", QString::fromUtf8(inv.amount)},
                    {"VIITENRO", QString::fromUtf8(inv.reference)}});
    }
    kx::test::keepPicture(main(), "ostot_road_invoice.png", QSize(1280, 900));
    closeFront();
    EXPECT_EQ(
        rows(u"SELECT NRO, LASKUNRO, NIMI, LASKU_MK, MAKSAMATTA FROM OSTOLASK ORDER BY NRO"_s),
        (QStringList{u"1.00|K-778|Kivi & Puu Oy|1240.50|1240.50"_s,
                     u"2.00|S-2026-15|Sähkö Salo Oy|86.80|86.80"_s}))
        << toldSoFar().toStdString();

    // ---- the SEPA payment run ------------------------------------------------------
    SCOPED_TRACE("the SEPA payment run");
    SEPAOstolaskut* run = openPaymentRun();
    ASSERT_NE(run, nullptr);
    kx::platform::grid::SpreadGrid* list = run->Spread1;
    ASSERT_EQ(list->lastDataRow(), 2) << toldSoFar().toStdString();
    EXPECT_EQ(list->text(1, 1), u"K-778"_s);
    EXPECT_EQ(list->text(1, 2), u"S-2026-15"_s);
    const QString pain = folder() + u"maksut_1.xml"_s;
    typeIntoBox(run->Text1[2], pain + u'\t');
    // Both invoices marked with a click on their rows.
    for (int row = 1; row <= 2; ++row) {
        reach(list);
        kx::test::clickCell(*list, 2, row);
    }
    EXPECT_EQ(run->Panel3D2->text(), u"1327,30"_s);
    kx::test::keepPicture(main(), "ostot_road_sepa.png", QSize(1280, 900));
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(run->Command1);
    const QByteArray file = fileBytes(pain);
    ASSERT_FALSE(file.isEmpty()) << toldSoFar().toStdString();
    EXPECT_EQ(kx::test::painProblems(file), QString()) << file.toStdString();
    EXPECT_TRUE(file.contains("<NbOfTxs>2</NbOfTxs>")) << file.toStdString();
    EXPECT_TRUE(file.contains("<CtrlSum>1327.30</CtrlSum>")) << file.toStdString();
    EXPECT_TRUE(file.contains("FI5640061000001234"));
    EXPECT_TRUE(file.contains("FI2557800000123450"));
    // The Finnish reference as the bank reads it, leading zeros aside.
    EXPECT_TRUE(QString::fromUtf8(file).contains(QRegularExpression(u"<Ref>0*1232</Ref>"_s)))
        << file.toStdString();
    EXPECT_EQ(rows(u"SELECT NRO, MAKSUT_MK, MAKSAMATTA FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"1.00|1240.50|0.00"_s, u"2.00|86.80|0.00"_s}))
        << toldSoFar().toStdString();
    // What the run paid is no longer offered.
    EXPECT_EQ(list->lastDataRow(), 0);
    closeFront();

    // ---- the run again: nothing is paid twice --------------------------------------
    SCOPED_TRACE("the run again");
    run = openPaymentRun();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Spread1->lastDataRow(), 0);
    const QString again = folder() + u"maksut_2.xml"_s;
    typeIntoBox(run->Text1[2], again + u'\t');
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(run->Command1);
    EXPECT_FALSE(QFile::exists(again)) << toldSoFar().toStdString();
    closeFront();
    EXPECT_EQ(rows(u"SELECT LASKU_NRO, MAKSUT_MK FROM OMAKSUT ORDER BY ID"_s),
              (QStringList{u"1.00|1240.50"_s, u"2.00|86.80"_s}))
        << toldSoFar().toStdString();

    // ---- the reports: the invoices bought and the payments made -------------------
    SCOPED_TRACE("the reports");
    // Each invoice once, named by the biller and the biller's own number.
    const QString bought = reportSays(
        {u"Raportit"_s, u"Ostolaskuluettelo"_s}, {{0, false, dayText}, {0, true, dayText}},
        u"ostolaskut.pdf"_s, "ostot_road_list.png",
        {u"Ostolaskuluettelo"_s, u"Kivi & Puu Oy (K-778)"_s, u"Sähkö Salo Oy (S-2026-15)"_s,
         u"Ostolaskuja 2"_s, u"86,80"_s});
    EXPECT_EQ(bought.count(u"K-778"_s), 1) << bought.toStdString();
    // The last line counts both invoices and totals them, though neither was
    // booked on account rows.
    EXPECT_TRUE(bought.contains(QRegularExpression(u"Ostolaskuja 2 .*\\s1\\s327,30\\n"_s)))
        << bought.toStdString();
    const QString paid =
        reportSays({u"Raportit"_s, u"Ostolaskujen maksut"_s},
                   {{0, false, dayText}, {0, true, today.addDays(30).toString(u"d.M.yyyy"_s)}},
                   u"ostomaksut.pdf"_s, "ostot_road_payments.png",
                   {u"Ostolaskujen maksut"_s, u"K-778"_s, u"S-2026-15"_s, u"Kivi & Puu Oy"_s,
                    u"Sähkö Salo Oy"_s, u"86,80"_s, u"Maksut yhteensä (2)"_s});
    EXPECT_EQ(paid.count(u"S-2026-15"_s), 1) << paid.toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: windows a user opens to look and closes again ----------------
using OstotMonth = kx::test::AMonth<OstotRoad>;

TEST_F(OstotMonth, WindowsOpenedAndClosedUntouchedWriteNothing) {
    ASSERT_TRUE(start(u"OSTOT_kuukausi"_s)) << toldSoFar().toStdString();
    for (const QStringList& menu : {QStringList{u"Perustiedot"_s, u"Laskuttajat"_s},
                                    QStringList{u"Perustiedot"_s, u"Maksutilit"_s},
                                    QStringList{u"Ostoreskontra"_s, u"Ostolaskut"_s}})
        ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched(menu));
    kx::test::expectRoadInvariants(prompts());
}

// A month's repeats and corrections: a wrong account and a wrong reference
// typed and refused, a whole run selected at once, a paid invoice's amount
// changed (asked first), an operator's batch holding one invoice twice, and
// a consumer invoice whose rows give only their totals, an advance among them.
TEST_F(OstotRoad, AMonthOfCorrectionsRepeatsAndEInvoices) {
    ASSERT_TRUE(start(u"OSTOT_uusi"_s)) << toldSoFar().toStdString();
    const QDate today = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(typeTheCompanyAndItsPayingAccount());
    kx::reg::RegisterWindow* w = nullptr;

    // ---- a biller's account with a wrong check digit -----------------------------
    SCOPED_TRACE("a wrong account refused");
    w = openRegister({u"Perustiedot"_s, u"Laskuttajat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"HAKUNRO", u"1"_s},
                {"NIMI", u"Kivi & Puu Oy"_s},
                {"PANKKITILI", u"FI5640061000001235"_s}});
    EXPECT_TRUE(wasTold(u"virheellinen"_s)) << toldSoFar().toStdString();
    // The warning is not the end of it: the wrong account is refused, gone
    // from its box as from a filled one, and the biller is never stored
    // with it.
    EXPECT_EQ(text(w, u"PANKKITILI"_s), QString());
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM OASIAKK WHERE PANKKITILI = 'FI5640061000001235'"_s),
              u"0.00"_s);
    typeAll(w, {{"PANKKITILI", u"FI5640061000001234"_s}, {"BIC", u"ITELFIHH"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT HAKUNRO, PANKKITILI FROM OASIAKK"_s),
              QStringList{u"1.00|FI5640061000001234"_s})
        << toldSoFar().toStdString();

    // ---- two invoices, one reference mistyped -------------------------------------
    SCOPED_TRACE("a wrong reference refused");
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    const QString dayText = today.toString(u"d.M.yyyy"_s);
    const QString dueText = today.addDays(10).toString(u"d.M.yyyy"_s);
    typeAll(w, {{"NRO", u"1"_s},
                {"LASKUNRO", u"K-901"_s},
                {"PAIVAYS", dayText},
                {"AS_NRO_HAK", u"1"_s},
                {"ERAPV", dueText},
                {"LASKU_MK", u"248,90"_s},
                {"VIITENRO", u"1234"_s}});
    EXPECT_TRUE(wasTold(u"Pankkiviite virheellinen"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"VIITENRO"_s), QString());
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM OSTOLASK WHERE VIITENRO = '1234'"_s), u"0.00"_s);
    typeAll(w, {{"VIITENRO", u"1232"_s}});
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"NRO", u"2"_s},
                {"LASKUNRO", u"K-902"_s},
                {"PAIVAYS", dayText},
                {"AS_NRO_HAK", u"1"_s},
                {"ERAPV", dueText},
                {"LASKU_MK", u"86,80"_s}});
    closeFront();
    EXPECT_EQ(rows(u"SELECT NRO, VIITENRO, LASKU_MK FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"1.00|1232|248.90"_s, u"2.00|-|86.80"_s}))
        << toldSoFar().toStdString();

    // ---- the run: every invoice selected at once -----------------------------------
    SCOPED_TRACE("the whole run selected");
    SEPAOstolaskut* run = selectWholeRun(2);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Panel3D2->text(), u"335,70"_s);
    kx::test::keepPicture(main(), "ostot_road_select_all.png", QSize(1280, 900));
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(run->Command1);
    closeFront();
    EXPECT_EQ(rows(u"SELECT NRO, MAKSUT_MK, MAKSAMATTA FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"1.00|248.90|0.00"_s, u"2.00|86.80|0.00"_s}))
        << toldSoFar().toStdString();

    // ---- a paid invoice's amount changed: asked first ---------------------------------
    SCOPED_TRACE("a paid invoice's amount");
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"NRO"_s), u"1"_s);
    // A stored record opens locked: "Lukitse/Vapauta" first, then the keys.
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"LASKU_MK", u"258,90"_s}});
    prompts().answer(answer::No);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
    EXPECT_TRUE(
        wasTold(u"Laskulle on jo kirjattu maksuja 248,90. Laskun summa muuttuu "
                u"248,90 -> 258,90, jolloin maksamatta jää 10,00"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"NRO"_s), u"1"_s);
    EXPECT_EQ(text(w, u"LASKU_MK"_s), u"248,90"_s);
    EXPECT_EQ(one(u"SELECT LASKU_MK, MAKSAMATTA FROM OSTOLASK WHERE NRO = 1"_s), u"248.90|0.00"_s);
    kx::test::keepPicture(main(), "ostot_road_paid_amount.png", QSize(1280, 900));
    // Closed after "Ei", the window writes nothing of the refused amount.
    closeFront();
    EXPECT_EQ(one(u"SELECT LASKU_MK, MAKSUT_MK, MAKSAMATTA FROM OSTOLASK WHERE NRO = 1"_s),
              u"248.90|248.90|0.00"_s)
        << toldSoFar().toStdString();
    // A real correction is taken once the user says so: the rest is unpaid.
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"LASKU_MK", u"258,90"_s}});
    prompts().answer(answer::Yes);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT LASKU_MK, MAKSUT_MK, MAKSAMATTA FROM OSTOLASK WHERE NRO = 1"_s),
              u"258.90|248.90|10.00"_s)
        << toldSoFar().toStdString();

    // ---- an operator's batch holding one invoice twice, and a consumer invoice ---------
    // The batch and a consumer invoice whose rows give only their totals (an
    // advance among them), chosen together in the file dialog.
    SCOPED_TRACE("one e-invoice twice in a batch, and a consumer invoice");
    choose({u"Ostoreskontra"_s, u"Ostolaskujen tuonti (Finvoice)"_s});
    auto* import = front<frmTuoOstolaskuja>();
    ASSERT_NE(import, nullptr) << toldSoFar().toStdString();
    importFiles(import, {received(u"operaattorin_erakansio_30.xml"_s),
                         received(u"kulutuslasku_ennakkorivi_30.xml"_s)});
    ASSERT_EQ(import->vaSpread1->lastDataRow(), 3) << toldSoFar().toStdString();
    EXPECT_EQ(import->vaSpread1->text(kx::purchases::kColInvoiceNo, 2), u"123456"_s);
    EXPECT_EQ(import->vaSpread1->text(kx::purchases::kColInvoiceNo, 3), u"778899"_s);
    kx::test::keepPicture(*import, "ostot_road_import_twice.png", QSize(1280, 720));
    prompts().answer(answer::No);  // the second copy is not stored
    prompts().answer(answer::Ok);
    click(import->cmdSave);
    closeWindow(import);
    EXPECT_TRUE(wasTold(u"on tässä tuonnissa useammin kuin kerran"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT LASKUNRO, LASKU_MK, KIRJAUS_MK, KIRJAUSERO FROM OSTOLASK "
                   u"WHERE NRO > 2 ORDER BY NRO"_s),
              (QStringList{u"123456|124.00|124.00|0.00"_s, u"778899|200.00|200.00|0.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT YTUNNUS FROM OASIAKK WHERE PANKKITILI = 'FI7429501800000014'"_s),
              u"6666666-5"_s);
    EXPECT_EQ(rows(u"SELECT R.NIMIKE, R.KIRJAUS_MK, R.ALV, R.YHTEENSA FROM ORIVIT R, OSTOLASK O "
                   u"WHERE R.LASKU_NRO = O.NRO AND O.LASKUNRO = '778899' ORDER BY R.RIVI"_s),
              (QStringList{u"Sähkön myynti 1.11.-30.11.2018|241.94|58.06|300.00"_s,
                           u"Ennakkomaksu|-80.65|-19.35|-100.00"_s}))
        << toldSoFar().toStdString();
}

// A run selected by a Shift click over the rows pays every row the list
// shows selected, and a paid invoice's new amount answered "Ei" takes the
// row the amount wrote back with it: nothing is booked at the refused
// amount and no difference is left.
TEST_F(OstotRoad, AShiftClickedRunPaysWhatShowsAndARefusedAmountKeepsItsRow) {
    ASSERT_TRUE(start(u"OSTOT_vaihto"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeTheCompanyAndItsPayingAccount());
    kx::reg::RegisterWindow* w = nullptr;
    // The biller's expense account puts each invoice's amount on its one row.
    SCOPED_TRACE("four invoices typed");
    ASSERT_NO_FATAL_FAILURE(
        typeInvoicesOfBiller1({u"310,00"_s, u"20,00"_s, u"30,00"_s, u"40,00"_s}));
    EXPECT_EQ(rows(u"SELECT O.NRO, R.TILI, R.YHTEENSA, O.KIRJAUSERO FROM OSTOLASK O, ORIVIT R "
                   u"WHERE R.LASKU_NRO = O.NRO ORDER BY O.NRO"_s),
              (QStringList{u"1.00|4000.00|310.00|0.00"_s, u"2.00|4000.00|20.00|0.00"_s,
                           u"3.00|4000.00|30.00|0.00"_s, u"4.00|4000.00|40.00|0.00"_s}))
        << toldSoFar().toStdString();

    SCOPED_TRACE("a run selected by a Shift click");
    SEPAOstolaskut* run = openPaymentRun();
    ASSERT_NE(run, nullptr);
    kx::platform::grid::SpreadGrid* list = run->Spread1;
    ASSERT_EQ(list->lastDataRow(), 4) << toldSoFar().toStdString();
    typeIntoBox(run->Text1[2], folder() + u"maksut_1.xml"_s + u'\t');
    reach(list);
    kx::test::clickCell(*list, 2, 1);
    kx::test::clickCell(*list, 2, 3, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedRows(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(run->Panel3D2->text(), u"360,00"_s);
    kx::test::keepPicture(main(), "ostot_road_shift_click.png", QSize(1280, 900));
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(run->Command1);
    const QByteArray file = fileBytes(folder() + u"maksut_1.xml"_s);
    EXPECT_TRUE(file.contains("<NbOfTxs>3</NbOfTxs>")) << file.toStdString();
    EXPECT_TRUE(file.contains("<CtrlSum>360.00</CtrlSum>")) << file.toStdString();
    closeFront();
    EXPECT_EQ(rows(u"SELECT NRO, MAKSUT_MK, MAKSAMATTA FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"1.00|310.00|0.00"_s, u"2.00|20.00|0.00"_s, u"3.00|30.00|0.00"_s,
                           u"4.00|-|40.00"_s}))
        << toldSoFar().toStdString();

    SCOPED_TRACE("a paid invoice's amount answered Ei");
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"ensimmainen"_s));
    ASSERT_EQ(text(w, u"NRO"_s), u"1"_s);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"lukitse"_s));
    typeAll(w, {{"LASKU_MK", u"320,00"_s}});
    // Leaving the amount puts it on the invoice's one row, as typing does.
    EXPECT_EQ(kx::core::TekstiRahaksi(w->grid1()->text(8, 1)), kx::platform::Money::fromUnits(320));
    prompts().answer(answer::No);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
    EXPECT_TRUE(
        wasTold(u"Laskulle on jo kirjattu maksuja 310,00. Laskun summa muuttuu "
                u"310,00 -> 320,00"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(text(w, u"LASKU_MK"_s), u"310,00"_s);
    EXPECT_EQ(kx::core::TekstiRahaksi(w->grid1()->text(8, 1)), kx::platform::Money::fromUnits(310));
    closeFront();
    EXPECT_EQ(rows(u"SELECT O.LASKU_MK, O.KIRJAUS_MK, O.KIRJAUSERO, O.MAKSAMATTA, R.YHTEENSA "
                   u"FROM OSTOLASK O, ORIVIT R WHERE R.LASKU_NRO = O.NRO AND O.NRO = 1"_s),
              QStringList{u"310.00|310.00|0.00|0.00|310.00"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// A click on row 2 and a Shift click on row 4, given by hand, showed rows 2
// to 4 selected while "Valittu maksettavaksi" counted rows 2 and 4 and the
// run paid those; Ctrl clicks on rows 1 and 5 after a plain click showed
// more rows selected than were paid. The rows shown selected are the rows
// marked, the total and the run follow them.
TEST_F(OstotRoad, AHandSelectedRunPaysTheRowsShownSelected) {
    ASSERT_TRUE(start(u"OSTOT_kasin"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeTheCompanyAndItsPayingAccount());
    ASSERT_NO_FATAL_FAILURE(
        typeInvoicesOfBiller1({u"10,00"_s, u"20,00"_s, u"30,00"_s, u"40,00"_s, u"50,00"_s}));
    SEPAOstolaskut* run = openPaymentRun();
    ASSERT_NE(run, nullptr);
    kx::platform::grid::SpreadGrid* list = run->Spread1;
    ASSERT_EQ(list->lastDataRow(), 5) << toldSoFar().toStdString();
    typeIntoBox(run->Text1[2], folder() + u"maksut_1.xml"_s + u'\t');
    reach(list);

    SCOPED_TRACE("Ctrl clicks on rows 1 and 5");
    kx::test::handClickCell(*list, 2, 1, Qt::ControlModifier);
    kx::test::handClickCell(*list, 2, 5, Qt::ControlModifier);
    EXPECT_EQ(list->selectedRows(), (QList<int>{1, 5}));
    EXPECT_EQ(run->Panel3D2->text(), u"60,00"_s);
    // Clicked again, they are taken away.
    kx::test::handClickCell(*list, 2, 1, Qt::ControlModifier);
    kx::test::handClickCell(*list, 2, 5);
    EXPECT_EQ(list->selectedRows(), QList<int>{});
    EXPECT_EQ(run->Panel3D2->text(), u"0,00"_s);

    SCOPED_TRACE("a click on row 2, a Shift click on row 4");
    kx::test::handClickCell(*list, 2, 2);
    kx::test::handClickCell(*list, 2, 4, Qt::ShiftModifier);
    EXPECT_EQ(list->selectedRows(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(run->Panel3D2->text(), u"90,00"_s);
    kx::test::keepPicture(main(), "ostot_road_hand_selected.png", QSize(1280, 900));
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(run->Command1);
    const QByteArray file = fileBytes(folder() + u"maksut_1.xml"_s);
    EXPECT_TRUE(file.contains("<NbOfTxs>3</NbOfTxs>")) << file.toStdString();
    EXPECT_TRUE(file.contains("<CtrlSum>90.00</CtrlSum>")) << file.toStdString();
    closeFront();
    EXPECT_EQ(rows(u"SELECT NRO, MAKSAMATTA FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"1.00|10.00"_s, u"2.00|0.00"_s, u"3.00|0.00"_s, u"4.00|0.00"_s,
                           u"5.00|50.00"_s}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// Typing a row's net amount ("Veroton") left it 0,00: the column is worked
// out from the row's total, and only the total took typing. The net typed,
// with Tab or Enter, gives the row's VAT and total by its rate.
TEST_F(OstotRoad, ARowTypedByItsNetAmountGetsItsVatAndTotal) {
    ASSERT_TRUE(start(u"OSTOT_veroton"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeTheCompanyAndItsPayingAccount());
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskuttajat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"HAKUNRO", u"1"_s},
                {"NIMI", u"Kivi & Puu Oy"_s},
                {"PANKKITILI", u"FI56 4006 1000 0012 34"_s}});
    closeFront();
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    const QDate today = QDate::currentDate();
    typeAll(w, {{"NRO", u"1"_s},
                {"LASKUNRO", u"V-1"_s},
                {"PAIVAYS", today.toString(u"d.M.yyyy"_s)},
                {"AS_NRO_HAK", u"1"_s},
                {"ERAPV", today.addDays(14).toString(u"d.M.yyyy"_s)}});
    const struct {
        const char *rate, *net, *vat, *total;
    } cases[] = {{"24\t", "200,00\t", "48.00", "248.00"}, {"25,5\t", "200\n", "51.00", "251.00"}};
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.net);
        ++row;
        ASSERT_NO_FATAL_FAILURE(
            kx::test::typeInGridColumn(w->grid1(), u"ALV_PROS"_s, row, QString::fromUtf8(c.rate)));
        ASSERT_NO_FATAL_FAILURE(
            kx::test::typeInGridColumn(w->grid1(), u"KIRJAUS_MK"_s, row, QString::fromUtf8(c.net)));
    }
    // The invoice's sum, without which an invoice with rows is not stored
    // unasked; it leaves two rows as they are.
    typeAll(w, {{"LASKU_MK", u"499,00"_s}});
    closeFront();
    EXPECT_EQ(
        rows(u"SELECT RIVI, ALV_PROS, KIRJAUS_MK, ALV, YHTEENSA FROM ORIVIT ORDER BY RIVI"_s),
        (QStringList{u"1.00|24.00|200.00|48.00|248.00"_s, u"2.00|25.50|200.00|51.00|251.00"_s}))
        << toldSoFar().toStdString();
    // A paper invoice: its date typed, then its bank barcode read. The code
    // gives the due date; it used to write it over the typed date too.
    SCOPED_TRACE("a bank barcode after the typed date");
    w = openRegister({u"Perustiedot"_s, u"Laskuttajat"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"HAKUNRO", u"2"_s},
                {"NIMI", u"Sähkö Oy"_s},
                {"PANKKITILI", u"FI79 4405 2020 0360 82"_s}});
    closeFront();
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"NRO", u"2"_s}, {"LASKUNRO", u"S-10"_s}, {"PAIVAYS", u"10.12.2026"_s}});
    prompts().answer(answer::Yes);  // the code's data over what was typed
    typeIntoBox(w->Viivakoodi, u"479440520200360820048831500000000868516259619897100612\n"_s);
    closeFront();
    EXPECT_EQ(
        rows(u"SELECT AS_NRO_HAK, Format(PAIVAYS, 'd.m.yyyy'), Format(TOIMITUSPV, "
             u"'d.m.yyyy'), Format(ERAPV, 'd.m.yyyy'), LASKU_MK FROM OSTOLASK WHERE NRO = 2"_s),
        QStringList{u"2.00|10.12.2026|10.12.2026|12.6.2010|4883.15"_s})
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// An e-invoice naming a stored biller's business ID with another name and
// account replaced that biller's name, address, account and BIC without a
// word, and the next run paid the biller's older invoice to the file's
// account; the imported invoice kept neither name nor account. The stored
// biller stays as typed, the file's seller becomes a biller of its own, the
// user is told, and each invoice is paid to the account it came with.
TEST_F(OstotRoad, AnEInvoiceOfAStoredBusinessIdWithAnotherAccountNeverRedirectsPayments) {
    ASSERT_TRUE(start(u"OSTOT_tili"_s)) << toldSoFar().toStdString();
    const QDate today = QDate::currentDate();
    ASSERT_NO_FATAL_FAILURE(typeTheCompanyAndItsPayingAccount());
    kx::reg::RegisterWindow* w = openRegister({u"Perustiedot"_s, u"Laskuttajat"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"HAKUNRO", u"1001"_s},
                {"NIMI", u"Kivi & Puu Oy"_s},
                {"YTUNNUS", u"1572860-0"_s},
                {"PANKKITILI", u"FI56 4006 1000 0012 34"_s},
                {"BIC", u"ITELFIHH"_s}});
    closeFront();
    w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
    ASSERT_NE(w, nullptr);
    typeAll(w, {{"NRO", u"1"_s},
                {"LASKUNRO", u"K-1"_s},
                {"PAIVAYS", today.toString(u"d.M.yyyy"_s)},
                {"AS_NRO_HAK", u"1001"_s},
                {"ERAPV", today.addDays(5).toString(u"d.M.yyyy"_s)},
                {"LASKU_MK", u"310,00"_s}});
    // The biller's own invoice 555 of the day the e-invoice's 555 is dated:
    // two sellers' invoices, no duplicate.
    ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
    typeAll(w, {{"NRO", u"2"_s},
                {"LASKUNRO", u"555"_s},
                {"PAIVAYS", u"15.12.2026"_s},
                {"AS_NRO_HAK", u"1001"_s},
                {"ERAPV", today.addDays(6).toString(u"d.M.yyyy"_s)},
                {"LASKU_MK", u"55,00"_s}});
    closeFront();

    SCOPED_TRACE("the e-invoice of another account");
    choose({u"Ostoreskontra"_s, u"Ostolaskujen tuonti (Finvoice)"_s});
    auto* import = front<frmTuoOstolaskuja>();
    ASSERT_NE(import, nullptr) << toldSoFar().toStdString();
    importFiles(import, {received(u"toinen_tili_samalla_ytunnuksella_201.xml"_s)});
    ASSERT_EQ(import->vaSpread1->lastDataRow(), 1) << toldSoFar().toStdString();
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(import->cmdSave);
    closeWindow(import);
    EXPECT_TRUE(
        wasTold(u"Lasku 555 (Kivi ja Puu Palvelut Oy): laskuttajan 1001 y-tunnus, mutta "
                u"eri pankkitili FI7429501800000014. Laskulle tehtiin uusi laskuttaja "
                u"1002, laskuttajan 1001 tietoja ei muutettu."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT HAKUNRO, NIMI, PANKKITILI, BIC FROM OASIAKK ORDER BY HAKUNRO"_s),
              (QStringList{u"1001.00|Kivi & Puu Oy|FI5640061000001234|ITELFIHH"_s,
                           u"1002.00|Kivi ja Puu Palvelut Oy|FI7429501800000014|NDEAFIHH"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT LASKUNRO, AS_NRO_HAK, NIMI, PANKKITILI FROM OSTOLASK ORDER BY NRO"_s),
              (QStringList{u"K-1|1001.00|Kivi & Puu Oy|FI56 4006 1000 0012 34"_s,
                           u"555|1001.00|Kivi & Puu Oy|FI56 4006 1000 0012 34"_s,
                           u"555|1002.00|Kivi ja Puu Palvelut Oy|FI7429501800000014"_s}))
        << toldSoFar().toStdString();

    SCOPED_TRACE("the run pays each to its own account");
    SEPAOstolaskut* run = selectWholeRun(3);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(wasTold(u"Samaa laskunumeroa"_s)) << toldSoFar().toStdString();
    prompts().answer(answer::Yes);
    prompts().answer(answer::Ok);
    click(run->Command1);
    closeFront();
    const QString file = QString::fromUtf8(fileBytes(folder() + u"maksut_1.xml"_s));
    const auto accountOf = [&](const QString& amount) {
        const qsizetype at = file.indexOf(u"<InstdAmt Ccy=\"EUR\">"_s + amount);
        EXPECT_GE(at, 0) << amount.toStdString() << file.toStdString();
        const qsizetype iban = file.indexOf(u"<IBAN>"_s, at);
        return file.mid(iban + 6, file.indexOf(u"</IBAN>"_s, iban) - iban - 6);
    };
    EXPECT_EQ(accountOf(u"310.00"_s), u"FI5640061000001234"_s);
    EXPECT_EQ(accountOf(u"55.00"_s), u"FI5640061000001234"_s);
    EXPECT_EQ(accountOf(u"124.00"_s), u"FI7429501800000014"_s);
    EXPECT_EQ(kx::test::painProblems(file.toUtf8()), QString());
    kx::test::expectRoadInvariants(prompts());
}

// The report of unpaid invoices printed no cut-off date: its reader could
// not tell at which day the amounts were open, nor which purchase days it
// listed. Its header names both as the criteria gave them; a start date
// alone is that one day, the cut-off too.
TEST_F(OstotRoad, TheUnpaidInvoicesReportNamesItsCutOffAndPurchaseDays) {
    ASSERT_TRUE(start(u"OSTOT_maksutilanne"_s)) << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeInvoicesOfBiller1({u"100,00"_s, u"50,00"_s}));
    const QDate today = QDate::currentDate();
    const QString day = today.toString(u"d.M.yyyy"_s);
    const QString later = today.addDays(10).toString(u"d.M.yyyy"_s);
    const struct {
        const char* what;
        QList<Criterion> typed;
        QString header;
    } cases[] = {
        {"a start and an end",
         {{1, false, day}, {1, true, later}},
         u"Maksutilanne "_s + later + u", ostopäivät "_s + day + u" - "_s + later},
        // The dialog shows the last run's dates: the box not wanted is
        // emptied first.
        {"an end alone",
         {{1, false, u"\b"_s}, {1, true, later}},
         u"Maksutilanne "_s + later + u", ostopäivä viimeistään "_s + later},
        {"a start alone",
         {{1, true, u"\b"_s}, {1, false, day}},
         u"Maksutilanne "_s + day + u", ostopäivä "_s + day},
        // A start typed, the end changed and the start cleared again: the
        // header used to name the cleared start, which listed nothing.
        {"a start typed and cleared again",
         {{1, false, day}, {1, true, later}, {1, false, u"\b"_s}},
         u"Maksutilanne "_s + later + u", ostopäivä viimeistään "_s + later},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reportSays({u"Raportit"_s, u"Maksamattomat ostolaskut"_s}, c.typed,
                   u"avoimet_%1.pdf"_s.arg(++n), "ostot_road_unpaid.png",
                   {u"Maksamattomat ostolaskut"_s, c.header, u"K-1"_s, u"K-2"_s, u"150,00"_s});
        // The cut-off is always given: the dialog never asks for it here.
        EXPECT_FALSE(wasTold(u"Maksamattomat laskut tulostetaan"_s)) << toldSoFar().toStdString();
    }
    kx::test::expectRoadInvariants(prompts());
}

// Esc, Esc in a field gives up the invoice "uusi" added while nothing of it
// is stored. An invoice stored on leaving it and come back to was taken
// away by the same keys, from the ledger, its account rows left behind.
TEST_F(OstotRoad, EscGivesUpOnlyAnInvoiceNothingOfWhichIsStored) {
    enum class Leave { No, RecordKeys, Toolbar };
    const struct {
        const char* what;
        Leave leave;
        QString shownNumber;
        QString shownSum;
        QStringList invoices;
        QStringList rows;
    } cases[] = {
        {"given up as it came",
         Leave::No,
         u"1"_s,
         u"100,00"_s,
         {u"1.00|100.00"_s},
         {u"1.00|100.00"_s}},
        {"stored by the record keys",
         Leave::RecordKeys,
         u"2"_s,
         u"50,00"_s,
         {u"1.00|100.00"_s, u"2.00|50.00"_s},
         {u"1.00|100.00"_s, u"2.00|50.00"_s}},
        {"stored by the toolbar's buttons",
         Leave::Toolbar,
         u"2"_s,
         u"50,00"_s,
         {u"1.00|100.00"_s, u"2.00|50.00"_s},
         {u"1.00|100.00"_s, u"2.00|50.00"_s}},
    };
    const QDate today = QDate::currentDate();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(start(u"OSTOT_esc_%1"_s.arg(++n))) << toldSoFar().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeInvoicesOfBiller1({u"100,00"_s}));
        kx::reg::RegisterWindow* w = openRegister({u"Ostoreskontra"_s, u"Ostolaskut"_s});
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pressButton(w, u"uusi"_s));
        typeAll(w, {{"PAIVAYS", today.toString(u"d.M.yyyy"_s)},
                    {"AS_NRO_HAK", u"1"_s},
                    {"ERAPV", today.addDays(14).toString(u"d.M.yyyy"_s)},
                    {"LASKU_MK", u"50,00"_s}});
        if (c.leave == Leave::RecordKeys) {
            press(Qt::Key_PageUp, Qt::ControlModifier);
            press(Qt::Key_PageDown, Qt::ControlModifier);
        } else if (c.leave == Leave::Toolbar) {
            ASSERT_NO_FATAL_FAILURE(pressButton(w, u"edellinen"_s));
            ASSERT_NO_FATAL_FAILURE(pressButton(w, u"seuraava"_s));
        }
        // Another sum typed over it, and taken back: Esc, Esc.
        typeInto(w, u"LASKU_MK"_s, u"999"_s);
        press(Qt::Key_Escape);
        press(Qt::Key_Escape);
        EXPECT_EQ(text(w, u"NRO"_s), c.shownNumber);
        EXPECT_EQ(text(w, u"LASKU_MK"_s), c.shownSum);
        const QString invoices = u"SELECT NRO, LASKU_MK FROM OSTOLASK ORDER BY NRO"_s;
        const QString rows = u"SELECT LASKU_NRO, YHTEENSA FROM ORIVIT ORDER BY LASKU_NRO"_s;
        EXPECT_EQ(this->rows(invoices), c.invoices) << toldSoFar().toStdString();
        EXPECT_EQ(this->rows(rows), c.rows) << toldSoFar().toStdString();
        // What the window shows is what closing it leaves.
        ASSERT_NO_FATAL_FAILURE(clickCloseButton());
        EXPECT_EQ(front<kx::reg::RegisterWindow>(), nullptr) << toldSoFar().toStdString();
        EXPECT_EQ(this->rows(invoices), c.invoices) << toldSoFar().toStdString();
        EXPECT_EQ(this->rows(rows), c.rows) << toldSoFar().toStdString();
        kx::test::expectRoadInvariants(prompts());
        closeProgram();
    }
}

}  // namespace
