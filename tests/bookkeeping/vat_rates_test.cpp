// The VAT reports' signed percentages on the journal rows: the worked
// example, codes that zero a row without making a VAT voucher, excluded and
// Null codes, dates on and outside the period, Null chart rates, the
// English codes and two runs alike.

#include "bookkeeping/precompute/vat_rates.h"
#include "companies_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {

class VatRates : public kx::test::CompanyFolder {
  public:
    void SetUp() override {
        CompanyFolder::SetUp();
        db = company(u"KP012024.MDB"_s, u"Demo Oy"_s, 2024, true);
        run(u"INSERT INTO Tilit (Tilinumero, [Tase/tulos], AlvPros) VALUES ('A', '2', 24);\n"
            "INSERT INTO Tilit (Tilinumero, [Tase/tulos], AlvPros) VALUES ('B', '2', 0);\n"
            "INSERT INTO Tilit (Tilinumero, [Tase/tulos], AlvPros) VALUES ('C', '2', 10);\n"
            "INSERT INTO Tilit (Tilinumero, [Tase/tulos]) VALUES ('N', '2')"_s);
    }
    // One row: voucher, account, code (nullptr = Null), date; percentage 99.
    void row(int voucher, const char* account, const char* code, const QDate& date) {
        db.execute(
            u"INSERT INTO Päiväkirja (Tosite, Tili, Tyvikoodi, Päiväys, Veroprosentti) "
            "VALUES (?, ?, ?, ?, 99)"_s,
            {voucher, QString::fromUtf8(account),
             code ? kx::platform::Value(QString::fromUtf8(code)) : kx::platform::Value(), date});
    }
    QStringList rates() {
        return rows(u"SELECT Tosite, Tili, Veroprosentti FROM Päiväkirja ORDER BY [Vienti nro]"_s);
    }
};

const QDate kStart(2024, 3, 1);
const QDate kEnd(2024, 3, 31);

TEST_F(VatRates, SignedPercentagesByVoucher) {
    const QDate in(2024, 3, 15);
    // The worked example: 301 makes voucher 1 a VAT voucher, 331 does not
    // make voucher 2 one.
    row(1, "A", "", in);
    row(1, "B", "301", in);
    row(1, "C", "331", in);
    row(2, "A", "", kStart);
    row(2, "C", "331", kEnd);
    row(3, "A", "", in);  // 333 zeroes its row inside a VAT voucher
    row(3, "C", "333", in);
    row(3, "B", "201", in);
    row(4, "A", "291", in);    // excluded code
    row(4, "A", nullptr, in);  // a Null code reads as the empty one
    row(4, "N", "", in);       // Null chart rate reads 0
    row(4, "Z", "", in);       // not in the chart
    row(5, "A", "", in);       // a VAT row outside the period makes no VAT voucher
    row(5, "B", "301", QDate(2024, 4, 1));
    row(6, "A", "", QDate(2024, 2, 29));  // outside
    const QStringList expected{u"1|A|-24"_s, u"1|B|0"_s,  u"1|C|0"_s,  u"2|A|24"_s, u"2|C|10"_s,
                               u"3|A|-24"_s, u"3|C|0"_s,  u"3|B|0"_s,  u"4|A|99"_s, u"4|A|24"_s,
                               u"4|N|0"_s,   u"4|Z|99"_s, u"5|A|24"_s, u"5|B|99"_s, u"6|A|99"_s};
    EXPECT_EQ(bk::AlvTiedotTositteille(db, false, kStart, kEnd), 11);
    EXPECT_EQ(rates(), expected);
    EXPECT_EQ(bk::AlvTiedotTositteille(db, false, kStart, kEnd), 11);
    EXPECT_EQ(rates(), expected);
}

// A voucher without a VAT row that only moves an amount between taxed
// accounts (a correction of the account) was read as VAT-inclusive on both,
// so the report by account moved VAT from one account to the other that no
// VAT row gave either. Such a voucher holds no VAT; one whose taxed rows
// are paid from or into an account without a rate stays VAT-inclusive.
TEST_F(VatRates, AVoucherMovingAnAmountBetweenTaxedAccountsHoldsNoVat) {
    const QDate in(2024, 3, 15);
    const struct Row {
        int voucher;
        const char* account;
        int euros;
    } typed[] = {
        {7, "A", 200},  {7, "C", -200},                  // moved between two taxed accounts
        {8, "A", 200},  {8, "A", -150},  {8, "C", -50},  // and spread on three rows
        {9, "A", 251},  {9, "B", -251},                  // a gross purchase paid from B
        {10, "A", 200}, {10, "C", -100},                 // moving part: still gross
    };
    for (const Row& r : typed)
        db.execute(
            u"INSERT INTO Päiväkirja (Tosite, Tili, Tyvikoodi, Päiväys, [Vienti mk]) "
            "VALUES (?, ?, '', ?, ?)"_s,
            {r.voucher, QString::fromUtf8(r.account), in, kx::platform::Money::fromUnits(r.euros)});
    EXPECT_EQ(bk::AlvTiedotTositteille(db, false, kStart, kEnd), 9);
    // An empty rate ("~") that would be written 0 stays empty: it reads 0
    // already, and a run leaves a row it changes nothing on as stored (an
    // empty rate used to be stored as 0.0).
    EXPECT_EQ(rates(), (QStringList{u"7|A|~"_s, u"7|C|~"_s, u"8|A|~"_s, u"8|A|~"_s, u"8|C|~"_s,
                                    u"9|A|24"_s, u"9|B|~"_s, u"10|A|24"_s, u"10|C|10"_s}));
}

TEST_F(VatRates, EnglishCodes) {
    TearDown();
    kx::test::ChartCompany::SetUp();
    make(u"BOOKK"_s, u"DEMO2024.MDB"_s);
    run(u"INSERT INTO accounts (account, balance_or_pl, vatrate) VALUES ('A', '2', 24);\n"
        "INSERT INTO journal (receipt, account, vatcode, transactiondate, vatrate) VALUES "
        "(1, 'A', '', #03/05/2024#, 5);\n"
        "INSERT INTO journal (receipt, account, vatcode, transactiondate, vatrate) VALUES "
        "(1, 'A', 'VO1', #03/05/2024#, 5);\n"
        "INSERT INTO journal (receipt, account, vatcode, transactiondate, vatrate) VALUES "
        "(2, 'A', 'V91', #03/05/2024#, 5);\n"
        "INSERT INTO journal (receipt, account, vatcode, transactiondate, vatrate) VALUES "
        "(3, 'A', '301', #03/05/2024#, 5)"_s);
    EXPECT_EQ(bk::AlvTiedotTositteille(db, true, kStart, kEnd), 3);
    EXPECT_EQ(rows(u"SELECT receipt, vatrate FROM journal ORDER BY id"_s),
              (QStringList{u"1|-24"_s, u"1|0"_s, u"2|5"_s, u"3|24"_s}));
}

}  // namespace
