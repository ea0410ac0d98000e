// The invoice delivery commands: the delivery condition on both engines,
// the e-invoice folder check and the hand-over to the sending window.

#include "common/run_unprivileged.h"
#include "core/files.h"
#include "dispatch/delivery_commands.h"
#include "dispatch/report_command.h"
#include "register/register_company.h"
#include "report_road_fixture.h"
#include "shell/menu_text.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using dispatch::RptRajaus;
using platform::Value;

class Delivery : public ReportRoadTest {};

QList<qint64> invoicesOf(platform::db::Database& db, const platform::report::SqlCondition& c) {
    const QString where = c.jetSql.isEmpty() ? QString() : u" WHERE "_s + c.jetSql;
    platform::db::Recordset rs = db.openRecordset(
        u"SELECT LASKUT.LASKUNRO FROM LASKUT INNER JOIN ASIAKK ON LASKUT.AS_NRO = "
        "ASIAKK.ASIAKASNUM"_s +
            where + u" ORDER BY LASKUT.LASKUNRO"_s,
        platform::db::RecordsetType::Snapshot, c.parameters);
    QList<qint64> numbers;
    for (; !rs.eof(); rs.moveNext()) numbers << rs.value(0).toInt();
    return numbers;
}

TEST_F(Delivery, TheConditionIsWholeClausesOnEitherEngine) {
    struct Case {
        const char* name;
        const char* criteria;  // the report's bound SQL condition
        QList<Value> values;
        const char* select;  // the SELECT lines
        QList<qint64> invoices;
    };
    const Case cases[] = {
        {"criteria and SELECT lines",
         "[Laskut].[Laskunro] >= ?",
         {Value(5002)},
         "{Laskut.As_nro} = 1001 and",
         {5003}},
        {"SELECT lines only", "", {}, "{Laskut.As_nro} = 1001", {5001, 5003}},
        {"criteria only", "[Laskut].[Laskunro] >= ?", {Value(5002)}, "", {5002, 5003}},
        {"neither", "", {}, "", {5001, 5002, 5003}},
    };
    for (Engine engine : {Engine::SQLite, Engine::MariaDB}) {
        SCOPED_TRACE(engineName(engine));
        auto company = Company::make(engine);
        if (!company) {
            ASSERT_EQ(engine, Engine::MariaDB);
            std::cout << "MariaDB part skipped: " << testServerMissingReason().toStdString()
                      << "\n";
            continue;
        }
        company->makeCurrent();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dispatch::ReportRun run;
            run.sqlEhto = {QString::fromUtf8(c.criteria), c.values};
            run.command.kiinteaValinta = QString::fromUtf8(c.select);
            const platform::report::SqlCondition condition = dispatch::deliveryCondition(run);
            EXPECT_FALSE(condition.jetSql.trimmed().endsWith(u"AND"_s, Qt::CaseInsensitive));
            EXPECT_FALSE(condition.jetSql.trimmed().startsWith(u"AND"_s, Qt::CaseInsensitive));
            if (!*c.criteria && !*c.select) {
                // The e-invoice writer then takes its default clause.
                EXPECT_TRUE(condition.jetSql.isEmpty());
            }
            EXPECT_EQ(invoicesOf(company->db(), condition), c.invoices);
        }
    }
}

// The e-invoice batch of an invoice range took every customer's invoices in
// the range: a paper customer's invoice went out as an e-invoice (or was
// named as one lacking its address). The e-invoice command of every kind's
// menu takes the invoices of the customers whose invoicing method is an
// e-invoice method, with a range typed or none.
TEST_F(Delivery, TheShippedEInvoiceCommandTakesOnlyTheEInvoiceCustomers) {
    auto company = Company::make(Engine::SQLite);
    ASSERT_NE(company, nullptr);
    company->makeCurrent();
    // 1001 is a paper customer, 1002 gets its invoices as e-invoices.
    company->db().execute(
        u"UPDATE Asiakk SET Laskutustapa = 'VERKKOLASKU' WHERE Asiakasnum = 1002"_s);
    const struct {
        const char* name;
        const char* criteria;
        QList<Value> values;
    } ranges[] = {{"a range",
                   "[Laskut].[Laskunro] >= ? AND [Laskut].[Laskunro] <= ?",
                   {Value(5001), Value(5003)}},
                  {"no criteria", "", {}}};
    for (const char* kind : {"LASKU", "SOPIM", "JASEN", "VESIL", "KAUKO"}) {
        SCOPED_TRACE(kind);
        const QString menu =
            core::readTextFile(dataPath(u"menus/"_s + QLatin1String(kind) + u"/Menu1.txt"_s));
        const QString lines =
            shell::commandLinesOf(menu, u"Verkkolaskujen lähetys (poistuva ohjelma)"_s);
        ASSERT_TRUE(lines.contains(u"Report FINVOICE"_s, Qt::CaseInsensitive));
        dispatch::ReportRun run;
        run.command = dispatch::readReportCommand(lines, u"REPORT FINVOICE"_s,
                                                  u"Verkkolaskujen lähetys"_s, company->db());
        for (const auto& range : ranges) {
            SCOPED_TRACE(range.name);
            run.sqlEhto = {QString::fromUtf8(range.criteria), range.values};
            const platform::report::SqlCondition condition = dispatch::deliveryCondition(run);
            EXPECT_EQ(invoicesOf(company->db(), condition), QList<qint64>{5002});
        }
    }
}

TEST_F(Delivery, TheEInvoiceFolderMustBeAWritableFolder) {
    const QString good = workingFolder(u"verkkolaskut"_s);
    const QString plain = folder + u"tiedosto"_s;
    writeFileBytes(plain, "x");
    EXPECT_TRUE(dispatch::eInvoiceFolderUsable(good));
    EXPECT_TRUE(messages().isEmpty());
    const QString message =
        u" ei löydy. Luo ko. kansio tai korjaa kansion nimi laskuttajatiedoissa "
        "kohdassa: Perustiedot/Laskuttajatiedot - Verkkolaskukansio."_s;
    for (const QString& bad : {folder + u"eiole"_s, plain}) {
        SCOPED_TRACE(bad.toStdString());
        prompts().clear();
        EXPECT_FALSE(dispatch::eInvoiceFolderUsable(bad));
        EXPECT_EQ(messages(), QStringList({u"Verkkolaskukansiota "_s + bad + message}));
    }
    // A folder closed to the user.
    const QString closed = workingFolder(u"suljettu"_s);
    openForEveryone(folder);
    QString parent = QFileInfo(folder).absolutePath();
    for (int i = 0; i < 3; ++i, parent = QFileInfo(parent).absolutePath())
        if (parent.startsWith(QDir::tempPath()) && parent != QDir::tempPath())
            openForEveryone(parent);
    chmod(QFile::encodeName(closed).constData(), 0555);
    EXPECT_TRUE(runUnprivileged([&] { return !dispatch::eInvoiceFolderUsable(closed); }));
    chmod(QFile::encodeName(closed).constData(), 0700);
}

class SendingWindow : public Delivery {
  protected:
    void SetUp() override {
        Delivery::SetUp();
        writeReport(u"LASKVK1.RPT"_s,
                    u"kxreport 1\n[report]\ntitle = L\n[detail]\ntext x=0 : L\n"_s);
        platform::db::Database db = openCompany();
        db.execute(u"DELETE FROM Koodit WHERE KoodiNimi = 'Laskutustapa'"_s);
        db.execute(u"INSERT INTO Koodit VALUES ('Laskutustapa', ?)"_s,
                   {Value(u"POSTITUSPALVELU\r\nSÄHKÖPOSTI"_s)});
    }
    void confirmWith(const char* number, const char* date) {
        onWindow(u"RptRajaus"_s, [=](QWidget* w) {
            auto* d = static_cast<RptRajaus*>(w);
            d->Text1[0]->setText(QString::fromLatin1(number));
            d->Text2[0]->setText(QString::fromLatin1(number));
            d->Text1[1]->setText(QString::fromLatin1(date));
            d->Text2[1]->setText(QString::fromLatin1(date));
            d->CmdToWindow_Click();
        });
    }
    static QString command(const QString& word) {
        return u"Function="_s + word +
               u"\r\nReportFile=LASKVK1.RPT\r\nSELECTNUM=Laskut.Laskunro\r\n"
               "SELECTDATE=Laskut.Paivays\r\nSELECT={Laskut.As_nro} = 7"_s;
    }
};

TEST_F(SendingWindow, TheWindowGetsBothRangesItsMethodAndTheCondition) {
    const struct {
        const char* word;
        int route;
        int mailTab;
    } cases[] = {
        {"REPORT APIX", 0, 0}, {"REPORT POSTITUSPALVELU", 1, 0}, {"REPORT SÄHKÖPOSTI", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        QList<dispatch::OpenRequest> requests;
        dispatch::registerOpener(u"frmPostitus"_s, {[&](const dispatch::OpenRequest& r) {
                                                        requests << r;
                                                        return dispatch::OpenResult{};
                                                    },
                                                    {}});
        confirmWith("1234", "30.12.2020");
        const QString word = QString::fromUtf8(c.word);
        runText(u"Laskujen lähetys"_s, command(word));
        expectAllWindowsHandled();
        ASSERT_EQ(requests.size(), 2);
        const QString method = word.mid(7);
        EXPECT_EQ(requests[0].show, dispatch::ShowKind::Load);
        // The method is offered even when the code list lacks it (APIX).
        EXPECT_EQ(requests[0].values.mid(0, 5),
                  QStringList({"1234", "1234", "30.12.2020", "30.12.2020", method}));
        EXPECT_TRUE(requests[0].values.mid(5).contains(u"APIX"_s));
        EXPECT_TRUE(requests[0].values.mid(5).contains(u"POSTITUSPALVELU"_s));
        EXPECT_EQ(requests[0].tab, c.mailTab);
        EXPECT_EQ(requests[1].show, dispatch::ShowKind::Modeless);
        EXPECT_EQ(requests[1].formChoice, c.route);
        EXPECT_EQ(requests[1].tag, u"LASKVK1.RPT"_s);
        EXPECT_FALSE(requests[1].argument.trimmed().endsWith(u"AND"_s, Qt::CaseInsensitive));
        EXPECT_TRUE(requests[1].argument.contains(u"As_nro"_s, Qt::CaseInsensitive));
        ASSERT_FALSE(requests[1].parameters.isEmpty());
        EXPECT_EQ(requests[1].parameters.last().toInt(), 7);
        // The command ends with the window open, the dialog loaded, hidden.
        ASSERT_NE(RptRajaus::loaded(), nullptr);
        EXPECT_FALSE(RptRajaus::loaded()->isVisible());
        RptRajaus::unload();
    }
}

TEST_F(SendingWindow, WithoutTheWindowTheCommandSaysItIsNotBuilt) {
    confirmWith("1234", "30.12.2020");
    runText(u"Laskujen lähetys"_s, command(u"REPORT APIX"_s));
    expectAllWindowsHandled();
    EXPECT_EQ(messages(), QStringList({u"Laskujen lähetys\n\nTätä ohjelman osaa ei ole vielä "
                                       "rakennettu: ikkuna tai toiminto frmPostitus puuttuu."_s}));
}

}  // namespace
}  // namespace kx::test
