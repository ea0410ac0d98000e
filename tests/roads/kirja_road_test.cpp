// The bookkeeping kind's road: a newcomer starts the program in an empty
// working folder and keeps the books of a new company with the menus alone:
// the company with its standard chart and an account of its own, a month of vouchers with the
// refusals a bookkeeper meets, the month's VAT, a bank statement, the reports to PDF, the VAT
// return and the next year's opening.

#include "admin/services/frmPalveluasetukset.h"
#include "bookkeeping/statements/Kirjaus_tiliote.h"
#include "bookkeeping/tito_records.h"
#include "bookkeeping_road.h"
#include "core/date_entry.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "filings/vat/windows/Kausiveroilmoitus.h"
#include "filings/vat/windows/KausiveroilmoitusALV_VeroAPI.h"
#include "invariants.h"
#include "month.h"
#include "vat_month.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;
namespace answer = kx::platform::ui::answer;
namespace bk = kx::bookkeeping;

namespace {

using kx::test::activate;
using kx::test::ChartLine;
using kx::test::click;
using kx::test::press;
using kx::test::typeText;
using kx::test::Voucher;
using kx::test::VoucherLine;

// The new company starts with the standard chart; the user adds a rent
// account without VAT of the company's own beside the chart's rent.
const ChartLine kOwnAccounts[] = {
    {u"7100", u"7010", u"Vuokrat, alviton"},
};

// January 2025 gross, as the bank paid and received it: the share capital,
// five sales and four purchases at 25,5 %, two rents without VAT (7010).
const Voucher kJanuary[] = {
    {u"2.1.2025", {{u"1910", u"10000", u""}, {u"2000", u"", u"10000"}}},
    {u"3.1.2025", {{u"1910", u"1255", u""}, {u"3000", u"", u"1255"}}},
    {u"5.1.2025", {{u"4000", u"502", u""}, {u"1910", u"", u"502"}}},
    {u"7.1.2025", {{u"7010", u"800", u""}, {u"1910", u"", u"800"}}},
    {u"9.1.2025", {{u"1910", u"2510", u""}, {u"3000", u"", u"2510"}}},
    {u"12.1.2025", {{u"4000", u"251", u""}, {u"1910", u"", u"251"}}},
    {u"14.1.2025", {{u"1910", u"627,50", u""}, {u"3000", u"", u"627,50"}}},
    {u"16.1.2025", {{u"4000", u"125,50", u""}, {u"1910", u"", u"125,50"}}},
    {u"20.1.2025", {{u"1910", u"3765", u""}, {u"3000", u"", u"3765"}}},
    {u"22.1.2025", {{u"4000", u"1004", u""}, {u"1910", u"", u"1004"}}},
    {u"27.1.2025", {{u"1910", u"1882,50", u""}, {u"3000", u"", u"1882,50"}}},
    {u"31.1.2025", {{u"7010", u"800", u""}, {u"1910", u"", u"800"}}},
};

using Statement = bk::statements::Kirjaus_tiliote;
namespace tito = kx::test::tito;

// February's bank statement as the bank writes it: the opening balance is
// the books' bank balance after January, 16 557,50; a customer pays
// 2 510,00 (a sale at 25,5 %), a supplier is paid 627,50 (a purchase at
// 25,5 %) and the bank takes 12,50: 2 510,00 in, 640,00 out, and
// 16 557,50 + 2 510,00 - 640,00 = 18 427,50 at the end.
QByteArray februaryStatement() {
    return tito::file({tito::t00(u"12345600000785"_s, u"250201"_s, u"250228"_s, 1655750),
                       tito::t10(1, u"250203"_s, u"VIITESIIRTO"_s, 251000, u"Asiakas Oy"_s),
                       tito::t10(2, u"250210"_s, u"TILISIIRTO"_s, -62750, u"Toimisto Oy"_s),
                       tito::t10(3, u"250228"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s),
                       tito::t40(u"250228"_s, 1842750),
                       tito::t50(u"250228"_s, 1, 251000, 2, -64000)});
}
// The accounts typed into the statement's rows, in its order.
const char16_t* const kStatementAccounts[] = {u"3000", u"4000", u"7600"};

class KirjaRoad : public kx::test::BookkeepingRoad {
  protected:
    // The e-filing records name the software's producer in field 014: its
    // business ID is typed into the web service settings once.
    void typeProducerId(const QString& businessId) {
        choose({u"Asetukset"_s, u"Verkkopalvelujen asetukset"_s});
        auto* services = front<kx::admin::services::frmPalveluasetukset>();
        ASSERT_NE(services, nullptr) << toldSoFar().toStdString();
        ASSERT_TRUE(activate(*services));
        auto* producer = services->findChild<QLineEdit*>(u"Verotiedot_OhjelmistonTuottaja"_s);
        ASSERT_NE(producer, nullptr);
        click(producer);
        press(Qt::Key_A, Qt::ControlModifier);
        // An empty ID clears the box, as a user who has none leaves it.
        if (businessId.isEmpty())
            press(Qt::Key_Delete);
        else
            typeText(businessId);
        kx::test::keepPicture(*services, "kirja_road_service_settings.png", services->size());
        // Saved, the window closes and goes.
        const QPointer<QWidget> window(services);
        click(services->cmdTallenna);
        EXPECT_TRUE(!window || !window->isVisible());
    }
    // The VAT return window from the menu, the year typed and the first
    // period of the list chosen with Home and Enter.
    kx::filings::vat::Kausiveroilmoitus* openVatReturn(const QString& year) {
        choose({u"Tilit"_s, u"Sähköinen veroilmoitus, arvonlisävero"_s});
        auto* vat = front<kx::filings::vat::Kausiveroilmoitus>();
        if (!vat || !activate(*vat)) return nullptr;
        click(vat->ComboVuosiALV->lineEdit());
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(year + u"\n"_s);
        click(vat->ComboKohdekausiALV);
        press(Qt::Key_Home);
        press(Qt::Key_Return);
        return vat;
    }

    // The bank account's ledger account typed where the statement window
    // sends the user, in the register of bank account numbers.
    void mapBankAccount(Statement& s) {
        bool mapped = false;
        onWindow<kx::reg::RegisterWindow>(
            [](kx::reg::RegisterWindow& r) {
                typeInto(&r, u"Tilinumero"_s, u"1910\t"_s);
                typeInto(&r, u"Pankkitilinumero"_s, u"FI21 1234 5600 0007 85\t"_s);
                r.close();
            },
            &mapped);
        chooseIn(&s, {u"Muokkaa"_s, u"Pankkitilinumerot"_s});
        EXPECT_TRUE(mapped);
        activate(s);
    }
    // The statement window, opened from the voucher window's menu: the file
    // read through its menu and file dialog, the bank account's ledger
    // account typed where the window sends the user, the rows' accounts
    // typed, and the statement posted.
    void postStatement(bk::Kirjaus* w, const QString& path) {
        bool ran = false;
        onWindow<Statement>(
            [&](Statement& s) {
                s.resize(1100, 600);
                activate(s);
                {
                    auto files = answerFileDialogs(path);
                    chooseIn(&s, {u"Tiedosto"_s, u"Avaa tiliote..."_s});
                }
                // The bank account is not yet known to the books.
                EXPECT_TRUE(
                    wasTold(u"Pankkitiliä 12345600000785 vastaavaa kirjanpitotiliä ei "
                            "löytynyt.\n\nTallenna tilinumero kohdassa "
                            "'Muokkaa'/'Pankkitilinumerot'"_s))
                    << toldSoFar().toStdString();
                EXPECT_EQ(s.Spread1->lastDataRow(), 0);
                mapBankAccount(s);
                {
                    auto files = answerFileDialogs(path);
                    prompts().answer(answer::Ok);  // "Luetaan tiliote ajalta: …"
                    chooseIn(&s, {u"Tiedosto"_s, u"Avaa tiliote..."_s});
                }
                EXPECT_TRUE(
                    wasTold(u"Luetaan tiliote ajalta: 01.02.2025 - 28.02.2025\n\n"
                            "Pankkitili: 12345600000785"_s))
                    << toldSoFar().toStdString();
                activate(s);
                EXPECT_EQ(s.txtPankkitili->text(), u"12345600000785"_s);
                EXPECT_EQ(s.txtPKPTili->text(), u"1910"_s);
                EXPECT_EQ(s.txtKPTilinimi->text(), u"Pankkitili"_s);
                EXPECT_EQ(s.txtTosite->text(), u"14-16"_s);
                EXPECT_EQ(s.txtAlkusaldo->text(), u"16557,50"_s);
                EXPECT_EQ(s.txtDebet->text(), u"2510,00"_s);
                EXPECT_EQ(s.txtKredit->text(), u"640,00"_s);
                EXPECT_EQ(s.txtLoppusaldo->text(), u"18427,50"_s);
                ASSERT_EQ(s.Spread1->lastDataRow(), 3);
                int row = 1;
                for (const char16_t* account : kStatementAccounts) {
                    kx::test::clickCell(*s.Spread1, Statement::CAccount, row++);
                    typeText(QString::fromUtf16(account) + u'\t');
                }
                QStringList grid;
                for (int r = 1; r <= 3; ++r)
                    grid << QStringList{s.Spread1->text(Statement::CDate, r),
                                        s.Spread1->text(Statement::CAccount, r),
                                        s.Spread1->text(Statement::CName, r),
                                        s.Spread1->text(Statement::CText, r),
                                        s.Spread1->text(Statement::CDebit, r),
                                        s.Spread1->text(Statement::CCredit, r)}
                                .join(u'|');
                EXPECT_EQ(
                    grid,
                    (QStringList{u"03.02.2025|3000|Myynti 25,5 %|VIITESIIRTO Asiakas Oy||2510,00"_s,
                                 u"10.02.2025|4000|Ostot 25,5 %|TILISIIRTO Toimisto Oy|627,50|"_s,
                                 u"28.02.2025|7600|Pankkikulut|PALVELUMAKSU Pankki|12,50|"_s}));
                kx::test::keepPicture(s, "kirja_road_statement.png", QSize(1100, 600));
                prompts().clear();
                chooseIn(&s, {u"Tiedosto"_s, u"Kirjaa tiliote päiväkirjaan"_s});
                EXPECT_EQ(
                    toldSoFar(),
                    u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 14-16"_s);
                s.close();
            },
            &ran);
        chooseIn(w, {u"Toiminta"_s, u"Kirjaa tositetiliote"_s});
        EXPECT_TRUE(ran) << toldSoFar().toStdString();
    }

    // A statement of one row read in the statement window opened from the
    // voucher window (the bank account first mapped when map), found
    // neither booked already nor opening apart from the books, its row's
    // account typed and the statement posted; the prompts after the read
    // are cleared, so the posting's message is what is told last.
    void postOneRowStatement(bk::Kirjaus* w, const QString& path, const QString& account,
                             bool map) {
        bool ran = false;
        onWindow<Statement>(
            [&](Statement& s) {
                s.resize(1100, 600);
                activate(s);
                if (map) {
                    {
                        auto files = answerFileDialogs(path);
                        chooseIn(&s, {u"Tiedosto"_s, u"Avaa tiliote..."_s});
                    }
                    mapBankAccount(s);
                }
                prompts().clear();
                {
                    auto files = answerFileDialogs(path);
                    prompts().answer(answer::Ok);  // "Luetaan tiliote ajalta: …"
                    chooseIn(&s, {u"Tiedosto"_s, u"Avaa tiliote..."_s});
                }
                EXPECT_FALSE(toldSoFar().contains(u"jo kirjattu"_s)) << toldSoFar().toStdString();
                EXPECT_FALSE(toldSoFar().contains(u"ei täsmää"_s)) << toldSoFar().toStdString();
                activate(s);
                ASSERT_EQ(s.Spread1->lastDataRow(), 1);
                kx::test::clickCell(*s.Spread1, Statement::CAccount, 1);
                typeText(account + u'\t');
                prompts().clear();
                chooseIn(&s, {u"Tiedosto"_s, u"Kirjaa tiliote päiväkirjaan"_s});
                s.close();
            },
            &ran);
        chooseIn(w, {u"Toiminta"_s, u"Kirjaa tositetiliote"_s});
        EXPECT_TRUE(ran) << toldSoFar().toStdString();
    }

    // An afternoon's statement of 31.1. whose fee has the amount of the fee
    // booked that day but an archive reference of its own: it is no
    // statement read again, and it is booked without a question.
    void bookSecondStatementOfTheDay(bk::Kirjaus* w) {
        const QString path = folder() + u"tiliote_2025_01_31_ilta.txt"_s;
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tito::file({tito::t00(u"12345600000785"_s, u"250131"_s, u"250131"_s, 150000),
                                tito::t10(1, u"250131"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s,
                                          u' ', u"250131777777000001"_s)}));
        }
        const QString before =
            one(u"SELECT Sum([Vienti mk]) FROM Päiväkirja WHERE Tili = '1910'"_s);
        postOneRowStatement(w, path, u"7600"_s, false);
        EXPECT_EQ(toldSoFar(),
                  u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 5"_s);
        EXPECT_EQ(rows(u"SELECT Tili, Selite, [Vienti mk] FROM Päiväkirja WHERE Tosite = 5 ORDER "
                       "BY Rivi"_s),
                  (QStringList{u"7600|PALVELUMAKSU Pankki|12.50"_s,
                               u"1910|PALVELUMAKSU Pankki|-12.50"_s}));
        EXPECT_EQ(before, u"1477.50"_s);
    }
};

TEST_F(KirjaRoad, ANewCompanyKeepsItsBooksByTheMenus) {
    ASSERT_TRUE(start(u"KIRJA_uusi"_s));
    EXPECT_EQ(main().windowTitle(), u"Kirjanpito"_s);
    kx::test::keepPicture(main(), "kirja_road_start.png", QSize(1280, 900));

    // The company of 2025: the kind's standard chart with its VAT codes and
    // its input VAT account, and the user's own rent account typed in.
    newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, u"2025"_s, u"Tiekirja Oy"_s);
    ASSERT_TRUE(kx::core::TietokantaPolku.contains(u"2025"_s))
        << kx::core::TietokantaPolku.toStdString() << toldSoFar().toStdString();
    // The first company of the folder lends its chart; the confirmation names
    // the new company and its year, and the closing report its database.
    EXPECT_TRUE(wasTold(u"Tilikartta avataan 'Yhtiö 01':n vuoden"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Uuden yhtiön nimi = Tiekirja Oy\nYhtiönumero = 02\n"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"1. tilivuosi = 2025"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Tietokanta uutta yhtiötä varten muodostettu.\n\nYhtiönumero = 02"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT [Yhtiön nimi], Format([Tilivuoden alkupv], 'yyyy-mm-dd'), "
                  "Format([Tilivuoden päättpv], 'yyyy-mm-dd') FROM Määrittelyt"_s),
              u"Tiekirja Oy|2025-01-01|2025-12-31"_s);
    typeAccounts({u"Tilit"_s, u"Tilinavaus ja tilimuutokset"_s}, kOwnAccounts,
                 {u"Toiminta"_s, u"Tallenna"_s}, u"Muutokset tallennettu."_s);
    kx::test::keepPicture(*front<bk::Tilinavaus>(), "kirja_road_chart.png", QSize(1000, 600));
    closeWindow(front<bk::Tilinavaus>());
    EXPECT_EQ(
        rows(u"SELECT Tilinumero, [Tilin nimi], [Tase/tulos], Käyttökoodi, Tilikoodi, "
             "AlvPros FROM Tilit WHERE Tilinumero IN ('1763', '1910', '2000', '2370', "
             "'2939', '3000', '4000', '7010', '7600') ORDER BY Tilinumero"_s),
        (QStringList{u"1763|Alv-saamiset|1|0|307|0.00"_s, u"1910|Pankkitili|1|0||0.00"_s,
                     u"2000|Osakepääoma|1|0||0.00"_s, u"2370|Tilikauden voitto|1|T||0.00"_s,
                     u"2939|Alv-velka|1|0|301|25.50"_s, u"3000|Myynti 25,5 %|5|V|MYYNTI|25.50"_s,
                     u"4000|Ostot 25,5 %|5|0|OSTOT|25.50"_s, u"7010|Vuokrat, alviton|5|0||0.00"_s,
                     u"7600|Pankkikulut|5|0||0.00"_s}))
        << toldSoFar().toStdString();
    // Typed below the rent, the account is one of the premises' costs.
    EXPECT_EQ(one(u"SELECT Tiliryhmä2, Tiliryhmä3 FROM Tilit WHERE Tilinumero = '7010'"_s),
              u"70|71"_s);

    // January's vouchers in the voucher window, with what it refuses.
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    kx::test::keepPicture(main(), "kirja_road_voucher.png", QSize(1280, 900));
    prompts().clear();
    // A date of the year before is outside the period.
    typeDate(w, u"2.1.2024"_s);
    EXPECT_TRUE(wasTold(u"Tositteen päiväys tai tilivuoden rajaus virheellinen."_s))
        << toldSoFar().toStdString();
    // Refused, it stays in its box with the focus to be corrected (it used
    // to be replaced by the date before it).
    QApplication::processEvents();
    EXPECT_EQ(w->Text1[0]->text(), u"2.1.2024"_s);
    EXPECT_EQ(QApplication::focusWidget(), w->Text1[0]);
    // An unbalanced voucher is not left for the next one.
    typeDate(w, u"2.1.2025"_s);
    typeRow(w, 1, {u"1910", u"10000", u""});
    typeRow(w, 2, {u"2000", u"", u"1000"});
    // The totals group their digits as the grid's amounts do.
    const QString group = kx::core::userLocale().groupSeparator();
    EXPECT_EQ(totals(w), u"10 000,00/1 000,00/9 000,00"_s.replace(u' ', group));
    prompts().clear();
    clickTool(w, u"uusi"_s);
    EXPECT_TRUE(wasTold(u"Tositeessa on kirjausero. Tarkista viennit"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(w->Text1[1]->text(), u"1"_s);
    typeRow(w, 2, {u"2000", u"", u"10000"});
    EXPECT_EQ(totals(w), u"10 000,00/10 000,00/0,00"_s.replace(u' ', group));
    clickTool(w, u"uusi"_s);
    // An account the chart lacks is not saved.
    prompts().clear();
    typeDate(w, u"3.1.2025"_s);
    typeRow(w, 1, {u"1910", u"1255", u""});
    typeRow(w, 2, {u"3999", u"", u"1255"});
    clickTool(w, u"uusi"_s);
    EXPECT_TRUE(wasTold(u"Tiliä 3999 ei löydy!  Vientiä ei voi tallentaa."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(w->Text1[1]->text(), u"2"_s);
    typeRow(w, 2, {u"3000", u"", u"1255"});
    clickTool(w, u"uusi"_s);
    prompts().clear();
    for (const Voucher& v : kJanuary) {
        if (&v < &kJanuary[2]) continue;  // typed above
        SCOPED_TRACE(QString::fromUtf16(v.date).toStdString());
        if (&v == &std::end(kJanuary)[-1]) {
            typeFromTheFirstRow(w, v, u"3000"_s);
        } else {
            typeDate(w, QString::fromUtf16(v.date));
            int row = 1;
            for (const VoucherLine& line : v.lines) typeRow(w, row++, line);
        }
        EXPECT_TRUE(w->txtKirjausero->text() == u"0,00"_s) << totals(w).toStdString();
        clickTool(w, u"uusi"_s);
    }
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(one(u"SELECT Count(*), Max(Tosite), Sum([Vienti mk]) FROM Päiväkirja"_s),
              u"24.00|12.00|0.00"_s);
    EXPECT_EQ(rows(u"SELECT Tili, Sum([Vienti mk]) FROM Päiväkirja GROUP BY Tili ORDER BY Tili"_s),
              (QStringList{u"1910|16557.50"_s, u"2000|-10000.00"_s, u"3000|-10040.00"_s,
                           u"4000|1882.50"_s, u"7010|1600.00"_s}));

    // The month's VAT: 25,5/125,5 of 10 040,00 sold is 2 040,00 to the VAT
    // payable, of 1 882,50 bought 382,50 to the input VAT; the net sales
    // are 8 000,00 and the net purchases 1 500,00.
    ASSERT_EQ(w->Text1[1]->text(), u"13"_s);
    prompts().answer(answer::Ok);  // "Arvonlisäveron kirjaus. Kuukausi 1/2025"
    chooseIn(w, {u"Toiminta"_s, u"Kirjaa kuukauden arvonlisävero"_s});
    EXPECT_TRUE(wasTold(u"Arvonlisäveron kirjaus. Kuukausi 1/2025"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Tili, Sum([Vienti mk]), Format(Max(Päiväys), 'yyyy-mm-dd') FROM "
                   "Päiväkirja WHERE Tosite = 13 GROUP BY Tili ORDER BY Tili"_s),
              (QStringList{u"1763|382.50|2025-01-31"_s, u"2939|-2040.00|2025-01-31"_s,
                           u"3000|2040.00|2025-01-31"_s, u"4000|-382.50|2025-01-31"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(
        rows(u"SELECT Tili, Sum([Vienti mk]) FROM Päiväkirja WHERE Tili IN ('1763', "
             "'2939', '3000', '4000') GROUP BY Tili ORDER BY Tili"_s),
        (QStringList{u"1763|382.50"_s, u"2939|-2040.00"_s, u"3000|-8000.00"_s, u"4000|1500.00"_s}));
    kx::test::keepPicture(main(), "kirja_road_vat.png", QSize(1280, 900));

    // February's bank statement: the voucher window sends the user to a new
    // voucher first, then the statement window takes the file.
    const QString statementFile = folder() + u"tiliote_2025_02.txt"_s;
    {
        QFile f(statementFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(februaryStatement());
    }
    prompts().clear();
    chooseIn(w, {u"Toiminta"_s, u"Kirjaa tositetiliote"_s});
    EXPECT_EQ(toldSoFar(), u"Siirry ensin uuden tositteen kirjaukseen."_s);
    clickTool(w, u"uusi"_s);
    prompts().clear();
    postStatement(w, statementFile);
    // One two-row voucher a transaction, the bank on the other side; the
    // bank account ends at the statement's closing balance.
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, [Vienti mk], Format(Päiväys, 'yyyy-mm-dd') FROM "
                   "Päiväkirja WHERE Tosite > 13 ORDER BY Tosite, Rivi"_s),
              (QStringList{u"14.00|3000|-2510.00|2025-02-03"_s, u"14.00|1910|2510.00|2025-02-03"_s,
                           u"15.00|4000|627.50|2025-02-10"_s, u"15.00|1910|-627.50|2025-02-10"_s,
                           u"16.00|7600|12.50|2025-02-28"_s, u"16.00|1910|-12.50|2025-02-28"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Sum([Vienti mk]) FROM Päiväkirja WHERE Tili = '1910'"_s), u"18427.50"_s);
    EXPECT_EQ(one(u"SELECT Pankkitilinumero FROM Titotilit WHERE Tilinumero = '1910'"_s),
              u"FI21 1234 5600 0007 85"_s);

    // February's VAT on the statement's sale and purchase: 25,5/125,5 of
    // 2 510,00 is 510,00 and of 627,50 it is 127,50.
    ASSERT_EQ(w->Text1[1]->text(), u"16"_s);
    clickTool(w, u"uusi"_s);
    prompts().clear();
    prompts().answer(answer::Ok);
    chooseIn(w, {u"Toiminta"_s, u"Kirjaa kuukauden arvonlisävero"_s});
    EXPECT_TRUE(wasTold(u"Arvonlisäveron kirjaus. Kuukausi 2/2025"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(
        rows(u"SELECT Tili, Sum([Vienti mk]) FROM Päiväkirja WHERE Tosite = 17 GROUP BY "
             "Tili ORDER BY Tili"_s),
        (QStringList{u"1763|127.50"_s, u"2939|-510.00"_s, u"3000|510.00"_s, u"4000|-127.50"_s}))
        << toldSoFar().toStdString();
    closeFront();

    // The books of January and February on paper. By hand: the journal's
    // debits are January's 23 522,50, its VAT 2 422,50, the statement's
    // 3 150,00 and February's VAT 637,50, 29 732,50 in all. The bank took
    // 20 040,00 + 2 510,00 = 22 550,00 in and 3 482,50 + 640,00 = 4 122,50
    // out. The sales are 8 000,00 + 2 000,00 = 10 000,00 net, the purchases
    // 1 500,00 + 500,00 = 2 000,00, the rents 1 600,00 and the bank's fee
    // 12,50: the result is 6 387,50. The assets are the bank's 18 427,50
    // and the input VAT 382,50 + 127,50 = 510,00, 18 937,50; against them
    // the share capital 10 000,00, the result and the VAT payable
    // 2 040,00 + 510,00 = 2 550,00.
    const QString journal =
        reportText({u"Tilit"_s, u"Päiväkirja"_s}, u"1.1.2025"_s, u"28.2.2025"_s);
    // The journal's heading names the period typed into its criteria.
    for (const QString& line :
         {u"1.1.2025 - 28.2.2025"_s, u"Tosite 14 yhteensä 2 510,00 2 510,00"_s,
          u"Päiväkirja yhteensä 29 732,50 29 732,50"_s})
        EXPECT_TRUE(journal.contains(line)) << line.toStdString() << " not in:\n"
                                            << journal.toStdString();
    const QString ledger =
        reportText({u"Raportit"_s, u"Pääkirja"_s}, u"1.1.2025"_s, u"28.2.2025"_s);
    // The bank's rows carry the statement's text of each transaction.
    EXPECT_TRUE(
        ledger.contains(u"28.2.2025 16 PALVELUMAKSU Pankki 12,50 18 427,50\n"_s
                        u"\n Yhteensä ja loppusaldo 22 550,00 4 122,50 18 427,50"_s))
        << ledger.toStdString();
    const QString statements =
        reportText({u"Raportit"_s, u"Tase ja tuloslaskelma"_s}, u"1.1.2025"_s, u"28.2.2025"_s);
    for (const QString& line :
         {u"VASTAAVAA yhteensä 18 937,50"_s, u"Oma pääoma 16 387,50"_s, u"Vieras pääoma 2 550,00"_s,
          u"VASTATTAVAA yhteensä 18 937,50"_s, u"Liikevaihto 10 000,00"_s,
          u"Materiaalit ja palvelut -2 000,00"_s, u"Liiketoiminnan muut kulut -1 612,50"_s,
          u"Tilikauden tulos 6 387,50"_s})
        EXPECT_TRUE(statements.contains(line)) << line.toStdString() << " not in:\n"
                                               << statements.toStdString();

    ASSERT_NO_FATAL_FAILURE(typeProducerId(u"2345678-0"_s));

    // January's periodic VAT return written as the file for the tax
    // administration: the output VAT 2 040,00, the input VAT 382,50 and
    // 1 657,50 to pay. Nothing is sent.
    kx::filings::vat::Kausiveroilmoitus* vat = openVatReturn(u"2025"_s);
    ASSERT_NE(vat, nullptr) << toldSoFar().toStdString();
    EXPECT_EQ(vat->ComboKohdekausiALV->currentIndex(), 0);
    prompts().clear();
    click(vat->cmdNayta);
    kx::test::keepPicture(*vat, "kirja_road_vat_return.png", vat->size());
    // The company was made without a business id: the return is not
    // written until it has one.
    click(vat->cmdTallenna);
    EXPECT_TRUE(wasTold(u"Alv-ilmoituksesta puuttuu yhtiön Y-tunnus"_s))
        << toldSoFar().toStdString();
    EXPECT_FALSE(QFile::exists(vat->Text0->text()));
    click(vat->txtAineistonY);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(u"1572860-0"_s);
    click(vat->cmdNayta);
    prompts().clear();
    click(vat->cmdTallenna);
    QFile returned(vat->Text0->text());
    ASSERT_TRUE(returned.open(QIODevice::ReadOnly))
        << vat->Text0->text().toStdString() << " " << toldSoFar().toStdString();
    const QString filed = QString::fromLatin1(returned.readAll());
    for (const QString& record :
         {u"000:VSRALVKV\r\n"_s, u"\r\n014:2345678-0_KP\r\n"_s, u"\r\n010:1572860-0\r\n"_s,
          u"\r\n301:2040,00\r\n"_s, u"\r\n307:382,50\r\n"_s, u"\r\n308:1657,50\r\n"_s})
        EXPECT_TRUE(filed.contains(record)) << record.toStdString() << " not in:\n"
                                            << filed.toStdString();
    closeWindow(vat);

    // The next year opened: the new year's company carries the balance
    // sheet's closing figures as its opening balances, the year's result
    // 6 387,50 on the previous years' result account (2250) and the
    // period's result account at 0; the bank opens where the statement
    // ended.
    const QString lastYear = kx::core::TietokantaPolku;
    prompts().clear();
    prompts().answer(answer::Ok);  // "Kirjanpidon seuraavan vuoden tilinavaus. …"
    choose({u"Yhtiöt"_s, u"Seuraavan vuoden avaus"_s});
    EXPECT_TRUE(
        wasTold(u"Kirjanpidon seuraavan vuoden tilinavaus.  Uusi kirjanpidon "
                "tietokanta: KP022026"_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(
        wasTold(u"Taseen ja tuloslaskelman tiedot siirretty tilivuodelta 2025 vuodelle "
                "2026."_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(
        wasTold(u"Kirjanpidon seuraavan vuoden tilinavaus valmis.  Vuoden 2026 tilit "
                "avattu."_s))
        << toldSoFar().toStdString();
    ASSERT_NE(kx::core::TietokantaPolku, lastYear) << toldSoFar().toStdString();
    EXPECT_TRUE(kx::core::TietokantaPolku.contains(u"KP022026"_s, Qt::CaseInsensitive));
    EXPECT_EQ(one(u"SELECT [Yhtiön nimi], Format([Tilivuoden alkupv], 'yyyy-mm-dd'), "
                  "Format([Tilivuoden päättpv], 'yyyy-mm-dd') FROM Määrittelyt"_s),
              u"Tiekirja Oy|2026-01-01|2026-12-31"_s);
    EXPECT_EQ(one(u"SELECT Count(*) FROM Päiväkirja"_s), u"0.00"_s);
    EXPECT_EQ(rows(u"SELECT Tilinumero, Avaussaldo FROM Tilit WHERE Avaussaldo <> 0 ORDER BY "
                   "Tilinumero"_s),
              (QStringList{u"1763|510.00"_s, u"1910|18427.50"_s, u"2000|-10000.00"_s,
                           u"2250|-6387.50"_s, u"2939|-2550.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Sum(Avaussaldo) FROM Tilit"_s), u"0.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

// What a month brings besides the main road: the maintenance commands
// chosen while a register window is open, a stray click in a voucher shown
// again, and the same bank statement read twice.
TEST_F(KirjaRoad, AMonthsRepeatsAndMaintenanceChangeNothingTwice) {
    ASSERT_TRUE(start(u"KIRJA_kuukausi"_s));
    newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, u"2025"_s, u"Toistot Oy"_s);

    // With a register window open, each maintenance command asks to close
    // the windows and then runs: the windows' connections are closed by
    // the time it opens the database alone.
    for (const QString& item : {u"Tietokannan tiivistys ja korjaus"_s, u"Tietokannan korjaus"_s,
                                u"Tietokannan päivitys"_s}) {
        SCOPED_TRACE(item.toStdString());
        ASSERT_NE(openRegister({u"Tilit"_s, u"Kustannuspaikat"_s}), nullptr);
        prompts().clear();
        for (int i = 0; i < 6; ++i) prompts().answer(answer::Ok);
        choose({u"Asetukset"_s, item});
        prompts().dropAnswers();
        EXPECT_TRUE(
            wasTold(u"Tämä toiminta sulkee ensin avoinna olevat tietojen "
                    "ylläpitoikkunat!\n\nJatketaanko?"_s))
            << toldSoFar().toStdString();
        EXPECT_FALSE(toldSoFar().contains(u"käytössä"_s)) << toldSoFar().toStdString();
        EXPECT_FALSE(toldSoFar().contains(u"Virhetilanne"_s)) << toldSoFar().toStdString();
        EXPECT_EQ(front<kx::reg::RegisterWindow>(), nullptr);
    }

    // The bank account's ledger account, typed in its register.
    auto* accounts = openRegister({u"Tilit"_s, u"Tositetiliotteiden tilinumerot"_s});
    ASSERT_NE(accounts, nullptr);
    typeInto(accounts, u"Tilinumero"_s, u"1910\t"_s);
    typeInto(accounts, u"Pankkitilinumero"_s, u"FI21 1234 5600 0007 85\t"_s);
    closeWindow(accounts);

    // A voucher typed and saved, then shown again: it is protected, and a
    // stray click on the account list beside the grid changes nothing.
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    typeDate(w, u"2.1.2025"_s);
    typeRow(w, 1, {u"1910", u"1000", u""});
    typeRow(w, 2, {u"2000", u"", u"1000"});
    clickTool(w, u"uusi"_s);
    const QString journalSql =
        u"SELECT Tosite, Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja ORDER BY Tosite, Rivi"_s;
    const QStringList firstVoucher = rows(journalSql);
    ASSERT_EQ(firstVoucher.size(), 2) << toldSoFar().toStdString();
    clickTool(w, u"edellinen"_s);
    ASSERT_EQ(w->Text1[1]->text(), u"1"_s);
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 1);
    QListWidget* list = w->List1[0];
    QListWidgetItem* other = nullptr;
    for (int i = 0; i < list->count() && !other; ++i)
        if (!list->item(i)->text().startsWith(u"1910"_s)) other = list->item(i);
    ASSERT_NE(other, nullptr);
    list->scrollToItem(other);
    click(list->viewport(), list->visualItemRect(other).center());
    EXPECT_EQ(w->Spread1->text(bk::VcAccount, 1), u"1910"_s);
    EXPECT_EQ(rows(journalSql), firstVoucher);
    kx::test::keepPicture(main(), "kirja_road_protected_click.png", QSize(1280, 900));
    strayKeyPickInAProtectedVoucher(w, journalSql);
    clickTool(w, u"uusi"_s);

    // January's statement, booked once and then read again: the second
    // time the window says it is booked, asks about each row, and books
    // nothing when the user keeps to the default answer.
    const QString statementFile = folder() + u"tiliote_2025_01.txt"_s;
    {
        QFile f(statementFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tito::file({tito::t00(u"12345600000785"_s, u"250103"_s, u"250131"_s, 100000),
                            tito::t10(1, u"250110"_s, u"VIITESIIRTO"_s, 50000, u"Asiakas Oy"_s),
                            tito::t10(2, u"250131"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s),
                            tito::t40(u"250131"_s, 148750)}));
    }
    const auto readAndPost = [&](int answers) {
        bool ran = false;
        onWindow<Statement>(
            [&](Statement& s) {
                s.resize(1100, 600);
                activate(s);
                {
                    auto files = answerFileDialogs(statementFile);
                    prompts().answer(answer::Ok);  // "Luetaan tiliote ajalta: …"
                    chooseIn(&s, {u"Tiedosto"_s, u"Avaa tiliote..."_s});
                }
                activate(s);
                ASSERT_EQ(s.Spread1->lastDataRow(), 2);
                kx::test::clickCell(*s.Spread1, Statement::CAccount, 1);
                typeText(u"3000\t"_s);
                kx::test::clickCell(*s.Spread1, Statement::CAccount, 2);
                typeText(u"7600\t"_s);
                if (answers > 0)
                    kx::test::keepPicture(s, "kirja_road_statement_again.png", QSize(1100, 600));
                chooseIn(&s, {u"Tiedosto"_s, u"Kirjaa tiliote päiväkirjaan"_s});
                s.close();
            },
            &ran);
        chooseIn(w, {u"Toiminta"_s, u"Kirjaa tositetiliote"_s});
        EXPECT_TRUE(ran) << toldSoFar().toStdString();
    };
    prompts().clear();
    readAndPost(0);
    EXPECT_TRUE(wasTold(u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 2-3"_s))
        << toldSoFar().toStdString();
    // The books held 1 000,00 when the statement began, as it says.
    EXPECT_FALSE(toldSoFar().contains(u"ei täsmää"_s)) << toldSoFar().toStdString();
    const QStringList booked = rows(journalSql);
    ASSERT_EQ(booked.size(), 6);
    clickTool(w, u"uusi"_s);
    prompts().clear();
    readAndPost(1);
    EXPECT_TRUE(wasTold(u"Tiliote on jo kirjattu kirjanpitoon: tositteet 2, 3."_s))
        << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Tapahtuma on jo kirjattu tositteeksi 2:"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Tapahtuma on jo kirjattu tositteeksi 3:"_s)) << toldSoFar().toStdString();
    EXPECT_TRUE(wasTold(u"Tiliotteen tapahtumat on jo kirjattu. Mitään ei kirjattu."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(journalSql), booked);
    EXPECT_EQ(one(u"SELECT Sum([Vienti mk]) FROM Päiväkirja WHERE Tili = '1910'"_s), u"1487.50"_s);
    closeFront();

    // The general ledger lists the accounts without entries too, and the
    // print leaves no rows of its own in the journal (it used to leave a
    // row of voucher -1 for every account of the chart).
    const QString ledger =
        reportText({u"Raportit"_s, u"Pääkirja"_s}, u"1.1.2025"_s, u"31.1.2025"_s);
    EXPECT_TRUE(ledger.contains(u"1763 Alv-saamiset"_s)) << ledger.toStdString();
    EXPECT_TRUE(ledger.contains(u"31.1.2025 3 PALVELUMAKSU Pankki 12,50 1 487,50"_s))
        << ledger.toStdString();
    // The result account's totals add up to its balance: the period's result
    // of the income-statement accounts is a line of its own (the totals
    // read 0,00 above a balance of -487,50).
    kx::test::expectLinesInOrder(ledger, {u"2370 Tilikauden voitto Alkusaldo 0,00"_s,
                                          u"Tulostilien tulos kaudelta 487,50 -487,50"_s,
                                          u"Yhteensä ja loppusaldo 0,00 487,50 -487,50"_s});
    EXPECT_EQ(one(u"SELECT Count(*) FROM Päiväkirja WHERE Tosite < 1"_s), u"0.00"_s);
    EXPECT_EQ(rows(journalSql), booked);

    w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    correctAnUnknownAccount(
        w, {u"31.1.2025"_s, u"9999"_s, u"7600"_s,
            u"SELECT Tili, [Vienti mk] FROM Päiväkirja WHERE Tosite = 4 ORDER BY Rivi"_s,
            u"0,00/10,00/-10,00"_s, u"10,00/10,00/0,00"_s,
            u"Vientiä ei ole tallennettu: tiliä 9999 ei ole tilikartassa."_s});
    bookSecondStatementOfTheDay(w);
    kx::test::expectRoadInvariants(prompts());
}

// The books of a year that is not this one: the new voucher used to offer
// today's date, which the date check then refused; it offers a day of the
// company's own period, and a voucher typed on it is saved without a word.
TEST_F(KirjaRoad, ANewVoucherOfLastYearsBooksIsDatedInsideTheirPeriod) {
    ASSERT_TRUE(start(u"KIRJA_edellinen"_s));
    const int year = QDate::currentDate().year() - 1;
    newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, QString::number(year),
               u"Viimevuosi Oy"_s);
    ASSERT_EQ(one(u"SELECT Format([Tilivuoden alkupv], 'yyyy-mm-dd'), "
                  "Format([Tilivuoden päättpv], 'yyyy-mm-dd') FROM Määrittelyt"_s),
              u"%1-01-01|%1-12-31"_s.arg(year))
        << toldSoFar().toStdString();
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    // Today lies after the period: its last day is offered.
    const QString lastDay = u"31.12.%1"_s.arg(year);
    EXPECT_EQ(w->Text1[0]->text(), lastDay);
    prompts().clear();
    typeRow(w, 1, {u"1910", u"500", u""});
    typeRow(w, 2, {u"2000", u"", u"500"});
    EXPECT_EQ(totals(w), u"500,00/500,00/0,00"_s);
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja ORDER BY "
                   "Rivi"_s),
              (QStringList{u"1.00|1910|%1-12-31"_s.arg(year), u"1.00|2000|%1-12-31"_s.arg(year)}));
    // The next voucher follows the last one inside the period.
    typeDate(w, u"15.3.%1"_s.arg(year));
    typeRow(w, 1, {u"1910", u"20", u""});
    typeRow(w, 2, {u"2000", u"", u"20"});
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(w->Text1[1]->text(), u"3"_s);
    EXPECT_EQ(w->Text1[0]->text(), u"15.3.%1"_s.arg(year));
    kx::test::expectRoadInvariants(prompts());
}

// The voucher date box completes short dates as every date box does. It
// used to refuse "1.12." and "011226" and put the old date back, so the rows
// were booked on it; a refused date is kept with the focus to be corrected,
// and no row is booked before it is.
TEST_F(KirjaRoad, ShortDatesTypedIntoTheVoucherDateAreCompletedAndARefusedOneKeepsTheFocus) {
    ASSERT_TRUE(start(u"KIRJA_paivays"_s));
    kx::core::resetDateEntryReference();  // a program just started completes from today
    const int year = QDate::currentDate().year();
    newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, QString::number(year), u"Päivä Oy"_s);
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    const QString yy = QString::number(year % 100).rightJustified(2, u'0');
    const struct {
        QString typed, shown;
        const char16_t* amount;
    } vouchers[] = {{u"1.12."_s, u"1.12.%1"_s.arg(year), u"100"},
                    {u"0212"_s + yy, u"2.12.%1"_s.arg(year), u"200"},
                    {u"3.12"_s, u"3.12.%1"_s.arg(year), u"300"}};
    for (const auto& v : vouchers) {
        SCOPED_TRACE(v.typed.toStdString());
        prompts().clear();
        typeDate(w, v.typed);
        EXPECT_EQ(w->Text1[0]->text(), v.shown) << toldSoFar().toStdString();
        typeRow(w, 1, {u"1910", v.amount, u""});
        typeRow(w, 2, {u"2000", u"", v.amount});
        clickTool(w, u"uusi"_s);
        EXPECT_EQ(toldSoFar(), QString());
    }
    EXPECT_EQ(rows(u"SELECT Tosite, Tili, Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja WHERE "
                   "Tosite > 0 AND Tili = '1910' ORDER BY Rivi"_s),
              (QStringList{u"1.00|1910|%1-12-01"_s.arg(year), u"2.00|1910|%1-12-02"_s.arg(year),
                           u"3.00|1910|%1-12-03"_s.arg(year)}))
        << toldSoFar().toStdString();

    // A day that does not exist: told, kept in its box with the focus.
    prompts().clear();
    typeDate(w, u"32.12."_s);
    QApplication::processEvents();
    EXPECT_TRUE(wasTold(u"Tositepäiväys 32.12. virheellinen"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(w->Text1[0]->text(), u"32.12."_s);
    EXPECT_EQ(QApplication::focusWidget(), w->Text1[0]);
    kx::test::keepPicture(main(), "kirja_road_refused_date.png", QSize(1280, 900));
    // Corrected in place, the rows go on the corrected day.
    prompts().clear();
    typeDate(w, u"4.12."_s);
    EXPECT_EQ(w->Text1[0]->text(), u"4.12.%1"_s.arg(year));
    typeRow(w, 1, {u"1910", u"400", u""});
    typeRow(w, 2, {u"2000", u"", u"400"});
    clickTool(w, u"uusi"_s);
    EXPECT_EQ(toldSoFar(), QString());
    EXPECT_EQ(rows(u"SELECT Format(Päiväys, 'yyyy-mm-dd') FROM Päiväkirja WHERE Tosite = 4"_s),
              (QStringList{u"%1-12-04"_s.arg(year), u"%1-12-04"_s.arg(year)}))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// The company's name typed into its name and period window used to reach
// the main window and its status line only at the next start; it shows
// there as soon as the record is saved.
TEST_F(KirjaRoad, TheCompanysNameShowsInTheMainWindowAsSoonAsItIsSaved) {
    ASSERT_TRUE(start(u"KIRJA_nimi"_s));
    const int year = QDate::currentDate().year();
    newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, QString::number(year), u"Alku Oy"_s);
    EXPECT_FALSE(main().StatusBar1->text().contains(u"Nimi Vaihtui Oy"_s));
    kx::reg::RegisterWindow* w = openRegister({u"Yhtiöt"_s, u"Yhtiön nimi- ja tilikausitiedot"_s});
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(typeInto(w, u"Yhtiön nimi"_s, u"Nimi Vaihtui Oy\t"_s));
    closeFront();
    EXPECT_EQ(one(u"SELECT [Yhtiön nimi] FROM Määrittelyt"_s), u"Nimi Vaihtui Oy"_s)
        << toldSoFar().toStdString();
    EXPECT_TRUE(main().StatusBar1->text().startsWith(u"Nimi Vaihtui Oy"_s))
        << main().StatusBar1->text().toStdString();
    kx::test::keepPicture(main(), "kirja_road_company_name.png", QSize(1280, 720));
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month of work: windows a user opens to look and closes again ----------------
using KirjaMonth = kx::test::AMonth<KirjaRoad>;

TEST_F(KirjaMonth, WindowsOpenedAndClosedUntouchedWriteNothingAndTheBalanceCheckFindsNothing) {
    ASSERT_TRUE(start(u"KIRJA_kuukausi"_s)) << toldSoFar().toStdString();
    for (const QStringList& menu :
         {QStringList{u"Tilit"_s, u"Kirjaus"_s}, QStringList{u"Tilit"_s, u"Kustannuspaikat"_s},
          QStringList{u"Yhtiöt"_s, u"Yhtiön nimi- ja tilikausitiedot"_s}})
        ASSERT_NO_FATAL_FAILURE(openAndCloseUntouched(menu));

    // Two vouchers of the day, then the books' own balance check from its
    // menu item, as a user runs it at the month's end.
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    const QString today = QDate::currentDate().toString(u"d.M.yyyy"_s);
    for (const Voucher& v :
         {Voucher{u"", {{u"1910", u"5000", u""}, {u"2000", u"", u"5000"}}},
          Voucher{u"", {{u"4000", u"627,50", u""}, {u"1910", u"", u"627,50"}}}}) {
        typeDate(w, today);
        int row = 1;
        for (const VoucherLine& line : v.lines) typeRow(w, row++, line);
        clickTool(w, u"uusi"_s);
    }
    closeFront();
    ASSERT_EQ(one(u"SELECT Count(*), Sum([Vienti mk]) FROM Päiväkirja WHERE Tosite > 0"_s),
              u"4.00|0.00"_s)
        << toldSoFar().toStdString();
    prompts().clear();
    choose({u"Yhtiöt"_s, u"Saldotarkistus"_s});
    EXPECT_TRUE(wasTold(u"Tilitiedot ja tilien saldot tarkistettu.  Ei virheitä."_s))
        << toldSoFar().toStdString();
    kx::test::expectRoadInvariants(prompts());
}

// ---- EU acquisitions: the buyer's tax and its deduction ---------------------------
// The EU purchase accounts carried 0 %, so goods (313) and services (314)
// bought from other EU countries gave no tax on them (305, 306) and no
// deduction (307), and the return's checks refused 313 and 314 alone.
TEST_F(KirjaRoad, EuAcquisitionsAreTaxedAndDeductedAtTheFinnishRate) {
    ASSERT_TRUE(start(u"KIRJA_eu"_s));
    newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, u"2025"_s, u"Tuontikirja Oy"_s);
    ASSERT_TRUE(kx::core::TietokantaPolku.contains(u"2025"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Tilinumero, Tilikoodi, AlvPros FROM Tilit WHERE Tilinumero IN "
                   "('4100', '4150') ORDER BY Tilinumero"_s),
              (QStringList{u"4100|313|25.50"_s, u"4150|314|25.50"_s}));

    // Goods for 1 000,00 and services for 400,00 bought from EU suppliers,
    // without VAT on their invoices.
    bk::Kirjaus* w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
    ASSERT_NE(w, nullptr);
    prompts().clear();
    const Voucher bought[] = {
        {u"10.1.2025", {{u"4100", u"1000", u""}, {u"1910", u"", u"1000"}}},
        {u"15.1.2025", {{u"4150", u"400", u""}, {u"1910", u"", u"400"}}},
    };
    for (const Voucher& v : bought) {
        typeDate(w, QString::fromUtf16(v.date));
        int row = 1;
        for (const VoucherLine& line : v.lines) typeRow(w, row++, line);
        clickTool(w, u"uusi"_s);
    }
    EXPECT_EQ(toldSoFar(), QString());

    // The month's VAT: 25,5 % of each net sum as tax and as its deduction,
    // 255,00 and 102,00, the purchases themselves kept whole.
    prompts().answer(answer::Ok);  // "Arvonlisäveron kirjaus. Kuukausi 1/2025"
    chooseIn(w, {u"Toiminta"_s, u"Kirjaa kuukauden arvonlisävero"_s});
    EXPECT_TRUE(wasTold(u"Arvonlisäveron kirjaus. Kuukausi 1/2025"_s)) << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Tyvikoodi, Sum([Vienti mk]) FROM Päiväkirja WHERE Tosite = 3 "
                   "GROUP BY Tyvikoodi ORDER BY Tyvikoodi"_s),
              (QStringList{u"305|-255.00"_s, u"306|-102.00"_s, u"307|357.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Tili, Sum([Vienti mk]) FROM Päiväkirja WHERE Tili IN ('4100', "
                   "'4150') GROUP BY Tili ORDER BY Tili"_s),
              (QStringList{u"4100|1000.00"_s, u"4150|400.00"_s}));

    // January's return: the acquisitions, the tax on each and the
    // deduction; nothing to pay.
    ASSERT_NO_FATAL_FAILURE(typeProducerId(u"2345678-0"_s));
    kx::filings::vat::Kausiveroilmoitus* vat = openVatReturn(u"2025"_s);
    ASSERT_NE(vat, nullptr) << toldSoFar().toStdString();
    click(vat->txtAineistonY);
    press(Qt::Key_A, Qt::ControlModifier);
    typeText(u"1572860-0"_s);
    prompts().clear();
    click(vat->cmdNayta);
    click(vat->cmdTallenna);
    QFile returned(vat->Text0->text());
    ASSERT_TRUE(returned.open(QIODevice::ReadOnly)) << toldSoFar().toStdString();
    const QString filed = QString::fromLatin1(returned.readAll());
    for (const QString& record :
         {u"\r\n305:255,00\r\n"_s, u"\r\n306:102,00\r\n"_s, u"\r\n307:357,00\r\n"_s,
          u"\r\n313:1000,00\r\n"_s, u"\r\n314:400,00\r\n"_s})
        EXPECT_TRUE(filed.contains(record)) << record.toStdString() << " not in:\n"
                                            << filed.toStdString();
    kx::test::keepPicture(*vat, "kirja_road_eu_return.png", vat->size());
    closeWindow(vat);
    kx::test::expectRoadInvariants(prompts());
}

// ---- a month's VAT three ways ---------------------------------------------------
// December of a new company typed as a bookkeeper types it, figured by hand:
// a sale of 2 000,00 net with its 510,00 of VAT typed on 2939, a sale of
// 1 255,00 gross (255,00 of VAT the month's posting moves), a purchase of
// 400,00 net with 102,00 on 1763, a service of 200,00 bought from the EU
// with its tax and deduction of 51,00 from Ctrl+D, goods of 1 000,00 from
// the EU (the month's posting taxes and deducts 255,00), and a computer of
// 1 000,00 on a fixed-asset account with its 255,00 of VAT on 1763. The
// return: 301 765,00, 305 255,00, 306 51,00, 307 663,00, 308 408,00; the VAT
// accounts 2939 1 071,00 in credit and 1763 663,00 in debit. The VAT
// calculation report used to say 1 124,55 payable, leaving out the EU
// service's and the computer's VAT; the settlement voucher then emptied the
// return; and the return was not computed at all before the software
// producer's business ID was set.
class KirjaVatMonth : public KirjaRoad {
  protected:
    using Omavero = kx::filings::vat::KausiveroilmoitusALV_VeroAPI;

    void typeVoucher(bk::Kirjaus* w, const Voucher& v) {
        typeDate(w, QString::fromUtf16(v.date));
        int row = 1;
        for (const VoucherLine& line : v.lines) typeRow(w, row++, line);
        clickTool(w, u"uusi"_s);
    }
    void typeDecember(bk::Kirjaus* w) {
        const Voucher typed[] = {
            {u"1.12.2026",
             {{u"1910", u"2510", u""}, {u"3000", u"", u"2000"}, {u"2939", u"", u"510"}}},
            {u"3.12.2026", {{u"1910", u"1255", u""}, {u"3000", u"", u"1255"}}},
            {u"5.12.2026",
             {{u"4000", u"400", u""}, {u"1763", u"102", u""}, {u"1910", u"", u"502"}}},
            {u"10.12.2026", {{u"4100", u"1000", u""}, {u"2871", u"", u"1000"}}},
            {u"12.12.2026",
             {{u"1160", u"1000", u""}, {u"1763", u"255", u""}, {u"1910", u"", u"1255"}}},
        };
        for (const Voucher& v : typed) typeVoucher(w, v);
        // The EU service: Ctrl+D on the row below it gives its tax and its
        // deduction.
        typeDate(w, u"15.12.2026"_s);
        typeRow(w, 1, {u"4150", u"200", u""});
        kx::test::clickCell(*w->Spread1, bk::VcAccount, 2);
        press(Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(w->Spread1->text(bk::VcAccount, 2) + u'|' + w->Spread1->text(bk::VcCode, 2) +
                      u'|' + w->Spread1->text(bk::VcAccount, 3) + u'|' +
                      w->Spread1->text(bk::VcCode, 3),
                  u"1763|307|2939|306"_s);
        typeRow(w, 4, {u"1910", u"", u"200"});
        clickTool(w, u"uusi"_s);
        EXPECT_EQ(toldSoFar(), QString());
        // The month's VAT posting takes the gross sale's VAT and the EU
        // goods' tax and deduction; the VAT rows typed count as posted.
        prompts().answer(answer::Ok);   // "Arvonlisäveron kirjaus. Kuukausi 12/2026"
        prompts().answer(answer::Yes);  // "Arvonlisäveroa on jo kirjattu. …"
        chooseIn(w, {u"Toiminta"_s, u"Kirjaa kuukauden arvonlisävero"_s});
        EXPECT_TRUE(wasTold(u"Arvonlisäveroa on jo kirjattu."_s)) << toldSoFar().toStdString();
        prompts().clear();
        // The posted voucher stays in the grid; the next one starts empty.
        clickTool(w, u"uusi"_s);
    }

    // A new company of 2026 made in an empty working folder and its voucher
    // window opened.
    void startDecember(const QString& workFolder, const QString& company, bk::Kirjaus*& w) {
        ASSERT_TRUE(start(workFolder));
        newCompany({u"Yhtiöt"_s, u"Yhtiötietojen ylläpito"_s}, u"2026"_s, company);
        ASSERT_TRUE(kx::core::TietokantaPolku.contains(u"2026"_s)) << toldSoFar().toStdString();
        w = openVouchers({u"Tilit"_s, u"Kirjaus"_s});
        ASSERT_NE(w, nullptr);
        prompts().clear();
    }

    // "Omavero, alv-ilmoitus" for December 2026, the company's business ID
    // typed into its box.
    Omavero* openOmavero() {
        choose({u"Tilit"_s, u"Omavero, alv-ilmoitus"_s});
        auto* vat = front<Omavero>();
        if (!vat || !activate(*vat)) return nullptr;
        click(vat->ComboVuosiALV->lineEdit());
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(u"2026\n"_s);
        click(vat->ComboKohdekausiALV);
        press(Qt::Key_End);
        press(Qt::Key_Return);
        click(vat->txtAineistonY);
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(u"1572860-0"_s);
        return vat;
    }
    // "Hae kirjanpidosta": the return's amounts by field code.
    QMap<QString, QString> fetch(Omavero* vat) {
        click(vat->cmdNayta);
        QMap<QString, QString> values;
        for (const kx::filings::efiling::RecordRow& r : vat->gridRows())
            if (r.code >= u"301" && r.code <= u"320" && !r.value.isEmpty())
                values[r.code] = r.value;
        return values;
    }
    QString vatReport() {
        kx::test::removePdfs(folder());
        return reportText({u"Raportit"_s, u"Arvonlisäverolaskelma"_s}, u"1.12.2026"_s,
                          u"31.12.2026"_s);
    }
    // The report, the return and the VAT accounts, line by line.
    void expectOneVat(const QString& report, const QMap<QString, QString>& filed) {
        kx::test::expectLinesInOrder(
            report, {u"Myynti"_s, u"25,5 3 000,00 765,00"_s, u"Myynti yhteensä 3 000,00 765,00"_s,
                     u"Ostot"_s, u"25,5 400,00 102,00"_s, u"Alv-tilien muut viennit 255,00"_s,
                     u"Ostot yhteensä 400,00 357,00"_s, u"Ostot, joista ostaja suorittaa veron"_s,
                     u"Tavaraostot muista EU-maista 1 000,00 255,00"_s,
                     u"Palveluostot muista EU-maista 200,00 51,00"_s,
                     u"Vähennettävä vero näistä ostoista 306,00"_s,
                     u"Verokauden vähennettävä vero 663,00"_s, u"Maksettava vero 408,00"_s});
        EXPECT_EQ(filed, (QMap<QString, QString>{{u"301"_s, u"765,00"_s},
                                                 {u"305"_s, u"255,00"_s},
                                                 {u"306"_s, u"51,00"_s},
                                                 {u"307"_s, u"663,00"_s},
                                                 {u"308"_s, u"408,00"_s},
                                                 {u"313"_s, u"1000,00"_s},
                                                 {u"314"_s, u"200,00"_s}}));
        const auto on = [&](const QString& label) {
            const auto amount = kx::test::lastAmountOn(report, label, u',', u' ');
            return amount ? amount->toText(2) : u"none"_s;
        };
        const auto field = [&](const QString& code) {
            return kx::core::TekstiRahaksi(filed.value(code)).toText(2);
        };
        EXPECT_EQ(on(u"Myynti yhteensä"_s), field(u"301"_s));
        EXPECT_EQ(on(u"Tavaraostot muista EU-maista"_s), field(u"305"_s));
        EXPECT_EQ(on(u"Palveluostot muista EU-maista"_s), field(u"306"_s));
        EXPECT_EQ(on(u"Verokauden vähennettävä vero"_s), field(u"307"_s));
        EXPECT_EQ(on(u"Maksettava vero"_s), field(u"308"_s));
        // The VAT accounts before the settlement: the output VAT on 2939,
        // the deductible on 1763.
        EXPECT_EQ(rows(u"SELECT Tili, Sum([Vienti mk]) FROM Päiväkirja WHERE Tili IN ('1763', "
                       "'2939') AND Tosite < 8 GROUP BY Tili ORDER BY Tili"_s),
                  (QStringList{u"1763|"_s + field(u"307"_s),
                               u"2939|-"_s + (kx::core::TekstiRahaksi(filed.value(u"301"_s)) +
                                              kx::core::TekstiRahaksi(filed.value(u"305"_s)) +
                                              kx::core::TekstiRahaksi(filed.value(u"306"_s)))
                                                 .toText(2)}));
    }
};

TEST_F(KirjaVatMonth, TheReturnTheReportAndTheVatAccountsGiveOneVatBeforeAndAfterTheSettlement) {
    bk::Kirjaus* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(startDecember(u"KIRJA_alv"_s, u"Alvkirja Oy"_s, w));
    ASSERT_NO_FATAL_FAILURE(typeDecember(w));
    EXPECT_EQ(rows(u"SELECT Tyvikoodi, Sum([Vienti mk]) FROM Päiväkirja WHERE Tosite = 7 GROUP BY "
                   "Tyvikoodi ORDER BY Tyvikoodi"_s),
              (QStringList{u"301|-255.00"_s, u"305|-255.00"_s, u"307|255.00"_s, u"391|255.00"_s}))
        << toldSoFar().toStdString();

    // The return computed without the software producer's business ID
    // (whatever an earlier walk of this run saved).
    ASSERT_NO_FATAL_FAILURE(typeProducerId(QString()));
    Omavero* vat = openOmavero();
    ASSERT_NE(vat, nullptr) << toldSoFar().toStdString();
    prompts().clear();
    const QMap<QString, QString> filed = fetch(vat);
    EXPECT_FALSE(wasTold(u"Ohjelmiston tuottajan"_s)) << toldSoFar().toStdString();
    kx::test::keepPicture(*vat, "kirja_road_omavero_december.png", vat->size());
    const QString report = vatReport();
    expectOneVat(report, filed);
    // The report by account ends as the return does.
    kx::test::removePdfs(folder());
    kx::test::expectLinesInOrder(
        reportText({u"Raportit"_s, u"Arvonlisäverolaskelma tileittäin"_s}, u"1.12.2026"_s,
                   u"31.12.2026"_s),
        {u"3000 Myynti 25,5 % 3 000,00 765,00"_s, u"4000 Ostot 25,5 % 400,00 102,00"_s,
         u"Palveluostot muista EU-maista 200,00 51,00"_s, u"Verokauden vähennettävä vero 663,00"_s,
         u"Maksettava vero 408,00"_s});

    // The settlement: the VAT accounts emptied onto the VAT payable account.
    activate(*w);
    typeVoucher(w, {u"31.12.2026",
                    {{u"2939", u"1071", u""}, {u"1763", u"", u"663"}, {u"2940", u"", u"408"}}});
    EXPECT_EQ(rows(u"SELECT Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tosite = 8 ORDER "
                   "BY Rivi"_s),
              (QStringList{u"2939||1071.00"_s, u"1763||-663.00"_s, u"2940||-408.00"_s}));
    activate(*vat);
    EXPECT_EQ(fetch(vat), filed);
    EXPECT_EQ(vatReport(), report);

    // Saved to a file without the producer: the file has no 014 line.
    prompts().clear();
    click(vat->cmdTallenna);
    QFile saved(vat->Text0->text());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << toldSoFar().toStdString();
    const QString text = QString::fromLatin1(saved.readAll());
    EXPECT_TRUE(text.contains(u"\r\n308:408,00\r\n"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"014:"_s)) << text.toStdString();
    saved.close();
    // The save says so: such a file cannot be filed as it is.
    EXPECT_TRUE(wasTold(u"Tiedostosta puuttuu kenttä 014 (Ohjelmiston koodi)"_s))
        << toldSoFar().toStdString();

    // Only sending needs the producer, and the refusal says where it is set;
    // once saved in the settings the open window uses it.
    prompts().clear();
    click(vat->cmdSendByVeroAPI);
    EXPECT_TRUE(
        wasTold(u"Ohjelmiston tuottajan y-tunnus puuttuu. Merkitse se kohtaan Asetukset › "
                "Verkkopalvelujen asetukset › Ohjelmiston tuottajan y-tunnus."_s))
        << toldSoFar().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeProducerId(u"2345678-0"_s));
    ASSERT_TRUE(activate(*vat));
    prompts().clear();
    click(vat->cmdSendByVeroAPI);
    EXPECT_FALSE(wasTold(u"Ohjelmiston tuottajan"_s)) << toldSoFar().toStdString();
    // The filing goes on to its next check.
    EXPECT_TRUE(wasTold(u"Yhteyshenkilö ja/tai puhelinnumero puuttuu."_s))
        << toldSoFar().toStdString();
    bool named = false;
    for (const kx::filings::efiling::RecordRow& r : vat->gridRows())
        if (r.code == u"014") named = r.value == u"2345678-0_KP";
    EXPECT_TRUE(named);
    closeWindow(vat);
    kx::test::expectRoadInvariants(prompts());
}

// Two services of 200,00 bought from the EU in December, the first typed
// with its tax and deduction from Ctrl+D, the second without, and a sale of
// 1 255,00 gross. The month's posting took the first voucher's Ctrl+D tax of
// 51,00 for a settlement of its own and off the second service's tax, so it
// posted nothing for the second service: the settlement must tax it (306
// 51,00 and its deduction) and the sale's 255,00, and a run again finds its
// own settlement and posts nothing more.
TEST_F(KirjaVatMonth, VatRowsTypedWithCtrlDAreNotTakenForTheMonthsSettlement) {
    bk::Kirjaus* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(startDecember(u"KIRJA_ctrld"_s, u"Rivialv Oy"_s, w));
    typeDate(w, u"15.12.2026"_s);
    typeRow(w, 1, {u"4150", u"200", u""});
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 2);
    press(Qt::Key_D, Qt::ControlModifier);
    typeRow(w, 4, {u"1910", u"", u"200"});
    clickTool(w, u"uusi"_s);
    typeVoucher(w, {u"16.12.2026", {{u"4150", u"200", u""}, {u"1910", u"", u"200"}}});
    typeVoucher(w, {u"18.12.2026", {{u"1910", u"1255", u""}, {u"3000", u"", u"1255"}}});
    EXPECT_EQ(rows(u"SELECT Tosite, Tyvikoodi, [Vienti mk] FROM Päiväkirja WHERE Tyvikoodi "
                   "<> '' ORDER BY Tosite, Rivi"_s),
              (QStringList{u"1.00|307|51.00"_s, u"1.00|306|-51.00"_s}))
        << toldSoFar().toStdString();
    EXPECT_EQ(toldSoFar(), QString());

    prompts().answer(answer::Ok);   // "Arvonlisäveron kirjaus. Kuukausi 12/2026"
    prompts().answer(answer::Yes);  // "Arvonlisäveroa on jo kirjattu. …"
    chooseIn(w, {u"Toiminta"_s, u"Kirjaa kuukauden arvonlisävero"_s});
    EXPECT_FALSE(wasTold(u"Verollisia myyntejä ja/tai ostoja ei löydy"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(rows(u"SELECT Tyvikoodi, Sum([Vienti mk]) FROM Päiväkirja WHERE Tosite = 4 "
                   "GROUP BY Tyvikoodi ORDER BY Tyvikoodi"_s),
              (QStringList{u"301|-255.00"_s, u"306|-51.00"_s, u"307|51.00"_s, u"391|255.00"_s}))
        << toldSoFar().toStdString();
    clickTool(w, u"uusi"_s);

    // Run again: the settlement of the month stands, nothing more is posted.
    prompts().clear();
    prompts().answer(answer::Ok);
    prompts().answer(answer::Yes);
    chooseIn(w, {u"Toiminta"_s, u"Kirjaa kuukauden arvonlisävero"_s});
    EXPECT_TRUE(wasTold(u"Arvonlisäveron kirjaus. Kuukausi 12/2026\n\nVerollisia myyntejä "
                        "ja/tai ostoja ei löydy tai arvonlisävero on jo kirjattu."_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Max(Tosite) FROM Päiväkirja"_s), u"4.00"_s);
    // The tax of each service once: 102,00 on the return's 306.
    EXPECT_EQ(one(u"SELECT Sum([Vienti mk]) FROM Päiväkirja WHERE Tyvikoodi = '306'"_s),
              u"-102.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

// ---- a correction voucher, two statements of one day, a letter in an amount ---------
// December 2026 of a new company: rent of 200,00 on 7000 with its 51,00 of
// VAT from Ctrl+D, its amount typed with a letter among the digits (the
// cell refused it without a word, and the row was stored as the digits
// alone before anyone saw why); a correction moving 200,00 from 7000 to
// 7100 with no VAT row (the report by account read it as VAT-inclusive and
// gave 7000 10,36 and 7100 40,64 of VAT of the rent's own 51,00); then two
// statements of 15.12., the second opening with the first one's closing
// balance (it was told as not in the books, compared with the balance
// before the day).
TEST_F(KirjaVatMonth, ACorrectionMovesNoVatAndTheDaysSecondStatementOpensWhereTheFirstClosed) {
    bk::Kirjaus* w = nullptr;
    ASSERT_NO_FATAL_FAILURE(startDecember(u"KIRJA_oikaisu"_s, u"Oikaisu Oy"_s, w));
    const QString journal =
        u"SELECT Tosite, Tili, Tyvikoodi, [Vienti mk] FROM Päiväkirja ORDER BY Tosite, Rivi"_s;

    typeDate(w, u"12.12.2026"_s);
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 1);
    typeText(u"7000\t"_s);
    EXPECT_EQ(typeAmountWithALetter(w, bk::VcDebit, 1, u"20a"_s, u"0,00"_s),
              u"Solu ei hyväksy merkkiä \u201da\u201d. Vain numero: numerot, desimaalierotin , ja "
              "enintään 2 desimaalia, miinusmerkki."_s);
    EXPECT_EQ(rows(journal), QStringList{u"1.00|7000||200.00"_s});
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 2);
    press(Qt::Key_D, Qt::ControlModifier);
    // The bank as the counter account, and "+" books the difference there.
    click(w->Text1[2]);
    typeText(u"1910\t"_s);
    kx::test::clickCell(*w->Spread1, bk::VcAccount, 3);
    typeText(u"+"_s);
    clickTool(w, u"uusi"_s);
    typeVoucher(w, {u"12.12.2026", {{u"7100", u"200", u""}, {u"7000", u"", u"200"}}});
    EXPECT_EQ(rows(journal), (QStringList{u"1.00|7000||200.00"_s, u"1.00|1763|307|51.00"_s,
                                          u"1.00|1910||-251.00"_s, u"2.00|7100||200.00"_s,
                                          u"2.00|7000||-200.00"_s}))
        << toldSoFar().toStdString();

    // Each account with the VAT of its own vouchers' VAT rows; the two
    // reports and the return give one VAT.
    kx::test::removePdfs(folder());
    const QString byAccount = reportText({u"Raportit"_s, u"Arvonlisäverolaskelma tileittäin"_s},
                                         u"1.12.2026"_s, u"31.12.2026"_s);
    kx::test::expectLinesInOrder(
        byAccount, {u"Ostot"_s, u"7000 Vuokrat 200,00 51,00"_s, u"Ostot yhteensä 200,00 51,00"_s,
                    u"Verokauden vähennettävä vero 51,00"_s});
    EXPECT_FALSE(byAccount.contains(u"7100 Sähkö ja vesi"_s)) << byAccount.toStdString();
    kx::test::expectLinesInOrder(
        vatReport(), {u"Ostot"_s, u"25,5 200,00 51,00"_s, u"Ostot yhteensä 200,00 51,00"_s,
                      u"Verokauden vähennettävä vero 51,00"_s});
    ASSERT_NO_FATAL_FAILURE(typeProducerId(QString()));
    Omavero* vat = openOmavero();
    ASSERT_NE(vat, nullptr) << toldSoFar().toStdString();
    EXPECT_EQ(fetch(vat).value(u"307"_s), u"51,00"_s);
    closeWindow(vat);
    activate(*w);

    // Two statements of 15.12.: the morning's from -251,00 to 194,50, the
    // afternoon's from there.
    const QString morning = folder() + u"tiliote_2026_12_15_1.txt"_s;
    const QString afternoon = folder() + u"tiliote_2026_12_15_2.txt"_s;
    {
        QFile f(morning);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tito::file({tito::t00(u"12345600000785"_s, u"261215"_s, u"261215"_s, -25100),
                            tito::t10(1, u"261215"_s, u"VIITESIIRTO"_s, 44550, u"Asiakas Oy"_s)}));
        QFile g(afternoon);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        QString basic = tito::t00(u"12345600000785"_s, u"261215"_s, u"261215"_s, 19450);
        basic.replace(23, 3, u"002"_s);  // the day's statement number 2
        g.write(tito::file({basic, tito::t10(1, u"261215"_s, u"PALVELUMAKSU"_s, -1250, u"Pankki"_s,
                                             u' ', u"261215777777000001"_s)}));
    }
    postOneRowStatement(w, morning, u"3000"_s, true);
    EXPECT_TRUE(wasTold(u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 3"_s))
        << toldSoFar().toStdString();
    activate(*w);
    clickTool(w, u"uusi"_s);
    postOneRowStatement(w, afternoon, u"7600"_s, false);
    EXPECT_TRUE(wasTold(u"Tositetiliote tallennettu kirjanpidon tositteiksi.\nTositenumerot 4"_s))
        << toldSoFar().toStdString();
    EXPECT_EQ(one(u"SELECT Sum([Vienti mk]) FROM Päiväkirja WHERE Tili = '1910'"_s), u"182.00"_s);
    kx::test::expectRoadInvariants(prompts());
}

}  // namespace
