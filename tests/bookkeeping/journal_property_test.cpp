// Random sequences of voucher edits leave every account's running totals
// equal to their recomputation from the journal: new rows, amount and
// account changes, rows with both a debit and a credit, accounts outside
// the chart, profit-and-loss and balance-sheet accounts, charts with and
// without a result account, removals of the last voucher and, in the
// English edition, recurring transactions opened, balanced or not.

#include "bookkeeping/journal/journal.h"
#include "bookkeeping/journal/recurring.h"
#include "chart_fixture.h"
#include "common/odbc_test_helper.h"
#include "platform/db/jet_mariadb_session.h"
#include "platform/db/schema_script.h"
#include "platform/db_test_support.h"

#include <random>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
using kx::platform::Money;
namespace answer = kx::platform::ui::answer;

namespace {

using kx::test::Backend;

class JournalProperty : public kx::test::ChartCompany,
                        public ::testing::WithParamInterface<Backend> {
  public:
    // The kind's starter on the file engine, or built in a scratch database
    // of the test server; false when the server is not running.
    bool start(const QString& kind) {
        if (GetParam() == Backend::SQLite) {
            open(kind);
            return true;
        }
        if (!kx::test::testServerConnectionText()) return false;
        db = kx::platform::db::Database();
        scratch_.reset();
        scratch_ = std::make_unique<kx::test::ScratchDatabase>(
            kx::platform::db::mariadbSessionStatements());
        db = kx::platform::db::Database::openServer(
            *kx::test::testServerConnectionText(scratch_->name()));
        const QString schemas = QStringLiteral(KX_SOURCE_DATA_DIR "/schema");
        kx::platform::db::runJetScript(
            db, QString::fromUtf8(kx::test::readFileBytes(schemas + u'/' + kind + u".sql"_s)),
            kind + u".sql"_s, schemas);
        return true;
    }
    void TearDown() override {
        db = kx::platform::db::Database();
        scratch_.reset();
        ChartCompany::TearDown();
    }
    std::unique_ptr<kx::test::ScratchDatabase> scratch_;

    struct Account {
        QString number;
        QString balanceOrPl;
    };

    bool makeCompany(bool english, bool withResult) {
        if (!start(english ? u"BOOKK"_s : u"KIRJA"_s)) return false;
        n = &bk::journalNames(english);
        const QList<Account> chart = {{u"1000"_s, u"1"_s}, {u"1910"_s, u"1"_s},
                                      {u"2000"_s, u"1"_s}, {u"3000"_s, u"5"_s},
                                      {u"4000"_s, u"5"_s}, {u"7000"_s, u"6"_s}};
        accounts.clear();
        for (const Account& a : chart) {
            insertAccount(a.number, a.balanceOrPl, u"0"_s, a.balanceOrPl == u"1"_s ? 250 : 0);
            accounts << a.number;
        }
        accounts << u"9999"_s;  // outside the chart
        tulosTili = withResult ? u"2370"_s : QString();
        if (withResult) insertAccount(u"2370"_s, u"1"_s, u"T"_s, 0);
        return true;
    }
    void insertAccount(const QString& number, const QString& bop, const QString& usage,
                       int opening) {
        db.execute(u"INSERT INTO [%1] ([%2], [%3], [%4], [%5], [%6], [%7], [%8]) "
                   "VALUES (?, ?, ?, ?, 0, 0, ?)"_s
                       .arg(n->chart, n->account, n->balanceOrPl, n->usage, n->opening, n->debit,
                            n->credit, n->balance),
                   {number, bop, usage, opening, opening});
    }
    QString randomAmount() {
        if (pick(4) == 0) return {};
        return Money::fromCents(static_cast<int>(pick(100000)) - 5000).toText(2);
    }
    std::uint32_t pick(std::uint32_t n) { return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng); }

    void expectTotalsFollowTheJournal(const char* where) {
        const QMap<QString, bk::AccountTotals> stored = bk::storedTotals(db, *n);
        const QMap<QString, bk::AccountTotals> computed = bk::recomputeTotals(db, *n, tulosTili);
        ASSERT_EQ(stored.keys(), computed.keys()) << where;
        Money profitAndLossDebit;
        for (auto it = computed.cbegin(); it != computed.cend(); ++it) {
            const bk::AccountTotals s = stored.value(it.key());
            EXPECT_EQ(s.debit.raw(), it.value().debit.raw()) << where << ' ' << it.key().toStdString();
            EXPECT_EQ(s.credit.raw(), it.value().credit.raw()) << where << ' ' << it.key().toStdString();
            EXPECT_EQ(s.balance.raw(), it.value().balance.raw()) << where << ' ' << it.key().toStdString();
            if (it.key() >= u"3000"_s) profitAndLossDebit += s.debit;
        }
        if (!tulosTili.isEmpty()) {
            EXPECT_EQ(stored.value(tulosTili).debit.raw(), profitAndLossDebit.raw()) << where;
        }
    }

    std::mt19937 rng;
    const bk::JournalNames* n = nullptr;
    QStringList accounts;
    QString tulosTili;
};

TEST_P(JournalProperty, RandomEditsKeepTheTotalsEqualToTheJournal) {
    // The server runs fewer sequences: every statement there is a round trip.
    const std::uint32_t sequences = GetParam() == Backend::SQLite ? 16 : 3;
    for (std::uint32_t seed = 1; seed <= sequences; ++seed) {
        SCOPED_TRACE(seed);
        rng.seed(seed);
        const bool english = seed % 2 == 0;
        if (!makeCompany(english, seed % 3 != 0))
            GTEST_SKIP() << kx::test::testServerMissingReason().toStdString();
        if (english)
            run(u"INSERT INTO recurringnames VALUES (1, 'Rent');\n"
                "INSERT INTO recurringtransactions (transactionno, [row], account, debit, credit) "
                "VALUES (1, 1, '7000', 150, 0);\n"
                "INSERT INTO recurringtransactions (transactionno, [row], account, debit, credit) "
                "VALUES (1, 2, '1910', 0, 150);\n"
                "INSERT INTO recurringnames VALUES (2, 'Odd');\n"
                "INSERT INTO recurringtransactions (transactionno, [row], account, debit, credit) "
                "VALUES (2, 1, '3000', 0, 99.99)"_s);
        int voucher = 1;
        QList<bk::VoucherRow> grid;
        for (int step = 0; step < 30; ++step) {
            const bk::VoucherHeader header{u"15.3.2026"_s, QString::number(voucher)};
            const std::uint32_t op = pick(10);
            if (op <= 3 || grid.isEmpty()) {  // a new row, sometimes with both amounts
                bk::VoucherRow r;
                r[bk::VcAccount] = accounts.at(static_cast<int>(pick(accounts.size())));
                r[bk::VcDebit] = randomAmount();
                r[bk::VcCredit] = op == 3 ? randomAmount() : QString();
                if (pick(8) == 0) r[bk::VcVoucher] = QString::number(voucher);  // its own number
                grid << r;
            } else if (op <= 5) {  // an amount changes
                bk::VoucherRow& r = grid[static_cast<int>(pick(grid.size()))];
                r[pick(2) ? bk::VcDebit : bk::VcCredit] = randomAmount();
            } else if (op == 6) {  // the account changes, perhaps out of the chart
                grid[static_cast<int>(pick(grid.size()))][bk::VcAccount] =
                    accounts.at(static_cast<int>(pick(accounts.size())));
            } else if (op == 7) {  // a new voucher
                grid.clear();
                voucher = bk::highestVoucher(db, *n) + 1;
                continue;
            } else if (op == 8) {  // the last voucher removed
                prompts.answer(answer::Yes);
                bk::PoistaTosite(db, *n, tulosTili, true, QString::number(voucher));
                grid.clear();
                voucher = std::max(1, bk::highestVoucher(db, *n) + 1);
                expectTotalsFollowTheJournal("removal");
                continue;
            } else {  // a recurring transaction opened as a new voucher
                if (!english) continue;
                grid = bk::readTemplate(db, static_cast<int>(pick(2)) + 1);
                voucher = bk::highestVoucher(db, *n) + 1;
                const bk::VoucherHeader h{u"15.3.2026"_s, QString::number(voucher)};
                for (int i = 0; i < grid.size(); ++i)
                    bk::TallennaVienti(db, *n, tulosTili, h, grid[i], i + 1);
                expectTotalsFollowTheJournal("recurring");
                continue;
            }
            for (int i = 0; i < grid.size(); ++i)
                bk::TallennaVienti(db, *n, tulosTili, header, grid[i], i + 1);
            expectTotalsFollowTheJournal("row save");
            if (HasFailure()) return;
        }
        // What the closing window runs finds nothing left to correct.
        EXPECT_EQ(bk::LaskeSaldotUudelleen(db, *n, tulosTili), 0);
        db = kx::platform::db::Database();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, JournalProperty,
                         ::testing::Values(Backend::SQLite, Backend::MariaDB),
                         kx::test::backendName);

}  // namespace
