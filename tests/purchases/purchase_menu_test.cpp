// The purchase menu's items as the shipped menu text has them: the payment
// entry window opens for its command, and the unpaid purchase invoices run
// through the report road, where the criteria dialog's second row gives the
// cut-off, the payment status pass runs before the report, and the
// selection that reaches the runner is the dialog's.

#include "../dispatch/report_road_fixture.h"
#include "core/files.h"
#include "dispatch/report_road_p.h"
#include "purchases/MakskirOstot.h"
#include "purchases/openers.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;
using kx::platform::Money;

namespace {

// The lines of one menu item of the shipped purchase menu, as a command text.
QString shippedMenuItem(const QString& caption) {
    const QStringList lines =
        kx::core::decodeWindows1252(kx::test::readFileBytes(kx::test::dataPath(u"menus/OSTOT/Menu1.txt"_s)))
            .split(u"\r\n"_s);
    QStringList item;
    for (qsizetype i = lines.indexOf(caption) + 1; i > 0 && i < lines.size(); ++i) {
        if (!lines[i].startsWith(u' ')) break;
        item << lines[i].trimmed();
    }
    return item.join(u"\r\n"_s);
}

class PurchaseMenu : public kx::test::ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        useKind(u"OSTOT"_s, u"Ostot"_s);
        QFile::copy(kx::test::dataPath(u"reports/Ostot/OSTOT_AVOIMET.RPT"_s),
                    kindFolder + u"OSTOT_AVOIMET.RPT"_s);
        kx::purchases::registerPurchaseOpeners();
        // The e-mail button ends the road where its values can be read.
        kx::dispatch::registerOpener(QString::fromLatin1(kx::dispatch::kReportByEmail),
                                     {[this](const kx::dispatch::OpenRequest&) {
                                          selection = kx::dispatch::currentReportRun()->valintakaava;
                                          return kx::dispatch::OpenResult{};
                                      },
                                      {}});
    }
    void runItem(const QString& cutOff) {
        onWindow(u"RptRajaus"_s, [cutOff](QWidget* w) {
            auto* d = static_cast<kx::dispatch::RptRajaus*>(w);
            d->Text2[1]->setText(cutOff);
            d->cmdToEmail_Click();
        });
        runText(u"Maksamattomat ostolaskut"_s, shippedMenuItem(u"Maksamattomat ostolaskut"_s));
        expectAllWindowsHandled();
    }
    // MAKSUTILANNE of the first invoice as the pass left it.
    Money firstStatus() const {
        kx::platform::db::Database db = openCompany();
        kx::platform::db::Recordset rs = db.openRecordset(u"SELECT MAKSUTILANNE FROM OSTOLASK"_s,
                                                          kx::platform::db::RecordsetType::Snapshot);
        return rs.eof() ? Money::fromUnits(-999) : rs.value(0).toMoney();
    }
    QString selection;
};

}  // namespace

TEST_F(PurchaseMenu, TheCutOffOfTheSecondRowComputesThePaymentStatusBeforeTheReport) {
    ASSERT_TRUE(shippedMenuItem(u"Maksamattomat ostolaskut"_s)
                    .startsWith(u"Function=Report MAKSUTILANNE-OSTOPÄIVÄ\r\nReportFile=OSTOT_AVOIMET.RPT"_s));
    {
        kx::platform::db::Database db = openCompany();
        db.execute(u"INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, TOIMITUSPV, LASKU_MK) "
                   u"VALUES (1, 'L1', #06/01/2026#, #06/01/2026#, 100)"_s);
        db.execute(u"INSERT INTO OMAKSUT (LASKU_NRO, MAKSUPV, MAKSUT_MK) VALUES (1, #06/30/2026#, 30)"_s);
        db.execute(u"INSERT INTO OMAKSUT (LASKU_NRO, MAKSUPV, MAKSUT_MK) VALUES (1, #07/01/2026#, 70)"_s);
    }
    runItem(u"30.6.2026"_s);
    EXPECT_EQ(selection, u"{OSTOLASK.PAIVAYS} <= Date(2026,6,30)"_s) << selection.toStdString();
    EXPECT_EQ(firstStatus(), Money::fromUnits(70));
}

// Cancel at the delivery-date question stops the pass, and the report still
// follows with what the pass had stored.
TEST_F(PurchaseMenu, ACancelledPassStillLeadsToTheReport) {
    {
        kx::platform::db::Database db = openCompany();
        db.execute(u"INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, LASKU_MK, MAKSUTILANNE) "
                   u"VALUES (1, 'L1', #06/01/2026#, 100, 5)"_s);
    }
    prompts().answer(kx::platform::ui::answer::Cancel);
    runItem(u"30.6.2026"_s);
    EXPECT_TRUE(messages().contains(u"Maksutilanteen selvitys keskeytetty."_s)) << messages().join(u'\n').toStdString();
    EXPECT_EQ(selection, u"{OSTOLASK.PAIVAYS} <= Date(2026,6,30)"_s);
    EXPECT_EQ(firstStatus(), Money::fromUnits(5));
}

TEST_F(PurchaseMenu, ThePaymentEntryCommandOpensItsWindow) {
    const QString item = shippedMenuItem(u"Maksujen kirjaus"_s);
    ASSERT_EQ(item, u"FUNCTION=MKIRJAUS-OSTOT"_s);
    // A window another test left loaded would be shown as it is.
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<kx::purchases::MakskirOstot*>(w)) left << w;
    for (const QPointer<QWidget>& w : left) delete w.data();
    runText(u"Maksujen kirjaus"_s, item);
    kx::purchases::MakskirOstot* shown = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* entry = qobject_cast<kx::purchases::MakskirOstot*>(w); entry && entry->isVisible()) shown = entry;
    ASSERT_NE(shown, nullptr) << messages().join(u'\n').toStdString();
    EXPECT_EQ(shown->windowTitle(), u"Maksujen kirjaus"_s);
    EXPECT_EQ(shown->Panel3D7->text(), u"Testi Oy"_s);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    kx::dispatch::findOpener(u"MakskirOstot"_s)->unload();
    QApplication::processEvents();
}
