// A purchase invoice is paid once: after "Maksa laskut" the SEPA window
// lists what is still unpaid, a second press pays nothing again, and a run
// from a list read before another run paid its invoices refuses them. On
// the file database and on the server database, each run with a connection
// of its own beside the window's.

#include "../register/register_company.h"
#include "common/odbc_test_helper.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/schema_script.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"
#include "purchases/SEPAOstolaskut.h"
#include "purchases/payments.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using kx::platform::Money;
using kx::test::Engine;
using namespace kx;
namespace answer = kx::platform::ui::answer;

namespace {

class PaymentRerun : public ::testing::TestWithParam<Engine> {
  protected:
    void SetUp() override {
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
        if (GetParam() == Engine::MariaDB) {
            if (!kx::test::testServerConnectionText()) GTEST_SKIP() << "no test server";
            scratch = std::make_unique<kx::test::ScratchDatabase>(
                platform::db::mariadbSessionStatements());
            const QString connect = *kx::test::testServerConnectionText(scratch->name());
            db = platform::db::Database::openServer(connect);
            const QString script = QStringLiteral(KX_SOURCE_DATA_DIR "/schema/OSTOT.sql");
            platform::db::runJetScript(db, QString::fromUtf8(kx::test::readFileBytes(script)),
                                       "OSTOT.sql", QFileInfo(script).absolutePath());
            core::TietokantaTyyppi = 1;
            core::YhteysMerkkijono = QStringLiteral("ODBC;") + connect;
        } else {
            const QString path = folder.file("Ostot001" + platform::db::databaseExtension());
            ASSERT_TRUE(QFile::copy(
                kx::test::dataPath("templates/OSTOT" + platform::db::databaseExtension()), path));
            QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            core::TietokantaPolku = path;
            db = platform::db::Database::open(path);
        }
        db.execute(
            "INSERT INTO Yhtio (Nimi, Katuosoite, Postinro, Postitmp) VALUES ('Demo Oy', "
            "'Esimerkkikatu 1', '00100', 'HELSINKI')");
        db.execute(
            "INSERT INTO OASIAKK (HAKUNRO, ASIAKASNUM, NIMI, KATUOSOITE, POSTINRO, "
            "POSTITMP, PANKKITILI, BIC) VALUES (1, '471', 'Kivi Oy', 'Tie 1', '33100', "
            "'TAMPERE', 'FI5640061000001234', 'ITELFIHH')");
        db.execute(
            "INSERT INTO MAKSUTILIT (Pankkitili, BIC, Liiketunnus, Kirjanpitotili, "
            "Tiedostonimi) VALUES ('FI2112345600000785', 'NDEAFIHH', '0737546-2', '1910', ?)",
            {folder.file("sepa.xml")});
        invoice(1, "124.00");
        invoice(2, "40.00");
    }
    void TearDown() override {
        // A skipped server case never opened one.
        if (db.isOpen()) db.close();
        scratch.reset();
        core::resetContext();
        core::TietokantaTyyppi = 0;
        core::setUserLocale(std::nullopt);
    }
    void invoice(int nro, const char* amount) {
        const Money m = *Money::parse(QString::fromLatin1(amount));
        db.execute(
            "INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, ERAPV, LASKU_MK, "
            "MAKSUT_MK, MAKSAMATTA, TOSITE) VALUES (?, ?, ?, 1, ?, ?, 0, ?, ?)",
            {nro, QStringLiteral("L%1").arg(nro), QDate(2026, 12, 1), QDate(2026, 12, 20), m, m,
             nro});
    }
    qint64 number(const QString& sql) {
        platform::db::Recordset rs = db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
        return rs.eof() ? -1 : rs.value(0).toInt();
    }
    Money unpaid(int nro) {
        platform::db::Recordset rs = db.openRecordset(
            QStringLiteral("SELECT MAKSAMATTA FROM OSTOLASK WHERE NRO = %1").arg(nro),
            platform::db::RecordsetType::Snapshot);
        return rs.value(0).toMoney();
    }
    // Marks the row of the invoice and presses "Maksa laskut", confirming.
    void payRow(purchases::SEPAOstolaskut& w, const QString& invoiceNumber) {
        for (int r = 1; r <= w.Spread1->rowCount(); ++r)
            if (w.Spread1->text(1, r) == invoiceNumber) w.setMarked(r, true);
        w.LaskeValitutMaksut();
        prompts.answer(answer::Yes);
        prompts.answer(answer::Ok);
        w.Command1_Click();
    }
    int files() const {
        return static_cast<int>(
            QDir(folder.path()).entryList({QStringLiteral("sepa*.xml")}, QDir::Files).size());
    }

    kx::test::TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    std::unique_ptr<kx::test::ScratchDatabase> scratch;
    platform::db::Database db;
};

}  // namespace

// Regression: after "Maksa laskut" the list stayed as it was read, and a
// second press wrote a second file and booked the payment again (the
// invoice ended at MAKSAMATTA -124,00).
TEST_P(PaymentRerun, APaidInvoiceLeavesTheListAndASecondPressPaysNothing) {
    purchases::SEPAOstolaskut w;
    w.Form_Load();
    ASSERT_EQ(w.Spread1->rowCount(), 2);
    const QString firstVoucher = w.Text1[1]->text();
    payRow(w, "L1");
    EXPECT_EQ(unpaid(1), Money());
    EXPECT_EQ(number("SELECT COUNT(*) FROM OMAKSUT"), 1);
    EXPECT_EQ(files(), 1);
    // The list shows what is still unpaid, nothing marked, a voucher on.
    ASSERT_EQ(w.Spread1->rowCount(), 1);
    EXPECT_EQ(w.Spread1->text(1, 1), "L2");
    EXPECT_FALSE(w.isMarked(1));
    EXPECT_EQ(w.ValittuSumma(), Money());
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_NE(w.Text1[1]->text(), firstVoucher);

    prompts.clear();
    w.Command1_Click();
    EXPECT_EQ(unpaid(1), Money());
    EXPECT_EQ(number("SELECT COUNT(*) FROM OMAKSUT"), 1);
    EXPECT_EQ(files(), 1);
}

// A list read before another run paid its invoice: the run refuses the row
// before anything is booked, says which invoice, and reads its list again.
TEST_P(PaymentRerun, ARunFromAListReadBeforeAnotherRunPaidItRefusesTheRow) {
    purchases::SEPAOstolaskut stale;
    stale.Form_Load();
    {
        purchases::SEPAOstolaskut other;
        other.Form_Load();
        payRow(other, "L2");
    }
    ASSERT_EQ(unpaid(2), Money());
    ASSERT_EQ(stale.Spread1->rowCount(), 2);
    prompts.clear();
    payRow(stale, "L2");
    ASSERT_FALSE(prompts.shown().empty());
    const QString said = prompts.shown().back().prompt;
    EXPECT_TRUE(said.contains("L2")) << said.toStdString();
    EXPECT_TRUE(said.contains("Maksuja ei kirjattu")) << said.toStdString();
    EXPECT_EQ(unpaid(2), Money());
    EXPECT_EQ(number("SELECT COUNT(*) FROM OMAKSUT"), 1);
    EXPECT_EQ(files(), 1);
    ASSERT_EQ(stale.Spread1->rowCount(), 1);
    EXPECT_EQ(stale.Spread1->text(1, 1), "L1");

    // The domestic run refuses such a row in the same way.
    purchases::DomesticRunInput in;
    in.fileName = folder.file("lm02.txt");
    in.paymentDate = "15.12.2026";
    in.payerAccount = "FI2112345600000785";
    in.payerBusinessId = "073754620";
    in.voucher = "9";
    in.rows.push_back({2, true, Money::fromUnits(40), Money(), Money::fromUnits(40)});
    prompts.clear();
    const purchases::RunResult r = purchases::LuoMaksuaineisto(db, in);
    EXPECT_TRUE(r.listOutdated);
    EXPECT_NE(r.outcome, purchases::RunOutcome::Written);
    EXPECT_EQ(number("SELECT COUNT(*) FROM OMAKSUT"), 1);
    EXPECT_TRUE(r.fileText.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(r.filePath));
}

INSTANTIATE_TEST_SUITE_P(Engines, PaymentRerun, ::testing::Values(Engine::SQLite, Engine::MariaDB),
                         [](const auto& info) {
                             return std::string(kx::test::engineName(info.param));
                         });
