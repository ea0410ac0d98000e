// The tax-card table: the employee list, the direct-transfer records placed
// into it, the request records and the record filter.

#include "taxcard_inputs_fixture.h"

#include "payroll/inputs/direct_transfer.h"

using namespace Qt::StringLiterals;
namespace in = kx::payroll::inputs;
namespace col = kx::payroll::inputs::taxcol;

namespace {

class TaxCardTable : public kx::test::TaxCardCompany {};

}  // namespace

TEST_F(TaxCardTable, ListsCurrentEmployeesWithTheirStoredValues) {
    employee(1, kx::test::kHetuA, u"Perusprosentti, Lisaprosentti, Tuloraja, VerolaskAlkPv"_s,
             u"17.5, 40, 30000, #2025-02-01#"_s);
    employee(2, u"131052-308X"_s);  // wrong check character
    employee(3, kx::test::kHetuB, u"TyosuhteenPaatt"_s, u"#2099-12-31#"_s);  // any end date
    employee(4, QString());                                                  // no code
    run("INSERT INTO Palkansaajat (HenkiloId, Nimi, Sotu) VALUES (5, '', '150385-456R')");
    employee(6, kx::test::kHetuC, u"TyosuhteenAlku"_s, u"#2099-01-01#"_s);  // starts later
    const in::TaxCardTable table = in::hae_palkansaajat(db);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0][col::Nimi], u"Tekijä 1"_s);
    EXPECT_EQ(table[0][col::Hetu], kx::test::kHetuA);
    EXPECT_EQ(table[0][col::Perus], u"17,50"_s);
    EXPECT_EQ(table[0][col::Lisa], u"40,00"_s);
    EXPECT_EQ(table[0][col::Tuloraja], u"30000,00"_s);
    EXPECT_EQ(table[0][col::AlkPv], u"01.02.2025"_s);
    EXPECT_EQ(table[1][col::Hetu], u"virhe"_s);
    EXPECT_EQ(table[1][col::Perus], QString());  // empty, not zero
    EXPECT_EQ(table[1][col::AlkPv], QString());
    EXPECT_EQ(table[2][col::Hetu], kx::test::kHetuC);
    for (const in::TaxCardRow& row : table)
        for (int c = col::SiirtoPv; c <= col::UusiAlkPv; ++c) EXPECT_TRUE(row[c].isEmpty());
}

TEST_F(TaxCardTable, RecordsFillFreeRowsByCodeInTableOrder) {
    using kx::test::cardRecord;
    in::TaxCardTable table{tableRow(u"A"_s, kx::test::kHetuA), tableRow(u"B"_s, kx::test::kHetuB),
                           tableRow(u"A2"_s, kx::test::kHetuA), tableRow(u"C"_s, kx::test::kHetuC)};
    const QString records =
        cardRecord(u"2025"_s, kx::test::kHetuA, u"25000,00"_s, u"18,5"_s, u"40,0"_s) + u"\r\n"_s +
        cardRecord(u"2025"_s, kx::test::kHetuB, QString(), QString(), QString()) + u"\n"_s +
        cardRecord(u"2025"_s, kx::test::kHetuA, u"1000"_s, u"10"_s, u"20"_s) + u"\r\n"_s +
        cardRecord(u"2025"_s, kx::test::kHetuA, u"9"_s, u"9"_s, u"9"_s) +
        u"\r\n"_s +  // no row left
        cardRecord(u"2025"_s, kx::test::kHetuB, u"5000"_s, u"12"_s, u"30"_s) + u"\r\n"_s +
        cardRecord(u"2025"_s, u"999999-999X"_s, u"1"_s, u"1"_s, u"1"_s) + u"\r\n"_s +
        cardRecord(u"2024"_s, kx::test::kHetuC, u"7000"_s, u"15"_s, u"35"_s) + u"\r\n"_s;
    const QDate today(2025, 3, 3);
    for (int pass = 0; pass < 2; ++pass) {  // placing twice gives the same table
        in::noudetut_verokortit_taulukkoon(table, records, today);
        EXPECT_EQ(table[0][col::SiirtoPv], u"03.03.2025"_s);
        EXPECT_EQ(table[0][col::UusiPerus], u"18,5"_s);
        EXPECT_EQ(table[0][col::UusiLisa], u"40,0"_s);
        EXPECT_EQ(table[0][col::UusiTuloraja], u"25000,00    "_s);  // as it stands
        EXPECT_EQ(table[0][col::UusiAlkPv], u"01.02.2025"_s);
        EXPECT_EQ(table[2][col::UusiPerus], u"10  "_s);
        // The blank record left B free, the later one filled it.
        EXPECT_EQ(table[1][col::UusiPerus], u"12  "_s);
        // Last year's card keeps its own year, whatever year the window is on.
        EXPECT_EQ(table[3][col::UusiAlkPv], u"01.02.2024"_s);
    }
    const in::FreeRowsByCode free(table);
    EXPECT_EQ(free.etsi_hetu_rivi(kx::test::kHetuA), 0);
}

TEST_F(TaxCardTable, RequestRecordsMatchTheHandWrittenLayout) {
    in::TaxCardTable table{tableRow(u"A"_s, kx::test::kHetuA), tableRow(u"V"_s, u"virhe"_s)};
    in::DirectTransferRequest request{u"2025"_s, kx::test::kYtunnus, u"7654321-2000012345"_s,
                                      kx::test::kTuottaja};
    const QString text = in::muodosta_suorasiirtopyynto(table, request);
    EXPECT_EQ(text.toLatin1(), kx::test::readFileBytes(
                                   kx::test::fixturePath(u"payroll/vk_suorasiirtopyynto.txt"_s)));
    EXPECT_EQ(text.size(), in::kRequestRecordLength + 2);
    EXPECT_EQ(text.mid(23, 13), u"1234567-1    "_s);  // nine characters, four blanks
    EXPECT_TRUE(in::muodosta_suorasiirtopyynto({}, request).isEmpty());
}

TEST_F(TaxCardTable, TheFilterTakesTheFirstUnbrokenBlockOfRecords) {
    const QString a = kx::test::cardRecord(u"2025"_s, kx::test::kHetuA, u"1"_s, u"2"_s, u"3"_s);
    const QString b = kx::test::cardRecord(u"2025"_s, kx::test::kHetuB, u"1"_s, u"2"_s, u"3"_s);
    const QString old = kx::test::cardRecord(u"1999"_s, kx::test::kHetuC, u"1"_s, u"2"_s, u"3"_s);
    const struct {
        QString answer;
        QString records;
    } cases[] = {
        {u"<Status>Ok</Status>\n"_s + old + u"\n"_s + a + u"\n"_s + b + u"\nloppu\n"_s + a,
         a + u"\r\n"_s + b + u"\r\n"_s},
        {a + u"\r\n"_s + b + u"\r\n"_s, a + u"\r\n"_s + b + u"\r\n"_s},
        {old + u"\r\n"_s, QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(in::poimi_verokortit(c.answer), c.records) << c.answer.toStdString();
}

TEST_F(TaxCardTable, TheSearchLooksAtNamesOrCodesAndWrapsRound) {
    in::TaxCardTable table{tableRow(u"Äänekoski Anna"_s, kx::test::kHetuA),
                           tableRow(u"Berg Björn"_s, kx::test::kHetuB),
                           tableRow(u"Aalto Åke"_s, kx::test::kHetuC)};
    const struct {
        const char* text;
        int start;
        int found;
    } cases[] = {
        {"äänek", 1, 1},                  // letter case ignored, also for ä
        {"ÅKE", 1, 3},   {"0101", 1, 2},  // a digit first: the identity codes
        {"a", 2, 3},                      // from the current row on
        {"anna", 3, 1},                   // past the last row, from row 1
        {"zzz", 2, 0},                    // no match: the active cell stays
        {"", 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(in::searchTaxCardRow(table, QString::fromUtf8(c.text), c.start), c.found)
            << c.text;
    EXPECT_EQ(in::searchTaxCardRow({}, u"a"_s, 1), 0);
}
