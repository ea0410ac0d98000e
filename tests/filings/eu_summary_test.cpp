// The EU sales summary of a month from an invoices fixture made from SQL
// text: the rows and the texts sent and saved, the member-state list, the
// numbered file names, the checks that stop a build, and the reading of the
// relay's list of sent summaries.

#include "filings/vat/eu_summary.h"
#include "core/context.h"
#include "filings/vat_company.h"
#include "platform/db/database_file.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;
namespace db = kx::platform::db;

// Buyer 1 (DE) buys goods and services, the services partly typed in lower
// case; buyer 2 (XI, Northern Ireland) goods and triangular trade credited
// below zero; the Norwegian and the British buyer are no member states'; the
// Swedish buyer's invoice and credit note net to zero; a Finnish buyer is
// domestic, also when the invoice is typed as an EU sale.
const QStringList kInvoices = {
    u"DELETE FROM Yhtio"_s,
    u"INSERT INTO Yhtio (Nimi, YTunnus) VALUES ('Myynti Oy', 'FI76543210')"_s,
    u"INSERT INTO Asiakk (Asiakasnum, Nimi, YTunnus) VALUES (1, 'Käufer GmbH', 'DE123456789'), "
    "(2, 'Belfast Ltd', 'XI123456789'), (3, 'Oslo AS', 'NO987654321'), "
    "(4, 'London Ltd', 'GB123456789'), (5, 'Malmö AB', 'SE556677889901'), "
    "(6, 'Koti Oy', 'FI12345678')"_s,
    u"INSERT INTO Laskut (Laskunro, As_nro, Paivays, Laskutyyppi, ALV_netto) VALUES "
    "(1, 1, #05/03/2026#, 'EU-TAVARA', 1000.00), (2, 1, #05/04/2026#, 'eu-palvelu', 250.50), "
    "(3, 1, #05/31/2026#, 'EU-PALVELU', 100.00), (4, 2, #05/10/2026#, 'EU-TAVARA', 400.00), "
    "(5, 2, #05/11/2026#, 'EU-KOLMIKANTA', -80.00), (6, 3, #05/12/2026#, 'EU-TAVARA', 999.00), "
    "(7, 4, #05/13/2026#, 'EU-TAVARA', 999.00), (8, 5, #05/14/2026#, 'EU-TAVARA', 300.00), "
    "(9, 5, #05/15/2026#, 'EU-TAVARA', -300.00), (10, 1, #04/30/2026#, 'EU-TAVARA', 5555.00), "
    "(11, 1, #05/16/2026#, 'KOTIMAA', 777.00), (12, 6, #05/17/2026#, 'EU-TAVARA', 999.00)"_s,
};

const QString kSent =
    u"000:VSRALVYV\n198:14122026090507\n048:KALVENTO LASKUT4700\n014:2222222-2_LA\n049:14090507\n"
    "010:7654321-0\n052:5\n053:2026\n001:2\n"
    "102:DE\n103:123456789\n210:1000,00\n211:350,50\n212:0,00\n009:1\n"
    "102:XI\n103:123456789\n210:400,00\n211:0,00\n212:-80,00\n009:2\n999:1"_s;

class EuSummaryBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::TyoKansio = folder.path();
        database = companyFromTemplate(u"LASKU"_s, folder.file(u"Laskut001.mdb"_s), kInvoices);
    }
    void TearDown() override {
        database = db::Database();
        core::TyoKansio.clear();
    }
    EuSummaryRequest request(const QString& fileName = u"alv.txt"_s) const {
        EuSummaryRequest r;
        r.month = u"5"_s;
        r.year = u"2026"_s;
        r.fileName = fileName;
        r.clock = QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7));
        r.producerId = u"2222222-2"_s;
        r.memberStates = memberStates();
        return r;
    }

    TempFolder folder;
    db::Database database;
};

TEST_F(EuSummaryBuild, TheMonthsInvoicesGiveTheRecordOfTwoBuyers) {
    const EuSummary s = MuodostaYhteenvetoilmoitus(database, request());
    EXPECT_TRUE(s.refusal.isEmpty()) << s.refusal.toStdString();
    EXPECT_TRUE(s.complete);
    ASSERT_EQ(s.rows.size(), 22);
    EXPECT_EQ(s.rows[10],
              (RecordRow{u"103"_s, u"Ostajan alv-tunniste ilman maatunnusta"_s, u"123456789"_s}));
    EXPECT_EQ(HaeDataALVYVI(s.rows), kSent);
    EXPECT_TRUE(isWholeRecord(HaeDataALVYVI(s.rows), u"VSRALVYV"_s));
    const QString path = folder.file(u"alv.txt"_s);
    writeRecordFile(path, euSummaryFileText(s.rows));
    QByteArray expected = QString(kSent).replace(u"\n"_s, u"\r\n"_s).toLatin1() + "\r\n";
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(EuSummaryBuild, TheMemberStatesAreTheShippedList) {
    const QSet<QString> states = memberStates();
    EXPECT_EQ(states.size(), 27);
    EXPECT_FALSE(states.contains(u"FI"_s));
    EXPECT_TRUE(states.contains(u"XI"_s));
    EXPECT_TRUE(states.contains(u"EL"_s));
    EXPECT_FALSE(states.contains(u"GB"_s));
    EXPECT_FALSE(states.contains(u"NO"_s));
}

TEST_F(EuSummaryBuild, AFileNameWithoutExtensionIsNumberedForTheDay) {
    EuSummary s = MuodostaYhteenvetoilmoitus(database, request(u"ALV"_s));
    EXPECT_EQ(s.fileName, u"ALV261214.1"_s);
    writeFileBytes(folder.file(u"ALV261214.1"_s), "x");
    s = MuodostaYhteenvetoilmoitus(database, request(u"ALV"_s));
    EXPECT_EQ(s.fileName, u"ALV261214.2"_s);
    for (int n = 2; n <= 9; ++n)
        writeFileBytes(folder.file(u"ALV261214."_s + QString::number(n)), "x");
    s = MuodostaYhteenvetoilmoitus(database, request(u"ALV"_s));
    EXPECT_FALSE(s.complete);
    EXPECT_TRUE(s.refusal.startsWith(u"Tiedoston luontivirhe.  Tarkista tiedostonimet.\n"_s));
    EXPECT_EQ(s.rows, euSummaryTemplate());
    // The build leaves an existing output file alone: the save asks.
    writeFileBytes(folder.file(u"alv.txt"_s), "entinen");
    s = MuodostaYhteenvetoilmoitus(database, request(folder.file(u"alv.txt"_s)));
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(readFileBytes(folder.file(u"alv.txt"_s)), "entinen");
}

TEST_F(EuSummaryBuild, ChecksStopTheBuildWithTheirMessages) {
    EuSummaryRequest noName = request(QString());
    EuSummaryRequest oldYear = request();
    oldYear.year = u"2010"_s;
    EuSummaryRequest june = request();
    june.month = u"6"_s;
    EuSummaryRequest month13 = request();
    month13.month = u"13"_s;
    const QString noData =
        u"Tietoja ei löydy. Tarkista, että eu-myyntilaskuissa on laskutyyppinä EU-TAVARA, "
        "EU-KOLMIKANTA tai EU-PALVELU ja että asiakkalla on merkittynä alv-tunnuksen eteen "
        "kaksikirjaiminen maatunnus.\n\nKeskeytys!"_s;
    const struct Case {
        const char* name;
        EuSummaryRequest request;
        QString refusal;
        int rows;
    } cases[] = {
        {"no file name", noName, u"Tiedostonimi ja vuosi on merkittävä ensin.\n\nKeskeytys"_s, 16},
        {"year 2010", oldYear, u"Tarkista maksuvuosi."_s, 16},
        {"a month without EU invoices", june, noData, 0},
        {"month 13", month13, noData, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EuSummary s = MuodostaYhteenvetoilmoitus(database, c.request);
        EXPECT_EQ(s.refusal, c.refusal);
        EXPECT_FALSE(s.complete);
        EXPECT_EQ(s.rows.size(), c.rows);
        EXPECT_TRUE(HaeDataALVYVI(s.rows).isEmpty());
    }
    // Field 014 carried "_LA" alone when no producer ID was set; then the
    // summary was refused altogether, so it could not be shown or saved.
    // Now it is whole without the ID and 014 stays out: only the filing
    // sent to the tax administration needs it.
    EuSummaryRequest noProducer = request();
    noProducer.producerId.clear();
    const EuSummary unnamed = MuodostaYhteenvetoilmoitus(database, noProducer);
    EXPECT_TRUE(unnamed.refusal.isEmpty()) << unnamed.refusal.toStdString();
    EXPECT_TRUE(unnamed.complete);
    const QString unnamedText = HaeDataALVYVI(unnamed.rows);
    EXPECT_TRUE(unnamedText.startsWith(u"000:VSRALVYV\n"_s)) << unnamedText.toStdString();
    EXPECT_FALSE(unnamedText.contains(u"014:"_s)) << unnamedText.toStdString();
    EXPECT_TRUE(unnamedText.endsWith(u"999:1"_s)) << unnamedText.toStdString();
    database.execute(u"UPDATE Yhtio SET YTunnus = Null"_s);
    const EuSummary s = MuodostaYhteenvetoilmoitus(database, request());
    EXPECT_EQ(s.refusal,
              u"Laskuttajan y-tunnus puuttuu. Tallenna tunnus yhtiötietoihin.\n\nKeskeytys"_s);
}

// The invoicing demo's sale of goods to its German buyer in June 2025 gives
// the month's summary of one buyer; May has no EU sale.
TEST(EuSummaryDemo, TheInvoicingDemoSummaryOfJune2025HasItsGermanBuyer) {
    TempFolder folder;
    core::TyoKansio = folder.path();
    db::Database demo = db::Database::open(dataPath(u"demo/LASKU_demo"_s + db::databaseExtension()),
                                           {.readOnly = true});
    EuSummaryRequest r;
    r.month = u"6"_s;
    r.year = u"2025"_s;
    r.fileName = u"alv.txt"_s;
    r.clock = QDateTime(QDate(2025, 7, 5), QTime(10, 0, 0));
    r.producerId = u"2222222-2"_s;
    r.memberStates = memberStates();
    const EuSummary s = MuodostaYhteenvetoilmoitus(demo, r);
    EXPECT_TRUE(s.refusal.isEmpty()) << s.refusal.toStdString();
    EXPECT_TRUE(s.complete);
    EXPECT_EQ(HaeDataALVYVI(s.rows),
              u"000:VSRALVYV\n198:05072025100000\n048:KALVENTO LASKUT4700\n014:2222222-2_LA\n"
              "049:05100000\n010:0737546-2\n052:6\n053:2025\n001:1\n"
              "102:DE\n103:812345673\n210:645,00\n211:0,00\n212:0,00\n009:1\n999:1"_s);
    r.month = u"5"_s;
    EXPECT_FALSE(MuodostaYhteenvetoilmoitus(demo, r).complete);
    core::TyoKansio.clear();
}

TEST(EuSummaryList, BothBracketFormsOfTheListFillTheRows) {
    const QString contents = uR"(000:VSRALVYV\n103:AB{1}\n999:1)"_s;
    const QString flat =
        u"[{\"company_id\":\"7654321-0\",\"report_name\":\"VSRALVYV\",\"period\":\"2026-05\","
        "\"period_length\":\"1\",\"send_timestamp\":\"2026-06-10 12:00:00\",\"contents\":\""_s +
        contents +
        u"\",\"tamoresult\":\"Siirretty k\\u00e4sittelyyn. "
        u"{\\\"AcceptedTimestamp\\\":\\\"2026-06-10T12:00:01\\\"}\"},"
        "{\"company_id\":\"7654321-0\",\"period\":\"2025-12\",\"contents\":\"\",\"tamoresult\":"
        "\"\"},"
        "{\"company_id\":\"7654321-0\",\"period\":\"2026-04\",\"contents\":\"000:VSRALVYV\","
        "\"tamoresult\":\"Hylätty\"}]"_s;
    const QString nested =
        u"[[{\"company_id\":\"7654321-0\",\"report_name\":\"VSRALVYV\",\"period\":\"2026-05\","
        "\"period_length\":\"1\",\"send_timestamp\":\"2026-06-10 12:00:00\",\"contents\":\""_s +
        contents + u"\",\"tamoresult\":{\"AcceptedTimestamp\":\"2026-06-10T12:00:01\"}}]]"_s;
    const SentSummary may{u"7654321-0"_s,
                          u"VSRALVYV"_s,
                          u"2026-05"_s,
                          u"1"_s,
                          u"2026-06-10 12:00:00"_s,
                          u"000:VSRALVYV\n103:AB{1}\n999:1"_s,
                          u"Siirretty käsittelyyn: 2026-06-10T12:00:01"_s};
    const QList<SentSummary> fromFlat = vieTaulukkoon(flat, u"2026"_s);
    ASSERT_EQ(fromFlat.size(), 2);
    EXPECT_EQ(fromFlat[0], may);
    EXPECT_EQ(fromFlat[1].period, u"2026-04"_s);
    EXPECT_EQ(fromFlat[1].state, u"Hylätty"_s);
    EXPECT_EQ(vieTaulukkoon(nested, u"2026"_s), QList<SentSummary>{may});
    EXPECT_TRUE(vieTaulukkoon(flat, u"2024"_s).isEmpty());
    EXPECT_TRUE(vieTaulukkoon(QString(), u"2026"_s).isEmpty());
    EXPECT_TRUE(vieTaulukkoon(u"<html>virhe</html>"_s, u"2026"_s).isEmpty());
}

TEST(EuSummaryList, ASentRecordIsShownLineByLine) {
    const RecordRows rows =
        sentRecordRows(u"000:VSRALVYV\r\n198:14122026090507\n103:12:34\nrikki\n999:1"_s);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], (RecordRow{u"000"_s, u"Tietuetunnus"_s, u"VSRALVYV"_s}));
    EXPECT_EQ(rows[1].description, u"Aikaleima"_s);
    // A value with a colon of its own keeps it.
    EXPECT_EQ(rows[2],
              (RecordRow{u"103"_s, u"Ostajan alv-tunniste ilman maatunnusta"_s, u"12:34"_s}));
    EXPECT_EQ(rows[3], RecordRow{});
    EXPECT_EQ(rows[4].code, u"999"_s);
    EXPECT_EQ(haeAlvKoodinSelite(u"048"_s), u"Ohjelmisto"_s);
    EXPECT_EQ(haeAlvKoodinSelite(u"777"_s), QString());
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// Record files are the program's own text files: Windows-1252 with CR LF,
// found in the working folder, a stored Windows path read with "/".
TEST(RecordFiles, TheyAreWindows1252WithCrLfInTheWorkingFolder) {
    TempFolder folder;
    core::TyoKansio = folder.path();
    EXPECT_EQ(recordFilePath(QString(), u"Kausiveroilmoitus.txt"_s),
              folder.file(u"Kausiveroilmoitus.txt"_s));
    EXPECT_EQ(recordFilePath(u"alv\\toukokuu.txt"_s, u"x.txt"_s), u"alv/toukokuu.txt"_s);
    EXPECT_EQ(recordFilePath(u"oma.txt"_s, u"x.txt"_s), folder.file(u"oma.txt"_s));
    writeRecordFile(folder.file(u"k.txt"_s), u"000:VSRALVYV\n010:Ä\n999:1"_s);
    EXPECT_EQ(readFileBytes(folder.file(u"k.txt"_s)), "000:VSRALVYV\r\n010:\xC4\r\n999:1\r\n");
    writeRecordFile(folder.file(u"tyhja.txt"_s), QString());
    EXPECT_EQ(readFileBytes(folder.file(u"tyhja.txt"_s)), QByteArray());
    core::TyoKansio.clear();
}

}  // namespace
}  // namespace kx::test
