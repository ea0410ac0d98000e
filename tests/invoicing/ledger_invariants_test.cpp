// Every payment write keeps an invoice's paid total equal to the sum of its
// payments and its unpaid amount equal to the total less that sum, on the
// file database and the server database, in both schemas, also when
// another workstation adds a payment between the look-up and the save.

#include "ledger_fixture.h"

#include "invoicing/payments/payments_ledger.h"

namespace kx::test {
namespace {

using invoicing::MaksuRivi;
using invoicing::MaksuSkeema;
using invoicing::RiviYmparisto;
using platform::Money;
using platform::Value;
namespace answer = platform::ui::answer;

enum class Op { Enter, Delete, Cash, ElsewhereThenEnter };

struct Step {
    Op op;
    std::int64_t invoice;
    const char* amount;     // the payment typed (or added elsewhere, for ElsewhereThenEnter)
    const char* paidAfter;  // the invoice's paid total after the step
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<Sequence>& sequences() {
    static const std::vector<Sequence> table = {
        {"enter, enter again, delete",
         {{Op::Enter, 1001, "40,00", "40.00"},
          {Op::Enter, 1001, "60,00", "100.00"},
          {Op::Delete, 1001, nullptr, "60.00"}}},
        {"cash payment, then a payment elsewhere and one here",
         {{Op::Cash, 1002, nullptr, "150.00"},
          {Op::ElsewhereThenEnter, 1001, "25", "35.00"},
          {Op::Enter, 1001, "-5,00", "30.00"},
          {Op::Delete, 1001, nullptr, "20.00"}}},
        {"a negative payment and a delete of the only one",
         {{Op::Enter, 1003, "-20,00", "-20.00"}, {Op::Delete, 1003, nullptr, "0.00"}}},
    };
    return table;
}

QString today() { return QDate::currentDate().toString("d.M.yyyy"); }

struct Param {
    Backend backend;
    bool english;
};

class LedgerInvariants : public ::testing::TestWithParam<Param> {
  protected:
    void SetUp() override {
        QString skip;
        if (!ledger.open(GetParam().backend, GetParam().english ? "INVOI" : "LASKU", &skip)) {
            if (!skip.isEmpty()) GTEST_SKIP() << skip.toStdString();
            FAIL() << "no database";
        }
        if (GetParam().english) core::OhjelmaKoodi = "INVOI";
        s = &(GetParam().english ? MaksuSkeema::english() : MaksuSkeema::suomi());
        ledger.run(QStringLiteral("UPDATE %1 SET %2 = '1910'").arg(invoicing::q(s->yhtio),
                                                                   invoicing::q(s->kateismaksutili)));
        if (ledger.one("SELECT COUNT(*) FROM " + invoicing::q(s->yhtio)) == "0")
            ledger.run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES ('Oy', '1910')")
                           .arg(invoicing::q(s->yhtio), invoicing::q(s->yhtioNimi),
                                invoicing::q(s->kateismaksutili)));
        for (const auto& [number, total] :
             std::vector<std::pair<int, const char*>>{{1001, "100.00"}, {1002, "150.00"}, {1003, "80.00"}})
            ledger.run(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, ?, ?)")
                           .arg(invoicing::q(s->laskut), invoicing::q(s->laskunro),
                                invoicing::q(s->paivays), invoicing::q(s->yhteensa),
                                invoicing::q(s->maksettu), invoicing::q(s->maksamatta)),
                       {Value(number), Value(QDate(2026, 11, 1)), Value(*Money::parse(QString::fromLatin1(total))),
                        Value(Money()), Value(*Money::parse(QString::fromLatin1(total)))});
    }

    void expectInvariants(const std::string& where) {
        platform::db::Recordset rs = ledger.db.openRecordset(
            QStringLiteral("SELECT %1, %2, %3, %4 FROM %5")
                .arg(invoicing::q(s->laskunro), invoicing::q(s->yhteensa),
                     invoicing::q(s->maksettu), invoicing::q(s->maksamatta), invoicing::q(s->laskut)),
            platform::db::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            const std::int64_t n = rs.value(0).toInt();
            const Money sum = invoicing::maksujenSumma(ledger.db, *s, n);
            EXPECT_EQ(rs.value(2).toMoney(), sum) << where << " invoice " << n << " (2)";
            EXPECT_EQ(rs.value(3).toMoney(), rs.value(1).toMoney() - rs.value(2).toMoney())
                << where << " invoice " << n << " (3)";
        }
    }

    Money paid(std::int64_t invoice) {
        return ledger.money(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(invoicing::q(s->maksettu), invoicing::q(s->laskut),
                                     invoicing::q(s->laskunro)),
                            {Value(invoice)});
    }

    void enter(std::int64_t invoice, const QString& amount) {
        MaksuRivi row{QString::number(invoice), today(), "1910", "5", "", amount};
        invoicing::NaytaRivinLasku(ledger.db, *s, row.laskunro);
        const auto saved = invoicing::TallennaMaksurivi(ledger.db, *s, row, RiviYmparisto{});
        ASSERT_TRUE(saved.tallennettu) << "column " << saved.virheSarake;
        ids.push_back(saved.id);
    }

    Ledger ledger;
    const MaksuSkeema* s = nullptr;
    std::vector<std::int64_t> ids;
};

TEST_P(LedgerInvariants, HoldAfterEveryStep) {
    for (const Sequence& sequence : sequences()) {
        SCOPED_TRACE(sequence.name);
        ledger.run("DELETE FROM " + invoicing::q(s->maksut));
        ledger.run(QStringLiteral("UPDATE %1 SET %2 = 0, %3 = %4")
                       .arg(invoicing::q(s->laskut), invoicing::q(s->maksettu),
                            invoicing::q(s->maksamatta), invoicing::q(s->yhteensa)));
        ids.clear();
        int index = 0;
        for (const Step& step : sequence.steps) {
            const std::string where = std::string(sequence.name) + " step " + std::to_string(++index);
            switch (step.op) {
                case Op::Enter:
                    enter(step.invoice, QString::fromUtf8(step.amount));
                    break;
                case Op::ElsewhereThenEnter: {
                    MaksuRivi row{QString::number(step.invoice), today(), "1910", "6", "", "10,00"};
                    invoicing::NaytaRivinLasku(ledger.db, *s, row.laskunro);
                    ledger.elsewhere(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5, %6, 77)")
                                         .arg(s->maksut, s->maksunLasku, s->maksu, s->tosite)
                                         .arg(step.invoice)
                                         .arg(QString::fromUtf8(step.amount)));
                    const auto saved = invoicing::TallennaMaksurivi(ledger.db, *s, row, RiviYmparisto{});
                    ASSERT_TRUE(saved.tallennettu) << where;
                    ids.push_back(saved.id);
                    break;
                }
                case Op::Delete:
                    ASSERT_FALSE(ids.empty());
                    EXPECT_FALSE(invoicing::PoistaMaksu(ledger.db, *s, QString::number(ids.front())))
                        << where;
                    ids.erase(ids.begin());
                    break;
                case Op::Cash: {
                    bool ok = false;
                    std::int64_t voucher = 0;
                    invoicing::KirjaaMaksu(ledger.db, QString::number(step.invoice), today(),
                                           ok, voucher);
                    EXPECT_TRUE(ok) << where;
                    break;
                }
            }
            expectInvariants(where);
            EXPECT_EQ(paid(step.invoice), *Money::parse(QString::fromUtf8(step.paidAfter))) << where;
        }
    }
    EXPECT_TRUE(ledger.prompts.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Ledgers, LedgerInvariants,
                         ::testing::Values(Param{Backend::SQLite, false}, Param{Backend::SQLite, true},
                                           Param{Backend::MariaDB, false},
                                           Param{Backend::MariaDB, true}),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(info.param.backend == Backend::SQLite ? "SQLite"
                                                                                      : "MariaDB") +
                                    (info.param.english ? "English" : "Finnish");
                         });

}  // namespace
}  // namespace kx::test
