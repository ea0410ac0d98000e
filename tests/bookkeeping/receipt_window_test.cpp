// The receipt window on a small company: an export written after the
// receipt service's layout is read into the grid with its ranges and sums,
// posted as vouchers after the check, and the window closes with the
// vouchers-added result; an empty grid posts nothing. Under xvfb-run with
// KX_SCREENSHOT_DIR set the window is saved as an image.

#include "bookkeeping/companies/balance_check.h"
#include "bookkeeping/journal/voucher_save.h"
#include "bookkeeping/statements/Kirjaus_eTasku.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "chart_fixture.h"
#include "journal_window_fixture.h"
#include "platform/grid/spread_grid.h"
#include "platform/secrets/secrets.h"
#include "platform/windows1252.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class ReceiptWindow : public kx::test::ChartCompany {
  public:
    void SetUp() override {
        ChartCompany::SetUp();
        kx::platform::secrets::setKeyFolder(folder.path() + u"/keys"_s);
        open(u"KIRJA"_s);
        run(u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, "
            "Kredit, Saldo, Käyttökoodi) VALUES ('1910', 'Pankki', '1', 0, 0, 0, 0, '0');\n"
            "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, "
            "Kredit, Saldo, Käyttökoodi) VALUES ('2370', 'Tilikauden voitto', '1', 0, 0, 0, 0, 'T');\n"
            "INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, Debet, "
            "Kredit, Saldo, Käyttökoodi) VALUES ('4000', 'Ostot', '5', 0, 0, 0, 0, '0')"_s);
    }
    void TearDown() override {
        kx::platform::secrets::setKeyFolder({});
        ChartCompany::TearDown();
    }
    QString writeExport(const QStringList& lines) {
        const QString path = folder.file(u"etasku.csv"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kx::platform::encodeWindows1252(lines.join(u"\r\n"_s) + u"\r\n"_s));
        return path;
    }
};

TEST_F(ReceiptWindow, ReadsTheExportAndPostsItsVouchers) {
    bk::statements::Kirjaus_eTasku w(db, u"2370"_s);
    w.cmdKirjaa_Click();
    EXPECT_EQ(prompts.last().prompt, u"Hae ensin kirjattava aineisto."_s);

    w.readFile(writeExport({
        u"id;lähde;kuitti;päivä;x;selite;kp;x;projekti;x;tili;debet;kredit"_s,
        u"1;e;K1;12.3.2026;x;Tarvikkeet Åbo;;;;;4000;24,80;0"_s,
        u"1;e;K1;12.3.2026;x;Tarvikkeet Åbo;;;;;1910;0;24,80"_s,
        u"1;e;K2;13.3.2026;x;Posti;;;;;4000;7,00;0"_s,
        u"1;e;K2;13.3.2026;x;Posti;;;;;1910;0;7,00"_s,
    }));
    EXPECT_EQ(w.Spread1->lastDataRow(), 4);
    EXPECT_EQ(w.Spread1->text(7, 1), u"Tarvikkeet Åbo"_s);
    EXPECT_EQ(w.Spread1->text(6, 2), u"Pankki"_s);
    EXPECT_EQ(w.Spread1->text(3, 3), u"2"_s);
    EXPECT_EQ(w.Text1[0]->text(), u"1 - 2"_s);
    EXPECT_EQ(w.Text1[1]->text(), u"12.03.2026 - 13.03.2026"_s);
    EXPECT_EQ(w.Text1[2]->text(), u"31,80"_s);
    EXPECT_EQ(w.Text1[3]->text(), u"31,80"_s);
    EXPECT_EQ(w.Text1[4]->text(), u"0,00"_s);
    kx::test::keepPicture(w, "Kirjaus_eTasku.png", QSize(1000, 460));

    w.cmdKirjaa_Click();
    EXPECT_EQ(prompts.last().prompt, u"Viennit tallennettu kirjanpidon tositteiksi."_s);
    EXPECT_TRUE(w.vouchersAdded());
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi, Tili, Selite, [Vienti mk] FROM Päiväkirja ORDER BY "
                   "Tosite, Rivi"_s),
              (QStringList{u"1|1|4000|Tarvikkeet Åbo|24.8"_s, u"1|2|1910|Tarvikkeet Åbo|-24.8"_s,
                           u"2|1|4000|Posti|7"_s, u"2|2|1910|Posti|-7"_s}));
    const auto& n = bk::journalNames(false);
    EXPECT_EQ(bk::storedTotals(db, n), bk::recomputeTotals(db, n, u"2370"_s));

    w.cmdHelp_Click();
    EXPECT_TRUE(prompts.last().prompt.contains(u"tiedonsiirto KX4700 ohjelmaan"_s));
}

// Receipts of 10,005 (two in the export, and one more typed as 5,005): the
// row shown, the journal row and the totals are the one amount in cents, so
// the chart and the journal agree and the balance check finds nothing.
TEST_F(ReceiptWindow, HalfCentAmountsPostAsShownAndTheTotalsFollowTheJournal) {
    bk::statements::Kirjaus_eTasku w(db, u"2370"_s);
    ASSERT_TRUE(kx::test::activate(w));
    w.readFile(kx::test::fixturePath(u"statements/receipts_half_cents.csv"_s));
    ASSERT_EQ(w.Spread1->lastDataRow(), 4);
    EXPECT_EQ(w.Text1[2]->text(), u"20,00"_s);
    EXPECT_EQ(w.Text1[3]->text(), u"20,00"_s);
    kx::test::clickCell(*w.Spread1, 12, 3);
    kx::test::typeText(u"5,005\t"_s);
    EXPECT_EQ(w.Text1[2]->text(), u"15,00"_s);
    EXPECT_EQ(w.Text1[4]->text(), u"-5,00"_s);
    kx::test::clickCell(*w.Spread1, 13, 4);
    kx::test::typeText(u"5,005\n"_s);
    EXPECT_EQ(w.Spread1->text(12, 3), u"5,00"_s);
    EXPECT_EQ(w.Spread1->text(13, 4), u"5,00"_s);
    EXPECT_EQ(w.Text1[3]->text(), u"15,00"_s);
    EXPECT_EQ(w.Text1[4]->text(), u"0,00"_s);
    kx::test::keepPicture(w, "Kirjaus_eTasku_half_cents.png", QSize(1000, 460));

    kx::test::click(w.cmdKirjaa);
    EXPECT_EQ(prompts.last().prompt, u"Viennit tallennettu kirjanpidon tositteiksi."_s);
    EXPECT_EQ(rows(u"SELECT Tosite, Rivi, Tili, [Vienti mk] FROM Päiväkirja ORDER BY Tosite, "
                   "Rivi"_s),
              (QStringList{u"1|1|4000|10"_s, u"1|2|1910|-10"_s, u"2|1|4000|5"_s,
                           u"2|2|1910|-5"_s}));
    EXPECT_EQ(rows(u"SELECT Tilinumero, Debet, Kredit, Saldo FROM Tilit ORDER BY Tilinumero"_s),
              (QStringList{u"1910|0|-15|-15"_s, u"2370|15|0|15"_s, u"4000|15|0|15"_s}));
    const bk::BalanceFindings f = bk::Saldotarkistus(db, true);
    EXPECT_EQ(f.correctedAccounts, 0);
    EXPECT_FALSE(f.unbalanced);
}

TEST_F(ReceiptWindow, OpensWhereItWasClosed) {
    kx::core::IkkunaTiedosto = folder.file(u"kx4700_test.wnd"_s);
    {
        bk::statements::Kirjaus_eTasku w(db, u"2370"_s);
        w.resize(700, 430);
        w.move(40, 30);
        w.reject();
    }
    QString file = kx::core::IkkunaTiedosto, section = u"[Kirjaus_CSV]"_s;
    EXPECT_FALSE(kx::core::LueAsetus(file, section, u"WindowWidth"_s).isEmpty());
    bk::statements::Kirjaus_eTasku again(db, u"2370"_s);
    EXPECT_EQ(again.size(), QSize(700, 430));
}

}  // namespace
