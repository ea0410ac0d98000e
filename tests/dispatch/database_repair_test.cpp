// The database repair command: the integrity check, then the safe
// compaction, and a completion message only when both succeeded.

#include "dispatch/database_repair.h"
#include "dispatch_fixture.h"
#include "platform/db/compact.h"
#include "platform/db/database.h"

#include <sqlite3.h>

using namespace kx;
namespace answer = kx::platform::ui::answer;

namespace {

const QString kExplanation = QStringLiteral(
    "Tämän toiminnan avulla voidaan joissakin tapauksissa korjata tietokanta, jos tietokantaan "
    "on jäänyt virhe laitteiston tai ohjelman toimintahäiriön takia.");
const QString kCompleted = QStringLiteral(
    "Tietokannan korjaus suoritettu. Huom. Jos ohjelman käytön yhteydessä tulee "
    "virheilmoituksia sen jälkeen, kun ohjelmasta on asennettu uusi versio, niin suorita "
    "lisäksi tietokannan päivitysohjelma - valikossa kohta 'Asetukset'/'Tietokannan "
    "päivitys'.");

class DatabaseRepair : public test::DispatchTest {
  protected:
    // A company with an indexed table of its own rows.
    QString soundCompany() {
        const QString path = folder + QStringLiteral("Laskut001.mdb");
        makeCompany(path, QStringLiteral("LASKU"), QStringLiteral("Eka Oy"));
        platform::db::Database db = platform::db::Database::open(path);
        db.execute(QStringLiteral("CREATE TABLE [Korjaus] ([A] LONG, [B] TEXT(10))"));
        db.execute(QStringLiteral("CREATE INDEX [IxB] ON [Korjaus] ([B])"));
        for (int i = 0; i < 40; ++i)
            db.execute(QStringLiteral("INSERT INTO [Korjaus] VALUES (?, ?)"),
                       {platform::Value(i), platform::Value(QString::number(i))});
        db.close();
        core::TietokantaPolku = path;
        return path;
    }
    // Damage the engine finds: the index says it covers another column
    // than the one it holds.
    static void damage(const QString& path) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_exec(raw,
                     "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE "
                     "INDEX \"IxB\" ON \"Korjaus\" (\"A\")' WHERE name = 'IxB'",
                     nullptr, nullptr, nullptr);
        sqlite3_close_v2(raw);
    }
    void repair() { runText("Tietokannan korjaus", "FUNCTION=DATABASESERVICES"); }
};

TEST_F(DatabaseRepair, SoundDatabaseIsRepairedAndStaysSound) {
    const QString path = soundCompany();
    repair();
    EXPECT_EQ(messages(), QStringList({kExplanation, kCompleted}));
    platform::db::Database db = platform::db::Database::open(path);
    EXPECT_TRUE(platform::db::integrityCheck(db).isEmpty());
    db.close();
}

// The fault: the command reported the repair done without repairing
// anything. A damaged file now gets a message that says what failed, and
// the file is left exactly as it was.
TEST_F(DatabaseRepair, DamagedDatabaseIsReportedAndLeftAsItWas) {
    const QString path = soundCompany();
    damage(path);
    const QByteArray before = test::readFileBytes(path);
    repair();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().first(), kExplanation);
    const QString failure = messages().last();
    EXPECT_TRUE(
        failure.startsWith(QStringLiteral("Tietokannan korjaus epäonnistui. Tietokannan "
                                          "eheystarkistus löysi virheitä:")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("IxB"))) << failure.toStdString();
    EXPECT_TRUE(failure.endsWith(QStringLiteral("Tietokantatiedosto ") + path +
                                 QStringLiteral(" on ennallaan.")));
    EXPECT_FALSE(messages().contains(kCompleted));
    EXPECT_EQ(test::readFileBytes(path), before);
}

TEST_F(DatabaseRepair, FileThatIsNoDatabaseIsLeftAsItWas) {
    const QString path = folder + QStringLiteral("Laskut001.mdb");
    test::writeFileBytes(path, QByteArray("tämä ei ole tietokanta, vaan tekstiä", 40));
    core::TietokantaPolku = path;
    const QByteArray before = test::readFileBytes(path);
    const dispatch::RepairOutcome outcome = dispatch::repairDatabaseFile(path);
    EXPECT_FALSE(outcome.repaired);
    EXPECT_TRUE(outcome.failure.startsWith(
        QStringLiteral("Tietokantaa ei voitu avata tarkistusta varten: ")))
        << outcome.failure.toStdString();
    EXPECT_EQ(test::readFileBytes(path), before);
}

TEST_F(DatabaseRepair, OpenDataWindowKeptOpenEndsAfterTheExplanation) {
    soundCompany();
    QWidget dataWindow;
    dataWindow.setWindowTitle(QStringLiteral("Asiakkaat"));
    dataWindow.show();
    prompts().answer(answer::Ok);      // the explanation
    prompts().answer(answer::Cancel);  // keep the data windows open
    repair();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().first(), kExplanation);
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("Tämä toiminta sulkee ensin avoinna olevat tietojen ylläpitoikkunat!")));
    EXPECT_TRUE(dataWindow.isVisible());
}

TEST_F(DatabaseRepair, ServerKindsAreToldTheRepairIsForDatabaseFiles) {
    core::TietokantaTyyppi = 1;
    repair();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(
        QStringLiteral("Tietokannan korjaus on tarkoitettu tietokantatiedostoille.")));
}

}  // namespace
