/*
 * Runs MuodostaViite with settings read from a company database instead of passed as an argument.
 * Each test has useCompany copy a template database, apply the test's SQL and point the global
 * context at the copy, so this must come before the MuodostaViite call. TearDown then resets that
 * shared context for the next test.
 */
#include "core/context.h"
#include "core/database.h"
#include "core/viite.h"
#include "platform/db/database.h"
#include "platform/ui/prompt.h"
#include "common/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;
using namespace kx::core;

namespace {
class CompanyReference : public ::testing::Test {
protected:
    void useCompany(const QString& kind, const QStringList& statements) {
        const QString path = folder_.file(kind + ".mdb");
        // QFile::copy refuses to overwrite, so an earlier copy has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(kx::test::dataPath("templates/" + kind + ".mdb"), path));
        // The copy inherits the template's permissions; a read-only template would make the
        // inserts fail.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db::Database d = db::Database::open(path);
        for (const QString& s : statements) d.execute(s);
        d.close();
        // The language must match the template: INVOI has the table company, LASKU has Yhtio.
        KieliKoodi = kind == "INVOI" ? "UK" : "FI";
        TietokantaTyyppi = 0;
        TietokantaPolku = path;
    }
    void TearDown() override { resetContext(); }
    kx::test::TempFolder folder_;
};
}  // namespace

TEST_F(CompanyReference, PrefixAndWidthComeFromTheCompanyRecord) {
    useCompany("LASKU", {"INSERT INTO Yhtio (Nimi, ViiteAlkuosa, ViiteLaskuNroPituus) VALUES ('A', ' 12 ', 6)"});
    QString invoice = "345";
    // 12 + 000345, weights 7-3-1 from the right: sum 67, check digit 3.
    EXPECT_EQ(MuodostaViite(invoice), "1200 03453");
    EXPECT_EQ(invoice, "345");  // the caller's number is kept when the fill applies
}

TEST_F(CompanyReference, WithoutSettingsTheInvoiceNumberBecomesTheMachineForm) {
    useCompany("LASKU", {"INSERT INTO Yhtio (Nimi) VALUES ('A')"});
    QString invoice = "123";
    // 3*7 + 2*3 + 1*1 = 28, and 2 more reaches 30.
    EXPECT_EQ(MuodostaViite(invoice), "1232");
    EXPECT_EQ(invoice, "1232");
}

TEST_F(CompanyReference, EnglishMethodZeroGivesNoReference) {
    useCompany("INVOI", {"INSERT INTO company (Name, bank_ref_calc) VALUES ('A', '0')"});
    QString invoice = "123";
    EXPECT_EQ(MuodostaViite(invoice), "");
}

TEST_F(CompanyReference, MissingCompanyRowGoesToTheErrorHandler) {
    useCompany("LASKU", {});
    ui::ScriptedPrompts script;
    script.answer(ui::answer::Abort);
    QString invoice = "123";
    EXPECT_EQ(MuodostaViite(invoice), "");
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.last().prompt.contains("3021")) << script.last().prompt.toStdString();
    // Continue: built without company settings.
    script.answer(ui::answer::Ignore);
    // The same variable goes in again, so 1232 also shows that the aborted call left it at 123.
    EXPECT_EQ(MuodostaViite(invoice), "1232");
}
