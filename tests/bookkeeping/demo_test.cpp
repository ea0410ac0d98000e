// The bookkeeping demo company holds a sound chart: every account under a
// main group and a heading, balance-sheet and profit-and-loss accounts by
// their main groups, opening balances that balance, one result account of
// each kind, the VAT codes the voucher window looks for, cost centres and
// projects; its journal's vouchers balance inside the period and the chart
// carries the totals they give; and it loads into the chart grid and saves
// back unchanged.

#include "bookkeeping/chart/chart_rows.h"
#include "bookkeeping/chart/chart_save.h"
#include "bookkeeping/companies/report_values.h"
#include "bookkeeping/journal/journal.h"
#include "chart_fixture.h"

#include <map>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {
// The chart carries, account by account, the totals its journal gives.
void expectTotalsOfTheJournal(kx::platform::db::Database& db, const bk::JournalNames& n,
                              const QString& tulosTili) {
    const QMap<QString, bk::AccountTotals> stored = bk::storedTotals(db, n);
    const QMap<QString, bk::AccountTotals> computed = bk::recomputeTotals(db, n, tulosTili);
    ASSERT_EQ(stored.keys(), computed.keys());
    for (auto it = computed.cbegin(); it != computed.cend(); ++it)
        EXPECT_TRUE(stored.value(it.key()) == it.value()) << it.key().toStdString();
}

class KirjaDemo : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        make(u"KIRJA"_s, u"DEMO2026.mdb"_s, true, u"KIRJA_demo"_s);
    }
    QString one(const QString& sql) { return rows(sql).value(0); }
};
}  // namespace

TEST_F(KirjaDemo, TheChartHoldsTogether) {
    EXPECT_GE(one(u"SELECT COUNT(*) FROM Tilit"_s).toInt(), 35);
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Tilit WHERE Pääryhmä NOT IN (SELECT Pääryhmä FROM "
                  "Pääryhmät) OR Tiliryhmä6 <> '0'"_s),
              u"0"_s);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(one(u"SELECT COUNT(*) FROM Tilit WHERE Tiliryhmä%1 <> '' AND Tiliryhmä%1 NOT IN "
                      "(SELECT Tiliryhmä FROM Tiliryhmä%1)"_s.arg(k)),
                  u"0"_s)
            << k;
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Tilit WHERE ([Tase/tulos] = '5') <> (Pääryhmä = '3')"_s),
              u"0"_s);
    EXPECT_EQ(one(u"SELECT SUM(Avaussaldo) FROM Tilit"_s), u"0"_s);
    for (const char* usage : {"T", "E"})
        EXPECT_EQ(one(u"SELECT COUNT(*) FROM Tilit WHERE Käyttökoodi = '%1'"_s.arg(
                      QString::fromLatin1(usage))),
                  u"1"_s)
            << usage;
    for (const char* code : {"MYYNTI", "OSTOT", "301", "307"})
        EXPECT_GE(one(u"SELECT COUNT(*) FROM Tilit WHERE Tilikoodi = '%1'"_s.arg(
                          QString::fromLatin1(code)))
                      .toInt(),
                  1)
            << code;
    EXPECT_GE(one(u"SELECT COUNT(*) FROM Kustannuspaikat"_s).toInt(), 3);
    EXPECT_GE(one(u"SELECT COUNT(*) FROM Projektit"_s).toInt(), 2);
    EXPECT_EQ(rows(u"SELECT [Tilivuoden alkupv], [Tilivuoden päättpv] FROM Määrittelyt"_s),
              QStringList{u"2026-01-01|2026-12-31"_s});
}

// The demo's year is 2026: its reduced-rate accounts carry 13,5 %, and no
// account the 14 % of the years before.
TEST_F(KirjaDemo, TheReducedRateAccountsCarryTheRateOf2026) {
    EXPECT_EQ(rows(u"SELECT Tilinumero, [Tilin nimi], AlvPros FROM Tilit WHERE Tilikoodi IN "
                   "('MYYNTI2', 'OSTOT2') ORDER BY Tilinumero"_s),
              (QStringList{u"3010|Myynti 13,5 %|13.5"_s, u"4010|Ostot 13,5 %|13.5"_s}));
    EXPECT_EQ(one(u"SELECT COUNT(*) FROM Tilit WHERE AlvPros = 14"_s), u"0"_s);
    EXPECT_EQ(rows(u"SELECT DISTINCT AlvPros FROM Tilit WHERE AlvPros <> 0 ORDER BY AlvPros"_s),
              (QStringList{u"10"_s, u"13.5"_s, u"25.5"_s}));
}

TEST_F(KirjaDemo, TheJournalBalancesAndTheChartCarriesItsTotals) {
    using kx::platform::Money;
    std::map<int, Money> vouchers;
    std::map<int, int> rowsOf;
    kx::platform::db::Recordset rs =
        db.openRecordset(u"SELECT Tosite, [Vienti mk], Päiväys, Tili FROM Päiväkirja"_s,
                         kx::platform::db::RecordsetType::Snapshot);
    const QStringList accounts = rows(u"SELECT Tilinumero FROM Tilit"_s);
    for (; !rs.eof(); rs.moveNext()) {
        const int voucher = static_cast<int>(rs.value(0).toInt());
        vouchers[voucher] += rs.money(1);
        ++rowsOf[voucher];
        const QDate date = rs.value(2).toDate();
        EXPECT_TRUE(date >= QDate(2026, 1, 1) && date <= QDate(2026, 12, 31)) << voucher;
        EXPECT_TRUE(accounts.contains(rs.text(3))) << voucher;
    }
    EXPECT_GE(vouchers.size(), 8u);
    for (const auto& [voucher, sum] : vouchers) {
        EXPECT_GE(voucher, 1);
        EXPECT_TRUE(sum.isZero()) << voucher;
        EXPECT_GE(rowsOf[voucher], 2) << voucher;
    }

    const bk::JournalNames& n = bk::journalNames(false);
    const QString tulosTili = bk::TulosTili(db, n);
    ASSERT_EQ(tulosTili, u"2370"_s);
    const QMap<QString, bk::AccountTotals> stored = bk::storedTotals(db, n);
    ASSERT_NO_FATAL_FAILURE(expectTotalsOfTheJournal(db, n, tulosTili));
    // The period shows a profit: the result account's balance is the credit
    // sum of the profit-and-loss accounts' balances.
    Money result;
    for (const QString& account : rows(u"SELECT Tilinumero FROM Tilit WHERE [Tase/tulos] = '5'"_s))
        result += stored.value(account).balance;
    EXPECT_TRUE(result.isNegative());
    EXPECT_TRUE(stored.value(tulosTili).balance == result);
    EXPECT_EQ(bk::LaskeSaldotUudelleen(db, n, tulosTili), 0);
}

// The account reports name their result line after the highest top-level
// group; the demo has none, so the line reads "Tilikauden tulos" and not the
// name of a group of liabilities.
TEST_F(KirjaDemo, TheResultLineIsNotNamedAfterAGroupOfAccounts) {
    EXPECT_EQ(bk::YlinTiliryhmaNimi(db, false), QString());
}

TEST_F(KirjaDemo, LoadedAndSavedUnchangedItStaysAsItWas) {
    const QString sql =
        u"SELECT Tilinumero, [Tase/tulos], Avaussaldo, Saldo, Pääryhmä, "
        "Tiliryhmä1, Tiliryhmä2, Tiliryhmä3, Tiliryhmä4, Tiliryhmä5, Tiliryhmä6, "
        "Käyttökoodi, Tilikoodi, AlvPros, Suljettu FROM Tilit ORDER BY Tilinumero"_s;
    const QStringList before = rows(sql);
    bk::ChartRows chart = bk::loadChart(db, false);
    EXPECT_EQ(chart.front()[2], u"DEMO OY:N TILIKARTTA"_s);
    ASSERT_TRUE(bk::TilitOk(chart, false).ok);
    prompts.answer(kx::platform::ui::answer::Ok);
    ASSERT_EQ(bk::TallennaTilit(db, chart, false, true), bk::ChartSave::Committed);
    EXPECT_EQ(rows(sql), before);
}

namespace {
// The English edition's demo company, as the run command copies it into a
// BOOKK working folder.
class BookkDemo : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        const QString target = folder.file(u"BK012026.MDB"_s);
        ASSERT_TRUE(QFile::copy(kx::test::dataPath(u"demo/bookkeeping/BK012026.MDB"_s), target));
        QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kx::core::TietokantaPolku = target;
        kx::core::OhjelmaKoodi = u"BOOKK"_s;
        kx::core::KieliKoodi = u"UK"_s;
        path = target;
        db = kx::platform::db::Database::open(target);
    }
};
}  // namespace

TEST_F(BookkDemo, ItsVouchersBalanceInItsYearAndTheChartCarriesTheirTotals) {
    using kx::platform::Money;
    EXPECT_EQ(rows(u"SELECT CompanyName, Format(PeriodDate1, 'yyyy-mm-dd'), "
                   "Format(PeriodDate2, 'yyyy-mm-dd') FROM Company"_s),
              QStringList{u"Demo Ltd|2026-01-01|2026-12-31"_s});
    std::map<int, Money> vouchers;
    kx::platform::db::Recordset rs =
        db.openRecordset(u"SELECT receipt, debit_credit, transactiondate, account FROM journal"_s,
                         kx::platform::db::RecordsetType::Snapshot);
    const QStringList accounts = rows(u"SELECT Account FROM Accounts"_s);
    for (; !rs.eof(); rs.moveNext()) {
        const int voucher = static_cast<int>(rs.value(0).toInt());
        vouchers[voucher] += rs.money(1);
        EXPECT_EQ(rs.value(2).toDate().year(), 2026) << voucher;
        EXPECT_TRUE(accounts.contains(rs.text(3))) << voucher;
    }
    EXPECT_EQ(vouchers.size(), 8u);
    for (const auto& [voucher, sum] : vouchers) EXPECT_TRUE(sum.isZero()) << voucher;

    const bk::JournalNames& n = bk::journalNames(true);
    const QString tulosTili = bk::TulosTili(db, n);
    ASSERT_EQ(tulosTili, u"2370"_s);
    ASSERT_NO_FATAL_FAILURE(expectTotalsOfTheJournal(db, n, tulosTili));
    EXPECT_EQ(bk::LaskeSaldotUudelleen(db, n, tulosTili), 0);
}
