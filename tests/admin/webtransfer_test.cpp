#include "admin/webtransfer/discovery.h"
#include "admin/webtransfer/service_client.h"
#include "admin/webtransfer/transfer_grid.h"
#include "admin/webtransfer/transfer_settings.h"
#include "admin_fixture.h"
#include "platform/secrets/secrets.h"

#include <QFileInfo>

using namespace kx::admin::webtransfer;
using kx::test::TempFolder;

namespace {

GridRow row(const QString& file, const QString& activity, const QString& state = {},
            const QString& send = {}) {
    GridRow r;
    r[1] = send;
    r[6] = file;
    r[7] = activity;
    r[10] = state;
    return r;
}

TEST(TransferSelection, MarksFollowTheStateTextsTheYearAndTheOption) {
    struct Case {
        const char* what;
        GridRow row;
        Selection option;
        const char* marks;  // columns 1, 2, 3
    };
    const QString y22 = QStringLiteral("01.01.2022 - 31.12.2022 (10)");
    const std::vector<Case> cases = {
        {"done", row("KP012022.mdb", y22, "Siirto valmis"), Selection::All, "111"},
        {"sent: done only, still unsent", row("KP012022.mdb", y22, "Tietokanta lähetetty"),
         Selection::UnsentWithEntries, "101"},
        {"already sent", row("KP012022.mdb", y22, "Tietokanta jo lähetetty"),
         Selection::UnsentWithEntries, "010"},
        {"faulty", row("KP012022.mdb", y22, "Tietokanta virheellinen"), Selection::All, "000"},
        {"update error", row("KP012022.mdb", y22, "Päivitysvirhe"), Selection::AllUnsent, "000"},
        {"unsent with entries", row("KP012022.mdb", y22), Selection::UnsentWithEntries, "100"},
        {"no entries", row("Laskut1.mdb", "31.12.2023 (0)"), Selection::UnsentWithEntries, "000"},
        {"no entries, all unsent", row("Laskut1.mdb", "31.12.2023 (0)"), Selection::AllUnsent,
         "100"},
        {"old year", row("Laskut1.mdb", "31.12.2020 (15)"), Selection::All, "000"},
        {"empty activity is old", row("Laskut1.mdb", " (0)"), Selection::All, "000"},
        {"template marked while unsent", row("Malli012.mdb", ""), Selection::UnsentWithEntries,
         "100"},
        {"clear marks", row("KP012022.mdb", y22, {}, "1"), Selection::ClearMarks, "000"},
    };
    for (const Case& c : cases) {
        Grid grid{c.row};
        ruksaaLahetettavat(grid, c.option, QStringLiteral("2021"));
        EXPECT_EQ(grid[0][1] + grid[0][2] + grid[0][3], QString::fromLatin1(c.marks)) << c.what;
    }
}

TEST(TransferSelection, OldRowsGoTemplatesStay) {
    Grid grid{row("Laskut1.mdb", "31.12.2020 (15)"), row("Laskut2.mdb", " (0)"),
              row("Malli012.mdb", ""), row("Laskut3.mdb", "01.01.2021 (10)")};
    piilotaVanhat(grid, QStringLiteral("2021"));
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0][6], QStringLiteral("Malli012.mdb"));
    EXPECT_EQ(grid[1][6], QStringLiteral("Laskut3.mdb"));
    EXPECT_EQ(yearList(2024), QStringList({"2019", "2020", "2021", "2022", "2023", "2024"}));
    EXPECT_EQ(defaultStartYear(2024), QStringLiteral("2021"));
    EXPECT_EQ(TkantaOnTaulukossa_rivi(grid, QStringLiteral("LASKUT3.MDB")), 2);
    EXPECT_EQ(TkantaOnTaulukossa_rivi(grid, QStringLiteral("Laskut9.mdb")), 0);
}

class TransferDiscovery : public kx::test::AdminTest {
  protected:
    void bookkeeping(const QString& file, const char* name, int journalRows) {
        kx::test::sqliteFile(folder.file(file),
                             "CREATE TABLE [määrittelyt] ([Yhtiön nimi] TEXT, [Tilivuoden alkupv] "
                             "DATETIME, [Tilivuoden päättpv] DATETIME);"
                             "CREATE TABLE [Päiväkirja] (id INTEGER);");
        kx::platform::db::Database db = kx::platform::db::Database::open(folder.file(file));
        if (name)
            db.execute(QStringLiteral("INSERT INTO [määrittelyt] VALUES (?, #2019-01-01#, "
                                      "#2019-12-31#)"),
                       {QString::fromUtf8(name)});
        for (int i = 0; i < journalRows; ++i)
            db.execute(QStringLiteral("INSERT INTO [Päiväkirja] VALUES (?)"), {i});
        db.close();
    }
    void invoicing(const QString& file, const char* name, int invoices) {
        kx::test::sqliteFile(folder.file(file),
                             "CREATE TABLE yhtio (Nimi TEXT);"
                             "CREATE TABLE laskut (id INTEGER, paivays DATETIME);");
        kx::platform::db::Database db = kx::platform::db::Database::open(folder.file(file));
        if (name) db.execute(QStringLiteral("INSERT INTO yhtio VALUES (?)"), {QString::fromUtf8(name)});
        for (int i = 0; i < invoices; ++i)
            db.execute(QStringLiteral("INSERT INTO laskut VALUES (?, #2023-05-0%1#)").arg(i + 1),
                       {i});
        db.close();
    }
    QStringList files(const Grid& grid) {
        QStringList out;
        for (const GridRow& r : grid) out << r[5] + u'|' + r[6] + u'|' + r[7];
        return out;
    }
    TempFolder folder;
};

TEST_F(TransferDiscovery, BookkeepingListsPeriodFilesAndTemplatesButNoCopies) {
    bookkeeping(QStringLiteral("KP012019.mdb"), "Alfa Oy", 3);
    bookkeeping(QStringLiteral("kp022020.MDB"), "Beta Oy", 0);
    bookkeeping(QStringLiteral("KP0120191.mdb"), "Liian pitkä", 1);
    bookkeeping(QStringLiteral("KPcopy19.mdb"), "Kopio", 1);
    bookkeeping(QStringLiteral("KP032019.mdb"), nullptr, 1);  // empty company table
    bookkeeping(QStringLiteral("Malli012.mdb"), "Malli", 5);
    int steps = 0;
    Grid grid;
    grid.push_back(row(QStringLiteral("KP999999.mdb"), QStringLiteral("vanha")));  // gone, stays
    ASSERT_TRUE(HaeTietokannat(grid, folder.path(), QStringLiteral("KIRJA"),
                               Selection::UnsentWithEntries, QStringLiteral("2019"),
                               {[&] { ++steps; }, {}}));
    EXPECT_EQ(files(grid),
              QStringList({"Alfa Oy|KP012019.mdb|01.01.2019 - 31.12.2019 (3)",
                           "Beta Oy|kp022020.MDB|01.01.2019 - 31.12.2019 (0)",
                           "|KP999999.mdb|vanha",
                           "Malli|Malli012.mdb|"}));
    EXPECT_EQ(steps, 6);  // every listed name, accepted or not
    const Grid again = grid;
    HaeTietokannat(grid, folder.path(), QStringLiteral("KIRJA"), Selection::UnsentWithEntries,
                   QStringLiteral("2019"), {});
    EXPECT_EQ(files(grid), files(again));
}

TEST_F(TransferDiscovery, InvoicingTakesShortNamesWithoutCopies) {
    invoicing(QStringLiteral("Laskut001.mdb"), "Gamma Oy", 2);
    invoicing(QStringLiteral("Laskut002.mdb"), "Delta Oy", 0);
    invoicing(QStringLiteral("Laskut001 - kopio.mdb"), "Kopio", 1);
    invoicing(QStringLiteral("Laskut001_copy.mdb"), "Kopio", 1);
    invoicing(QStringLiteral("Update.mdb"), "Päivitys", 1);
    const QString fifty = QStringLiteral("Laskut") + QString(40, u'x') + QStringLiteral(".mdb");
    ASSERT_EQ(fifty.size(), 50);
    invoicing(fifty, "Pitkä", 1);
    Grid grid;
    grid.push_back(row(QStringLiteral("LASKUT001.MDB"), {}));  // updated in place
    HaeTietokannat(grid, folder.path(), QStringLiteral("LASKU"), Selection::UnsentWithEntries,
                   QStringLiteral("2019"), {});
    EXPECT_EQ(files(grid), QStringList({"Gamma Oy|Laskut001.mdb|02.05.2023 (2)",
                                        "Delta Oy|Laskut002.mdb| (0)"}));
    EXPECT_EQ(grid[0][1], QStringLiteral("1"));
    EXPECT_EQ(grid[1][1], QStringLiteral("0"));
}

class TransferSettingsTest : public kx::test::AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        kx::platform::secrets::setKeyFolder(root.file(QStringLiteral("keys")));
        QDir().mkpath(work);
    }
    void TearDown() override {
        kx::platform::secrets::setKeyFolder({});
        AdminTest::TearDown();
    }
    TempFolder root;
    QString work = root.file(QStringLiteral("Kirjanpito/"));
};

TEST_F(TransferSettingsTest, FileNamePlaceAndProtectedPassword) {
    EXPECT_EQ(fileSafeUserName(QStringLiteral("matti/../ä x")), QStringLiteral("matti_.._ä_x"));
    EXPECT_EQ(settingsFilePath(work, QStringLiteral("matti")),
              root.file(QStringLiteral("kx_konversio_matti.fld")));
    EXPECT_EQ(settingsFolder(QStringLiteral("/")), QStringLiteral("/"));  // a root stays itself
    const QString path = settingsFilePath(work, QStringLiteral("matti"));
    const QString option = QStringLiteral("1");
    writeTransferSettings(path, QStringLiteral("m@x.fi"), QStringLiteral("salainen"), &option,
                          QStringLiteral("77"));
    const QByteArray text = kx::test::readFileBytes(path);
    EXPECT_FALSE(text.contains("salainen"));
    EXPECT_TRUE(text.contains(kx::platform::secrets::kProtectedPrefix));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    const TransferSettings s = readTransferSettings(path);
    EXPECT_EQ(s.email, QStringLiteral("m@x.fi"));
    EXPECT_EQ(s.password, QStringLiteral("salainen"));
    EXPECT_EQ(s.testOption, QStringLiteral("1"));
    EXPECT_EQ(s.companyId, QStringLiteral("77"));
    // An older plain password is still read.
    kx::test::writeFileBytes(path, "Käyttäjätunnus=m@x.fi\r\nSalasana=vanha\r\n");
    EXPECT_EQ(readTransferSettings(path).password, QStringLiteral("vanha"));
}

TEST_F(TransferSettingsTest, OneUserAndTheOldPlace) {
    kx::test::writeFileBytes(work + QStringLiteral("kx_konversio_liisa.fld"), "CompanyId=12\r\n");
    kx::test::writeFileBytes(work + QStringLiteral("kx_konversio_pekka.fld"), "CompanyId=\r\n");
    moveOldPlaceFiles(work);
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("kx_konversio_liisa.fld"))));
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("kx_konversio_pekka.fld"))));
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("kx_konversio_liisa.fld")));
    EXPECT_TRUE(anotherUserStarted(work, QStringLiteral("matti")));
    EXPECT_FALSE(anotherUserStarted(work, QStringLiteral("liisa")));
    // A root file of the same name is kept; the old one only goes.
    kx::test::writeFileBytes(work + QStringLiteral("kx_konversio_liisa.fld"), "CompanyId=99\r\n");
    moveOldPlaceFiles(work);
    EXPECT_EQ(kx::test::readFileBytes(root.file(QStringLiteral("kx_konversio_liisa.fld"))),
              QByteArray("CompanyId=12\r\n"));
    // The own file, once there, is all that counts.
    kx::test::writeFileBytes(root.file(QStringLiteral("kx_konversio_matti.fld")),
                             "Käyttäjätunnus=m@x.fi\r\n");
    EXPECT_FALSE(anotherUserStarted(work, QStringLiteral("matti")));
}

TEST(TransferBase64, BlankPaddingAndProgressSteps) {
    struct Case {
        QByteArray content;
        QString encoded;  // empty: only the steps are compared
        int steps;
    };
    const std::vector<Case> cases = {
        {"abc", QStringLiteral("YWJj"), 0},       {"abcd", QStringLiteral("YWJjZCAg"), 0},
        {"a", QStringLiteral("YSAg"), 0},         {"", QString(), 0},
        {QByteArray(9999, 'x'), QString(), 0},    {QByteArray(10000, 'x'), QString(), 1},
        {QByteArray(40000, 'x'), QString(), 2},
    };
    for (const Case& c : cases) {
        int steps = 0;
        const QString out = Base64encode(c.content, [&] { ++steps; });
        if (!c.encoded.isEmpty() || c.content.isEmpty()) {
            EXPECT_EQ(out, c.encoded);
        }
        EXPECT_FALSE(out.contains(u'='));
        EXPECT_EQ(steps, c.steps) << c.content.size();
        QByteArray padded = c.content;
        while (padded.size() % 3) padded.append(' ');
        EXPECT_EQ(QByteArray::fromBase64(out.toLatin1()), padded);
    }
    EXPECT_EQ(urlSafe(QStringLiteral("a+b/c")), QStringLiteral("a-b_c"));
}

TEST(TransferCompanies, KeysMatchFirstWinsAndNamesReadWhole) {
    const ServiceAnswer a = parseAnswer(QStringLiteral(
        "{\"code\":200,\"message\":\"ok\",\"companies\":[{\"company_id\":\"5\",\"company_name\":"
        "\"sammal oy\"},{\"company_id\":\"6\",\"company_name\":\"Sammal-Oy\"},"
        "{\"company_id\":\"7\",\"company_name\":\"Ab [x] {y}\"},{\"company_id\":\"8\","
        "\"company_name\":null}]}"));
    std::vector<WebCompany> list = companyList(a);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].name, QStringLiteral("Ab [x] {y}"));
    EXPECT_EQ(list[3].name, QString());
    Grid grid(3);
    grid[0][5] = QStringLiteral("Sammal Oy");
    grid[1][5] = QStringLiteral("SAMMAL-OY");
    grid[2][5] = QStringLiteral("Muu Oy");
    grid[2][8] = QStringLiteral("vanha");
    matchCompanies(grid, list);
    EXPECT_EQ(grid[0][8], QStringLiteral("5 - sammal oy"));
    EXPECT_EQ(grid[1][8], QStringLiteral("5 - sammal oy"));
    EXPECT_EQ(grid[1][9], QStringLiteral("1"));
    EXPECT_EQ(grid[2][8], QString());
    EXPECT_EQ(grid[2][9], QString());
    EXPECT_EQ(list[0].name, QString());  // sorted by name
    EXPECT_EQ(companyKey(QStringLiteral("A & B (Oy)")), QStringLiteral("aboy"));
}

TEST(TransferPages, EveryKindHasAPageForEveryOption) {
    const struct {
        const char* kind;
        int option;
        const char* path;
    } cases[] = {
        {"PALKA", 0, "/app-palkat-dev/index.php?page=KXConversion"},
        {"PALKA", 1, "/app-palkat-dev/index.php?page=KXConversion"},
        {"KIRJA", 0, "/app-kp/index.php?page=KXConversion"},
        {"KIRJA", 1, "/app-kp-release/index.php?page=KXConversion"},
        {"LASKU", 0, "/app-kp/index.php?page=KXConversion"},
        {"LASKU", 1, "/app-kp-release/index.php?page=KXConversion"},
        {"SOPIM", 1, "/app-kp-release/index.php?page=KXConversion"},
        {"SOPIM", 2, "/app/index.php?page=KXConversion"},
        {"KIRJA", 2, "/app/index.php?page=KXConversion"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(conversionPagePath(QString::fromLatin1(c.kind), c.option),
                  QString::fromLatin1(c.path))
            << c.kind << c.option;
}

TEST(TransferStatus, TextsByCode) {
    const struct {
        const char* answer;
        const char* text;
    } cases[] = {
        {"{\"code\":200,\"message\":\"x\"}", "Siirto valmis"},
        {"{\"code\":202,\"message\":\"Käsittelyssä\"}", "Käsittelyssä"},
        {"{\"code\":400,\"message\":\"Virhe\"}", "400 Virhe"},
        {"{\"code\":404,\"message\":\"Ei\"}", "404 Ei"},
        {"{\"code\":0,\"message\":\"Nolla\"}", "0 Nolla"},
        {"{\"code\":500,\"message\":\"Kaatui\"}", "500 Kaatui"},
        {"{\"code\":201,\"message\":\"x\"}", "Muu virhe"},
        {"{\"message\":\"x\"}", "Muu virhe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusText(parseAnswer(QString::fromUtf8(c.answer))), QString::fromUtf8(c.text))
            << c.answer;
    EXPECT_FALSE(parseAnswer(QStringLiteral("<html>")).object);
    EXPECT_EQ(serviceDatabaseName(QStringLiteral("KP0012019.mdb"), QStringLiteral("/x/Kirjanpito2/")),
              QStringLiteral("KP0012019_2.MDB"));
    EXPECT_EQ(serviceDatabaseName(QStringLiteral("KP0012019.mdb"), QStringLiteral("/x/Kirjanpito/")),
              QStringLiteral("KP0012019.mdb"));
}

}  // namespace
