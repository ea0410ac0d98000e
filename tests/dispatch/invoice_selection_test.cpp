// Direct debit and factoring: the invoice selection handed to the bank file
// windows, the refusal without criteria and the dialog left as designed.

#include "dispatch/invoice_selection.h"
#include "report_road_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::RptRajaus;
using platform::Value;

class InvoiceSelection : public ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        platform::db::Database db = openCompany();
        const struct {
            int customer;
            const char* method;
        } customers[] = {{1, "SUORAVELOITUS"}, {2, "SUORAVELOITUS 2"}, {3, "FAKTORING 2"},
                         {4, "FACTORING VERKKOLASKU"}, {5, "PAPERILASKU"}};
        for (const auto& c : customers) {
            db.execute(u"INSERT INTO Asiakk (Asiakasnum, Nimi, Laskutustapa) VALUES (?, 'A', ?)"_s,
                       {Value(c.customer), Value(QString::fromUtf8(c.method))});
            db.execute(u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Yht_mk) VALUES (?, ?, ?, 10)"_s,
                       {Value(100 + c.customer), Value(c.customer), Value(QDate(2025, 3, c.customer))});
        }
    }
    // The file window as the bank file windows select: their query over
    // the condition handed over.
    void catchWindow(const QString& target) {
        dispatch::registerOpener(target, {[this](const dispatch::OpenRequest& r) {
                                             seen = r;
                                             ++shown;
                                             return dispatch::OpenResult{};
                                         },
                                         [this] { ++unloaded; }});
    }
    QList<qint64> selected() {
        platform::db::Database db = openCompany();
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT Laskut.Laskunro FROM Laskut, Asiakk WHERE Laskut.As_Nro = Asiakk.Asiakasnum "
            "AND "_s + seen.argument + u" ORDER BY Laskut.Laskunro"_s,
            platform::db::RecordsetType::Snapshot, seen.parameters);
        QList<qint64> numbers;
        for (; !rs.eof(); rs.moveNext()) numbers << rs.value(0).toInt();
        return numbers;
    }
    void confirmWith(const QStringList& boxes) {
        onWindow(u"RptRajaus"_s, [=](QWidget* w) {
            auto* d = static_cast<RptRajaus*>(w);
            EXPECT_EQ(d->windowTitle(), u"Laskujen rajaus"_s);
            EXPECT_EQ(d->Frame1->title(), u"Laskujen rajaus"_s);
            EXPECT_TRUE(d->CmdToPrinter->isHidden());
            EXPECT_EQ(d->CmdToWindow->text(), u"O&k"_s);
            EXPECT_TRUE(d->Text1[2]->isHidden());
            // The rows are named as the menus' criteria lines name them.
            EXPECT_EQ(d->Label1[0]->text(), u"Päiväys"_s);
            EXPECT_EQ(d->Label1[1]->text(), u"Laskunumero"_s);
            d->Text1[0]->setText(boxes[0]);
            d->Text2[0]->setText(boxes[1]);
            d->Text1[1]->setText(boxes[2]);
            d->Text2[1]->setText(boxes[3]);
            d->CmdToWindow_Click();
        });
    }
    dispatch::OpenRequest seen;
    int shown = 0;
    int unloaded = 0;
};

TEST_F(InvoiceSelection, EachCommandTakesItsOwnInvoicingMethods) {
    const struct {
        const char* keyword;
        const char* window;
        QList<qint64> invoices;
    } cases[] = {{"  suoraveloitus ", "SVELFRM", {101}},
                 {"LASKUSAATAVARAHOITUS", "LaSaatavaRah", {103, 104}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        shown = unloaded = 0;
        catchWindow(QString::fromLatin1(c.window));
        confirmWith({u"1.3.2025"_s, u"31.3.2025"_s, QString(), QString()});
        runText(u"Suoraveloitus"_s, QString::fromLatin1(c.keyword));
        expectAllWindowsHandled();
        EXPECT_TRUE(messages().isEmpty());
        ASSERT_EQ(shown, 1);
        EXPECT_EQ(unloaded, 1);
        EXPECT_EQ(seen.show, dispatch::ShowKind::Modal);
        EXPECT_EQ(seen.values, QStringList({"1.3.2025", "31.3.2025", "", ""}));
        EXPECT_EQ(seen.tag, seen.argument);
        EXPECT_EQ(selected(), c.invoices);
        EXPECT_EQ(RptRajaus::loaded(), nullptr);
    }
    // Only the number's from-box: that one criterion.
    catchWindow(u"SVELFRM"_s);
    confirmWith({QString(), QString(), u"101"_s, QString()});
    runText(u"Suoraveloitus"_s, u"SUORAVELOITUS"_s);
    EXPECT_EQ(seen.values, QStringList({"", "", "101", ""}));
    EXPECT_EQ(selected(), QList<qint64>({101}));
}

TEST_F(InvoiceSelection, NoCriteriaIsRefusedAndStillSaved) {
    catchWindow(u"SVELFRM"_s);
    catchWindow(u"LaSaatavaRah"_s);
    confirmWith({u"1.3.2025"_s, u"31.3.2025"_s, QString(), QString()});
    runText(u"Suoraveloitus"_s, u"SUORAVELOITUS"_s);
    ASSERT_EQ(shown, 1);
    const struct {
        const char* keyword;
        const char* title;
        const char* restored;  // what the dialog shows from the last run
    } cases[] = {{"LASKUSAATAVARAHOITUS", "Laskujen valinta", "1.3.2025"},
                 {"SUORAVELOITUS", "Suoraveloitus", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyword);
        QString restored = u"?"_s;
        onWindow(u"RptRajaus"_s, [&restored](QWidget* w) {
            auto* d = static_cast<RptRajaus*>(w);
            restored = d->Text1[0]->text();
            d->Text1[0]->clear();
            d->Text2[0]->clear();
            d->Text1[1]->clear();
            d->Text2[1]->clear();
            d->CmdToWindow_Click();
        });
        prompts().clear();
        runText(u"Valinta"_s, QString::fromLatin1(c.keyword));
        expectAllWindowsHandled();
        EXPECT_EQ(restored, QString::fromLatin1(c.restored));
        EXPECT_EQ(messages(), QStringList({u"Päiväys tai laskunumerorajaus on pakollinen."_s}));
        EXPECT_EQ(prompts().last().title, QString::fromUtf8(c.title));
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(RptRajaus::loaded(), nullptr);
    }
}

TEST_F(InvoiceSelection, TheNextReportShowsItsOwnDialog) {
    catchWindow(u"SVELFRM"_s);
    confirmWith({u"1.3.2025"_s, u"31.3.2025"_s, QString(), QString()});
    runText(u"Suoraveloitus"_s, u"SUORAVELOITUS"_s);
    writeReport(u"ASIAKKAAT.RPT"_s, u"kxreport 1\n[report]\ntitle = A\n[detail]\ntext x=0 : A\n"_s);
    onWindow(u"RptRajaus"_s, [](QWidget* w) {
        auto* d = static_cast<RptRajaus*>(w);
        EXPECT_EQ(d->windowTitle(), u"Asiakkaat"_s);
        EXPECT_EQ(d->CmdToWindow->text(), u"&Esikatsele"_s);
        EXPECT_FALSE(d->CmdToPrinter->isHidden());
        EXPECT_EQ(d->CmdToPrinter->text(), u"&Tulosta"_s);
        EXPECT_EQ(d->Label1[0]->text(), u"Asiakasnumero"_s);
        d->close();
    });
    runText(u"Asiakkaat"_s, u"Function=Report\r\nReportFile=ASIAKKAAT.RPT\r\n"
                            "SELECTNUM=Asiakk.Asiakasnum ALIAS=Asiakasnumero"_s);
    expectAllWindowsHandled();
}

}  // namespace
}  // namespace kx::test
