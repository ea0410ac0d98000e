// The voucher window's "Kirjaus toisesta ohjelmasta" items: the range asked,
// the proposal shown in the preview with its totals, Ok saving exactly the
// rows shown as the voucher (or, with the VAT rows, none), Peruuta and the
// refusals leaving the journal untouched, and failures told. Under xvfb-run
// with KX_SCREENSHOT_DIR set the preview is saved as an image.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/postings/Kirjaus_tiedonsiirto.h"
#include "dispatch/RptRajaus.h"
#include "journal_window_fixture.h"
#include "platform/grid/spread_grid.h"
#include "postings_fixture.h"
#include "shell/shell_hooks.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
using kx::dispatch::RptRajaus;
using kx::platform::Money;

namespace {

class PostingWindow : public kx::test::JournalWindowCompany {
  protected:
    void SetUp() override {
        JournalWindowCompany::SetUp();
        kx::core::TyoKansio = sisters.workFolder();
        open(u"KIRJA"_s);
        run(u"INSERT INTO [Määrittelyt] ([Yhtiön nimi], [Tilivuoden alkupv], [Tilivuoden päättpv]) "
            "VALUES ('Demo Oy', #01/01/2026#, #12/31/2026#)"_s);
        addAccounts({{"1700", "Myyntisaamiset", "1", "0"},
                     {"1910", "Pankki", "1", "0"},
                     {"2370", "Tilikauden voitto", "1", "T"},
                     {"3000", "Myynti", "5", "V"}});
        addAccounts({{"2939", "Alv-velka", "1", "0"}});
        run(u"UPDATE Tilit SET Tilikoodi = '301', AlvPros = 24 WHERE Tilinumero = '2939'"_s);
        invoicing = sisters.add(u"LASKU"_s, u"MYYNTI"_s, u"LASKU01.mdb"_s, u"DEMO OY"_s, u"1700"_s);
        invoicing.execute(u"INSERT INTO Laskut (Laskunro, Toimituspv) VALUES (1, #03/10/2026#)"_s);
        invoicing.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Alv_pros, Al_veroton, Alv_mk, "
                          "Yht_mk, TILI) VALUES (1, 1, 24, 100, 24, 124, '3000')"_s);
        w = openVoucherWindow();
        ASSERT_NE(w, nullptr);
        prompts.clear();
    }
    void TearDown() override {
        if (w) {
            w->Spread1->setChanged(false);
            prompts.answer(kx::platform::ui::answer::No);
            w->close();
            delete w;
        }
        invoicing = {};
        kx::dispatch::resetOpeners();
        ChartCompany::TearDown();
    }
    // Clicks the item with the range from..to given and the preview answered
    // by ok; what the preview showed is kept.
    void post(const QString& item, bool ok, const QString& from = u"01.03.2026"_s,
              const QString& to = u"31.03.2026"_s) {
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (RptRajaus* d = RptRajaus::loaded(); d && d->isVisible()) {
                d->Text1[0]->setText(from);
                d->Text2[0]->setText(to);
                d->CmdToWindow_Click();
                return;
            }
            for (QWidget* x : QApplication::topLevelWidgets()) {
                auto* p = qobject_cast<bk::Kirjaus_tiedonsiirto*>(x);
                if (!p || !p->isVisible()) continue;
                previewRows = p->rows();
                previewTitle = p->windowTitle();
                previewDate = p->Text1[0]->text();
                totals = {p->Panel3D7[0]->text(), p->Panel3D7[1]->text(), p->Panel3D7[2]->text()};
                kx::test::keepPicture(*p, "kirjaus_tiedonsiirto.png", QSize(734, 260));
                (ok ? p->cmdOk : p->cmdCancel)->click();
            }
        });
        timer.start();
        QAction* a = w->findChild<QAction*>(item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        a->trigger();
        timer.stop();
    }
    QStringList journal() {
        return rows(u"SELECT Tosite, Päiväys, Tili, Selite, [Vienti mk] FROM Päiväkirja "
                    "WHERE Tosite > 0 ORDER BY Rivi"_s);
    }
    QStringList grid() const {
        QStringList out;
        for (int r = 1; r <= w->Spread1->lastDataRow(); ++r)
            out << w->Spread1->text(bk::VcAccount, r) + u'|' + w->Spread1->text(bk::VcCode, r) +
                       u'|' + w->Spread1->text(bk::VcDebit, r) + u'|' +
                       w->Spread1->text(bk::VcCredit, r);
        return out;
    }
    kx::test::SisterFolders sisters{folder};
    kx::platform::db::Database invoicing;
    bk::Kirjaus* w = nullptr;
    QList<bk::VoucherRow> previewRows;
    QString previewTitle, previewDate;
    QStringList totals;
};

TEST_F(PostingWindow, OkSavesExactlyTheRowsShownAsTheVoucher) {
    const QString number = w->Text1[1]->text();
    post(u"mMyynti"_s, true);
    EXPECT_EQ(previewTitle, u"Myynnin kirjaus"_s);
    EXPECT_EQ(previewDate, u"31.3.2026"_s);
    EXPECT_EQ(totals, (QStringList{u"124,00"_s, u"124,00"_s, u"0,00"_s}));
    ASSERT_EQ(previewRows.size(), 2);
    EXPECT_TRUE(prompts.shown().empty()) << promptTexts().join(u'\n').toStdString();
    EXPECT_EQ(journal(), (QStringList{number + u"|2026-03-31|3000|Myynti|-124"_s,
                                      number + u"|2026-03-31|1700|Myyntisaamiset|124"_s}));
    EXPECT_EQ(w->Text1[0]->text(), u"31.3.2026"_s);
    EXPECT_EQ(w->txtKirjausero->text(), u"0,00"_s);
    EXPECT_FALSE(w->tbTallenna->isEnabled());
}

// A posting whose accounts the chart partly lacks was saved with the rows
// the journal took and the others dropped, the voucher left unbalanced in
// silence, because the row save cleared the grid's changed flag for a row it
// had not written. Now nothing of it is written: the rows stay on screen,
// the missing accounts are named, and the new-voucher button refuses to go
// on with the voucher unsaved.
TEST_F(PostingWindow, APostingOnAccountsTheChartLacksIsNotWrittenInPart) {
    invoicing.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Alv_pros, Al_veroton, Alv_mk, "
                      "Yht_mk, TILI) VALUES (1, 2, 0, 50, 0, 50, '3010')"_s);
    invoicing.execute(u"INSERT INTO Ajorivit (Lasku_nro, Rivi, Alv_pros, Al_veroton, Alv_mk, "
                      "Yht_mk, TILI) VALUES (1, 3, 0, 30, 0, 30, '3020')"_s);
    const QByteArray before = digest(path);
    prompts.answer(kx::platform::ui::answer::Ok);
    post(u"mMyynti"_s, true);
    EXPECT_EQ(totals, (QStringList{u"204,00"_s, u"204,00"_s, u"0,00"_s}));
    // The proposal's own note before the preview, then the refusal after Ok.
    EXPECT_EQ(promptTexts(),
              (QStringList{u"Tilinumero puuttuu tai tiliä ei löydy.\n"_s,
                           u"Tiliä 3010 ei löydy!  Vientiä ei voi tallentaa.\n"
                          u"Tiliä 3020 ei löydy!  Vientiä ei voi tallentaa."_s}));
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(digest(path), before);
    EXPECT_EQ(grid().size(), 4);
    for (int r = 1; r <= w->Spread1->lastDataRow(); ++r)
        EXPECT_TRUE(w->Spread1->text(bk::VcId, r).isEmpty()) << "row " << r;
    EXPECT_EQ(w->txtKirjausero->text(), u"0,00"_s);
    EXPECT_TRUE(w->Spread1->isChanged());
    EXPECT_TRUE(w->tbTallenna->isEnabled());

    // "Uusi" checks the voucher, names the first missing account and stays.
    prompts.clear();
    prompts.answer(kx::platform::ui::answer::Ok);
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    EXPECT_FALSE(promptTexts().isEmpty());
    EXPECT_TRUE(promptTexts().first().startsWith(u"Tiliä 30"_s)) << promptTexts().join(u'\n').toStdString();
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(grid().size(), 4);

    // The missing accounts typed over with one of the chart: "Uusi" then
    // saves the whole voucher, balanced.
    prompts.clear();
    for (int r = 1; r <= w->Spread1->lastDataRow(); ++r) {
        const QString account = w->Spread1->text(bk::VcAccount, r);
        if (account != u"3010"_s && account != u"3020"_s) continue;
        kx::test::clickCell(*w->Spread1, bk::VcAccount, r);
        kx::test::typeText(u"3000\t"_s);
    }
    kx::test::click(w->Toolbar1->widgetForAction(w->tbUusi));
    EXPECT_EQ(rows(u"SELECT Count(*), Sum([Vienti mk]) FROM Päiväkirja WHERE Tosite > 0"_s),
              QStringList{u"4|0"_s})
        << promptTexts().join(u'\n').toStdString();
    EXPECT_EQ(rows(u"SELECT Sum([Vienti mk]) FROM Päiväkirja WHERE Tili = '3000'"_s),
              QStringList{u"-204"_s});
}

TEST_F(PostingWindow, TheVatItemLeavesNetAndVatRowsUnsaved) {
    post(u"mMyyntiAlv"_s, true);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(grid(), (QStringList{u"3000|||100,00"_s, u"2939|301||24,00"_s, u"1700||124,00|"_s}));
    EXPECT_TRUE(w->Spread1->isChanged());
    EXPECT_TRUE(w->tbTallenna->isEnabled());
}

TEST_F(PostingWindow, CancelAndRefusalsLeaveTheJournalAlone) {
    const QByteArray before = digest(path);
    post(u"mMyynti"_s, false);
    EXPECT_EQ(previewRows.size(), 2);
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_EQ(digest(path), before);

    // A range without rows.
    previewRows.clear();
    post(u"mMyynti"_s, true, u"01.01.2026"_s, u"31.01.2026"_s);
    EXPECT_TRUE(previewRows.isEmpty());
    EXPECT_EQ(promptTexts(), QStringList{u"Kirjattavia tietoja ei löydy."_s});
    EXPECT_EQ(digest(path), before);

    // A grid already holding rows: they would stay in the journal beside the posting.
    prompts.clear();
    w->Spread1->setText(bk::VcAccount, 1, u"1910"_s);
    post(u"mMyynti"_s, true);
    EXPECT_TRUE(previewRows.isEmpty());
    EXPECT_EQ(promptTexts(), QStringList{u"Siirry ensin uuden tositteen kirjaukseen."_s});
    EXPECT_EQ(digest(path), before);
    w->Spread1->setText(bk::VcAccount, 1, QString());
}

TEST_F(PostingWindow, MissingDatabasesAndAccountsAreTold) {
    struct Case {
        const char* what;
        QString item;
        std::function<void()> arrange;
        QString message;  // the prompt's start
    };
    const Case cases[] = {
        {"no receivables account", u"mMyynti"_s,
         [&] { invoicing.execute(u"UPDATE Yhtio SET Myyntisaatavatili = Null"_s); },
         u"Myyntisaatavatiliä ei löydy. Tarkista laskutusohjelman laskuttajatiedot."_s},
        {"no purchase ledger of the company", u"mOstot"_s, [] {},
         u"Tietokantaa tai taulua ei löydy. Tarkista yritysnimet."_s},
        {"no payroll database", u"mPalkat"_s, [] {},
         u"Tietokantaa tai taulua ei löydy. Tarkista yritysnimet."_s},
        {"an unreadable candidate is named", u"mMMaksut"_s,
         [&] {
             QFile bad(sisters.path(u"MYYNTI"_s, u"LASKU00.mdb"_s));
             bad.open(QIODevice::WriteOnly);
             bad.write("no database");
         },
         u"Virhetilanne 5: "_s + QDir::toNativeSeparators(sisters.path(u"MYYNTI"_s, u"LASKU00.mdb"_s))},
    };
    const QByteArray before = digest(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        previewRows.clear();
        c.arrange();
        prompts.answer(kx::platform::ui::answer::Ok);
        post(c.item, true);
        ASSERT_EQ(prompts.shown().size(), 1u) << promptTexts().join(u'\n').toStdString();
        EXPECT_TRUE(prompts.last().prompt.startsWith(c.message)) << prompts.last().prompt.toStdString();
        EXPECT_TRUE(previewRows.isEmpty());
        EXPECT_TRUE(grid().isEmpty());
        EXPECT_EQ(digest(path), before);
    }
}

TEST_F(PostingWindow, ThePayrollItemsEndQuietly) {
    sisters.add(u"PALKA"_s, u"PALKAT"_s, u"PALKA01.mdb"_s, u"Demo Oy"_s);
    const QByteArray before = digest(path);
    for (const char* item : {"mPalkat", "mPalkkojenMaksut"}) {
        post(QString::fromLatin1(item), true);
        EXPECT_TRUE(prompts.shown().empty()) << item;
        EXPECT_EQ(RptRajaus::loaded(), nullptr);
        EXPECT_TRUE(previewRows.isEmpty());
    }
    EXPECT_EQ(digest(path), before);
}

TEST(PostingPreview, TotalsAndAnswers) {
    kx::test::TempFolder folder;
    kx::core::IkkunaTiedosto = folder.file(u"kx4700.wnd"_s);
    kx::core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    bk::Kirjaus_tiedonsiirto p;
    QList<bk::VoucherRow> rows(3);
    rows[0][bk::VcAccount] = u"3000"_s;
    rows[0][bk::VcCredit] = u"100,50"_s;
    rows[1][bk::VcAccount] = u"1700"_s;
    rows[1][bk::VcDebit] = u"80,25"_s;
    rows[2][bk::VcAccount] = u"1910"_s;  // no amount: counts as zero
    p.setRows(rows);
    p.LaskeTositeSummat();
    EXPECT_EQ(p.Panel3D7[0]->text(), u"80,25"_s);
    EXPECT_EQ(p.Panel3D7[1]->text(), u"100,50"_s);
    EXPECT_EQ(p.Panel3D7[2]->text(), u"-20,25"_s);
    EXPECT_EQ(p.rows().size(), 3);
    QTimer::singleShot(0, &p, [&] { p.reject(); });  // Esc and the frame
    p.exec();
    EXPECT_TRUE(p.answer().isEmpty());
    QTimer::singleShot(0, &p, [&] { p.cmdOk->click(); });
    p.exec();
    EXPECT_EQ(p.answer(), u"Ok"_s);
    QTimer::singleShot(0, &p, [&] { p.cmdCancel->click(); });
    p.exec();
    EXPECT_TRUE(p.answer().isEmpty());
    kx::core::resetContext();
    kx::core::setUserLocale(std::nullopt);
}

}  // namespace
