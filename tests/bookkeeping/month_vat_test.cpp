// The month-end VAT settlement on small companies of both editions: the
// worked examples as one table per variant, the re-runs that post only the
// difference, the refusals that write nothing, and after every run the
// journal balancing per voucher and the running totals equal to the
// journal's recomputation.

#include "bookkeeping/vat/month_vat.h"
#include "bookkeeping/journal/voucher_save.h"
#include "chart_fixture.h"
#include "core/date_entry.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace vat = kx::bookkeeping::vat;
using kx::platform::Money;
namespace answer = kx::platform::ui::answer;

namespace {

// A posted row: account, signed amount, cost centre, project.
struct Posting {
    const char* account;
    const char* amount;
    const char* costCentre = "";
    const char* project = "";
};

class MonthVat : public kx::test::ChartCompany {
  public:
    // The Finnish chart: number, name, balance (1) or result (5), usage, code, rate.
    void finnish(bool withOutputVatAccount = true) {
        open(u"KIRJA"_s);
        const char* chart[][6] = {
            {"1910", "Pankki", "1", "0", "", "0"},
            {"2370", "Tilikauden voitto", "1", "T", "", "0"},
            {"2939", "Alv-velka", "1", "0", "301", "0"},
            {"2940", "Alv-saaminen", "1", "0", "307", "0"},
            {"2941", "Marginaalivero", "1", "0", "331", "0"},
            {"3000", "Myynti", "5", "V", "MYYNTI", "24"},
            {"3200", "Myynti 25,5", "5", "V", "MYYNTI", "25.5"},
            {"3300", "Myynti 22", "5", "V", "MYYNTI", "22"},
            {"3400", "Myynti 0", "5", "V", "MYYNTI", "0"},
            {"3100", "Marginaalimyynti", "5", "V", "MYYNTIM", "24"},
            {"3500", "Vapaa myynti", "5", "V", "311", "24"},
            {"4000", "Ostot", "5", "V", "OSTOT", "24"},
            {"4100", "Marginaaliostot", "5", "V", "OSTOTM", "24"},
            {"4200", "EU-tavaraostot", "5", "V", "313", "24"},
        };
        for (const auto& a : chart) {
            if (!withOutputVatAccount && QByteArray(a[0]) == "2939") continue;
            db.execute(
                u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], Avaussaldo, "
                "Debet, Kredit, Saldo, Käyttökoodi, Tilikoodi, AlvPros) "
                "VALUES (?, ?, ?, 0, 0, 0, 0, ?, ?, ?)"_s,
                {QString::fromLatin1(a[0]), QString::fromUtf8(a[1]), QString::fromLatin1(a[2]),
                 QString::fromLatin1(a[3]), QString::fromLatin1(a[4]),
                 QString::fromLatin1(a[5]).toDouble()});
        }
        n = &bk::journalNames(false);
        tulos = u"2370"_s;
        readAccounts();
    }
    // Read once, as the window does when it opens; its warnings are not this test's.
    void readAccounts() {
        accounts = bk::findVatAccounts(db, n->english);
        prompts.clear();
    }
    // The English chart on the English tables.
    void english() {
        open(u"BOOKK"_s);
        // number, name, balance (1) or result (5), usage, VAT code, rate
        const char* chart[][6] = {
            {"1200", "Bank", "1", "", "", "0"},
            {"2990", "Result", "1", "T", "", "0"},
            {"2200", "Output VAT", "1", "", "VO1", "20"},
            {"2210", "EU VAT", "1", "", "VOE", "20"},
            {"2300", "Input VAT", "1", "", "VI1", "20"},
            {"4000", "Sales", "5", "", "S1", "20"},
            {"4010", "Sales 5", "5", "", "S1", "5"},
            {"4100", "EU purchases", "5", "", "PEU", "20"},
            {"5000", "Purchases", "5", "", "P1", "20"},
        };
        for (const auto& a : chart)
            db.execute(
                u"INSERT INTO accounts (account, accountname, balance_or_pl, openingbalance, "
                "debit, credit, balance, usagecode, accountcode, vatrate) "
                "VALUES (?, ?, ?, 0, 0, 0, 0, ?, ?, ?)"_s,
                {QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2]),
                 QString::fromLatin1(a[3]), QString::fromLatin1(a[4]),
                 QString::fromLatin1(a[5]).toDouble()});
        n = &bk::journalNames(true);
        tulos = u"2990"_s;
        readAccounts();
    }

    // One voucher of the postings balanced on the bank account.
    void post(const std::vector<Posting>& postings, const QString& date,
              const QString& bank = u"1910"_s) {
        QList<bk::VoucherRow> grid;
        Money sum;
        const QLocale fi = kx::core::userLocale();
        for (const Posting& p : postings) {
            bk::VoucherRow r;
            r[bk::VcAccount] = QString::fromLatin1(p.account);
            const Money a = *Money::parse(QString::fromLatin1(p.amount));
            (a > Money() ? r[bk::VcDebit] : r[bk::VcCredit]) = (a > Money() ? a : -a).format(fi, 2);
            r[bk::VcCostCentre] = QString::fromLatin1(p.costCentre);
            r[bk::VcProject] = QString::fromLatin1(p.project);
            grid << r;
            sum += a;
        }
        bk::VoucherRow b;
        b[bk::VcAccount] = bank;
        (sum > Money() ? b[bk::VcCredit] : b[bk::VcDebit]) =
            (sum > Money() ? sum : -sum).format(fi, 2);
        grid << b;
        bk::VoucherSaveInput in;
        in.header = {date, QString::number(bk::highestVoucher(db, *n) + 1)};
        in.changed = true;
        ASSERT_TRUE(bk::KirjaaTosite(db, *n, tulos, in, grid).written);
    }

    vat::MonthVatRun runVat(const QString& date = u"15.3.2026"_s, bool gridHasRows = false) {
        const bool paired = n->english || bk::HaeMargVerotilit(db).on;
        vat::MonthVatInput in{date, QString::number(bk::highestVoucher(db, *n) + 1), u"8"_s,
                              gridHasRows};
        return vat::KirjaaKuukaudenAlv(db, *n, tulos, accounts, paired, in);
    }

    // The grid as "account|description|cost centre|project|code|debit|credit".
    static QStringList grid(const QList<bk::VoucherRow>& rows) {
        QStringList out;
        for (const bk::VoucherRow& r : rows)
            out << QStringList{r[bk::VcAccount], r[bk::VcDescription], r[bk::VcCostCentre],
                               r[bk::VcProject], r[bk::VcCode],        r[bk::VcDebit],
                               r[bk::VcCredit]}
                       .join(u'|');
        return out;
    }
    int journalRows() { return rows(u"SELECT COUNT(*) FROM "_s + n->journal).first().toInt(); }
    // Every voucher balances and the stored totals are the journal's.
    void expectConsistent(const std::string& name) {
        EXPECT_TRUE(
            rows(u"SELECT [%1], SUM([%2]) FROM [%3] GROUP BY [%1] HAVING SUM([%2]) <> 0"_s.arg(
                     n->voucher, n->amount, n->journal))
                .isEmpty())
            << name;
        EXPECT_EQ(bk::storedTotals(db, *n), bk::recomputeTotals(db, *n, tulos)) << name;
    }
    QStringList messages() {
        QStringList out;
        for (const auto& s : prompts.shown()) out << s.prompt;
        return out;
    }

    const bk::JournalNames* n = nullptr;
    QString tulos;
    bk::VatAccounts accounts;
};

struct Case {
    const char* name;
    std::vector<Posting> postings;
    const char* date;
    QStringList expected;
    const char* description301 = nullptr;  // a Vientiselitteet row for "301"
};

// ---- the variant from 2010 on and the variant before it ----------------------------

TEST_F(MonthVat, FinnishWorkedExamplesGiveTheirRowsAndSaveOneBalancedVoucher) {
    const Case cases[] = {
        {"sale at 24 %",
         {{"3000", "-1240.00"}},
         "15.3.2026",
         {u"3000|Suoritettava alv 24%|||391|240,00|"_s, u"2939|Suoritettava alv|||301||240,00"_s}},
        {"purchase at 24 %",
         {{"4000", "620.00"}},
         "15.3.2026",
         {u"4000|Vähennettävä alv 24%|||392||120,00"_s, u"2940|Vähennettävä alv|||307|120,00|"_s}},
        {"margin scheme nets into 331",
         {{"3100", "-1240.00"}, {"4100", "620.00"}},
         "15.3.2026",
         {u"3100|Suoritettava alv, marg.vero 24%|||391|240,00|"_s,
          u"4100|Suoritettava alv, marg.vero 24%|||391||120,00"_s,
          u"2941|Suoritettava alv, marg.vero|||331||120,00"_s}},
        {"313 adds its VAT to 307",
         {{"4200", "100.00"}},
         "15.3.2026",
         {u"2939|Alv EU-tavaraostoista|||305||24,00"_s, u"2940|Vähennettävä alv|||307|24,00|"_s}},
        {"two cost centres and a project",
         {{"3000", "-620.00", "A", "P1"}, {"3000", "-620.00", "B"}},
         "15.3.2026",
         {u"3000|Suoritettava alv 24%|A|P1|391|120,00|"_s,
          u"3000|Suoritettava alv 24%|B||391|120,00|"_s, u"2939|Suoritettava alv|||301||240,00"_s}},
        {"a description replaces the code's own",
         {{"3000", "-1240.00"}},
         "15.3.2026",
         {u"3000|Myynnin vero 24%|||391|240,00|"_s, u"2939|Myynnin vero|||301||240,00"_s},
         "Myynnin vero"},
        {"a rate with decimals, 311 and rate 0 give nothing",
         {{"3200", "-1255.00"}, {"3500", "-500.00"}, {"3400", "-300.00"}},
         "15.3.2026",
         {u"3200|Suoritettava alv 25,5%|||391|255,00|"_s,
          u"2939|Suoritettava alv|||301||255,00"_s}},
        // The VAT in the gross sum is rounded once: a net cut to four
        // decimals first (63,7450) made it 16,26, and 0,06 of 0,32.
        {"80,00 at 25,5 % holds 16,25",
         {{"3200", "-80.00"}},
         "15.3.2026",
         {u"3200|Suoritettava alv 25,5%|||391|16,25|"_s, u"2939|Suoritettava alv|||301||16,25"_s}},
        {"0,32 at 25,5 % holds 0,07",
         {{"3200", "-0.32"}},
         "15.3.2026",
         {u"3200|Suoritettava alv 25,5%|||391|0,07|"_s, u"2939|Suoritettava alv|||301||0,07"_s}},
        {"another month's rows stay out", {{"3000", "-1240.00"}}, "15.4.2026", {}},
        {"before 2010 at 22 %",
         {{"3300", "-1220.00"}, {"4000", "124.00"}},
         "15.3.2009",
         {u"3300|Maksettava alv 22%|||291|220,00|"_s, u"4000|Vähennettävä alv 24%|||292||24,00"_s,
          u"2939|Maksettava alv|||201||220,00"_s, u"2940|Vähennettävä alv|||206|24,00|"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        finnish();
        if (c.description301)
            db.execute(u"INSERT INTO Vientiselitteet (Koodi, Selite) VALUES ('301', ?)"_s,
                       {QString::fromUtf8(c.description301)});
        const QString postDate = QString::fromLatin1(c.date);
        post(c.postings, postDate);
        const int before = journalRows();
        const QString runDate = postDate == u"15.4.2026"_s ? u"15.3.2026"_s : postDate;
        const vat::MonthVatRun r = runVat(runDate);
        EXPECT_EQ(grid(r.rows), c.expected);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(r.outcome, vat::MonthVatRun::NothingToPost);
            EXPECT_EQ(journalRows(), before);
        } else {
            EXPECT_EQ(r.outcome, vat::MonthVatRun::Saved);
            EXPECT_EQ(journalRows(), before + c.expected.size());
        }
        const QDate d = kx::core::parseDateText(runDate);
        EXPECT_EQ(r.dateText,
                  QDate(d.year(), d.month(), d.daysInMonth()).toString(u"dd.MM.yyyy"_s));
        expectConsistent(c.name);
    }
}

TEST_F(MonthVat, ConfirmationNamesTheMonthAndCancelChangesNothing) {
    finnish();
    post({{"3000", "-1240.00"}}, u"15.3.2026"_s);
    const int before = journalRows();
    prompts.answer(answer::Cancel);
    const vat::MonthVatRun r = runVat(u"15.3.2026"_s);
    EXPECT_EQ(prompts.last().prompt, u"Arvonlisäveron kirjaus. Kuukausi 3/2026"_s)
        << messages().join(u"\n--\n"_s).toStdString();
    EXPECT_EQ(prompts.last().title, u"Arvonlisäveron kirjaus"_s);
    EXPECT_EQ(r.outcome, vat::MonthVatRun::Stopped);
    EXPECT_EQ(r.dateText, u"15.3.2026"_s);
    EXPECT_EQ(journalRows(), before);
}

TEST_F(MonthVat, RefusalsWriteNothing) {
    struct Refusal {
        const char* name;
        bool outputVatAccount;
        const char* date;
        bool gridHasRows;
        QString message;
    };
    const Refusal refusals[] = {
        {"not a date", true, "abc", false, u"Tositepäivä virheellinen."_s},
        {"rows on the voucher", true, "15.3.2026", true,
         u"Siirry ensin uuden tositteen kirjaukseen."_s},
        {"no 201/301 account", false, "15.3.2026", false,
         u"Tilikartassa ei ole suoritettavan arvonlisäveron tiliä (tilikoodi 201 tai 301). "
         "Arvonlisäveroa ei kirjattu."_s},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        finnish(c.outputVatAccount);
        post({{"3000", "-1240.00"}}, u"15.3.2026"_s);
        const int before = journalRows();
        prompts.clear();
        const vat::MonthVatRun r = runVat(QString::fromLatin1(c.date), c.gridHasRows);
        EXPECT_EQ(r.outcome, vat::MonthVatRun::Stopped);
        EXPECT_TRUE(r.rows.isEmpty());
        EXPECT_EQ(prompts.last().prompt, c.message);
        EXPECT_EQ(journalRows(), before);
        expectConsistent(c.name);
    }
}

TEST_F(MonthVat, ReRunsPostOnlyTheDifference) {
    finnish();
    post({{"3000", "-1240.00"}}, u"15.3.2026"_s);
    ASSERT_EQ(runVat().outcome, vat::MonthVatRun::Saved);

    // Nothing new: the question, then the no-VAT message, nothing saved.
    prompts.clear();
    int before = journalRows();
    vat::MonthVatRun r = runVat();
    EXPECT_EQ(r.outcome, vat::MonthVatRun::NothingToPost);
    EXPECT_TRUE(r.rows.isEmpty());
    ASSERT_EQ(prompts.shown().size(), 3u) << messages().join(u"\n--\n"_s).toStdString();
    EXPECT_EQ(prompts.shown()[1].prompt,
              u"Arvonlisäveroa on jo kirjattu. Tämä ohjelma tekee tarvittaessa arvonlisäveron "
              "lisäkirjauksen.\n\nJatketaanko?"_s);
    EXPECT_EQ(prompts.shown()[2].prompt,
              u"Arvonlisäveron kirjaus. Kuukausi 3/2026\n\nVerollisia myyntejä ja/tai ostoja ei "
              "löydy tai arvonlisävero on jo kirjattu."_s);
    EXPECT_EQ(journalRows(), before);

    // No to the question stops with the month's last day in the box.
    prompts.answer(answer::Ok);
    prompts.answer(answer::No);
    r = runVat();
    EXPECT_EQ(r.outcome, vat::MonthVatRun::Stopped);
    EXPECT_EQ(r.dateText, u"31.03.2026"_s);

    // One more sale: only its VAT.
    post({{"3000", "-124.00"}}, u"20.3.2026"_s);
    r = runVat();
    EXPECT_EQ(grid(r.rows), (QStringList{u"3000|Suoritettava alv 24%|||391|24,00|"_s,
                                         u"2939|Suoritettava alv|||301||24,00"_s}));
    expectConsistent("after the second sale");
}

TEST_F(MonthVat, NullAndEmptyCostCentreAndProjectAreOneGroupOnReRun) {
    finnish();
    post({{"3000", "-1240.00"}}, u"15.3.2026"_s);
    ASSERT_EQ(runVat().outcome, vat::MonthVatRun::Saved);
    // The sale's cost centre and project become empty texts, the settlement's stay Null.
    db.execute(u"UPDATE Päiväkirja SET Kustannuspaikka = '', Projekti = '' WHERE Tosite = 1"_s);
    const int before = journalRows();
    const vat::MonthVatRun r = runVat();
    EXPECT_EQ(r.outcome, vat::MonthVatRun::NothingToPost);
    EXPECT_EQ(journalRows(), before);
    expectConsistent("re-run");
}

TEST_F(MonthVat, UnpairedMarginAccountsWarnOnceAndPostingGoesOn) {
    finnish();
    db.execute(u"DELETE FROM Tilit WHERE Tilinumero = '4100'"_s);
    post({{"3100", "-1240.00"}, {"3100", "-124.00", "K"}}, u"15.3.2026"_s);
    prompts.clear();
    const vat::MonthVatRun r = runVat();
    EXPECT_EQ(r.outcome, vat::MonthVatRun::Saved);
    EXPECT_EQ(messages().count(
                  u"Tarkista marginaaliverotilit. Tilikartassa on oltava jokaista verokantaa "
                  "varten yksi myynti ja yksi ostotili."_s),
              1);
    expectConsistent("margin");
}

// ---- the English edition -------------------------------------------------------------

// An EU purchase (PEU) was taken as a gross sale: its VAT-free sum was split
// into a net and a tax that was posted as the buyer's deduction, with no tax
// on the acquisition. It is now taxed by the buyer on its whole sum, and the
// same tax deducted: 20 % of 600,00 is 120,00 to VOE and to VI1 beside the
// 40,00 of the domestic purchase.
TEST_F(MonthVat, EnglishEditionPostsS1WithRateDescriptionsAndTaxesEuPurchasesByTheBuyer) {
    english();
    post({{"4000", "-1200.00"}, {"4010", "-105.00"}, {"4100", "600.00"}, {"5000", "240.00"}},
         u"15.3.2009"_s, u"1200"_s);
    prompts.clear();
    const vat::MonthVatRun r = runVat(u"15.3.2009"_s);
    EXPECT_EQ(prompts.shown().front().prompt, u"VAT calculation. Month 3/2009 "_s)
        << messages().join(u"\n--\n"_s).toStdString();
    EXPECT_EQ(grid(r.rows), (QStringList{u"4000|Output VAT Standard rate 20%|||V91|200,00|"_s,
                                         u"4010|Output VAT Standard rate 5%|||V91|5,00|"_s,
                                         u"5000|Input VAT Standard rate 20%|||V92||40,00"_s,
                                         u"2200|Output VAT Standard rate 5%|||VO1||205,00"_s,
                                         u"2210|Output VAT on EU purchases|||VOE||120,00"_s,
                                         u"2300|Input VAT Standard rate 20%|||VI1|160,00|"_s}));
    EXPECT_EQ(r.outcome, vat::MonthVatRun::Saved);
    EXPECT_EQ(r.voucherType, u"VAT"_s) << messages().join(u"\n--\n"_s).toStdString();
    expectConsistent("english");
}

// A voucher typed with its reverse-charge tax on rows of its own (VOE and
// VI1) stays out of the month's totals, and its tax was also taken off the
// other EU purchase's tax as if the month's settlement had posted it, so
// nothing was posted for that purchase. Only a settlement's own rows are
// taken off: 20 % of the second purchase's 300,00 is posted.
TEST_F(MonthVat, EnglishReverseChargeTypedOnAVoucherLeavesTheOtherPurchaseTaxed) {
    english();
    post({{"4100", "600.00"}, {"2210", "-120.00"}, {"2300", "120.00"}}, u"10.3.2009"_s, u"1200"_s);
    for (const auto& [account, code] : {std::pair{u"2210"_s, u"VOE"_s}, {u"2300"_s, u"VI1"_s}})
        db.execute(u"UPDATE [%1] SET [%2] = ? WHERE [%3] = ?"_s.arg(n->journal, n->code, n->jAccount),
                   {code, account});
    post({{"4100", "300.00"}}, u"15.3.2009"_s, u"1200"_s);
    prompts.clear();
    const vat::MonthVatRun r = runVat(u"15.3.2009"_s);
    EXPECT_EQ(grid(r.rows), (QStringList{u"2210|Output VAT on EU purchases|||VOE||60,00"_s,
                                         u"2300|Input VAT Standard rate|||VI1|60,00|"_s}))
        << messages().join(u"\n--\n"_s).toStdString();
    EXPECT_EQ(r.outcome, vat::MonthVatRun::Saved);
    expectConsistent("english reverse charge");

    // Run again: the settlement's own tax is taken off, nothing more posted.
    prompts.clear();
    EXPECT_EQ(runVat(u"15.3.2009"_s).outcome, vat::MonthVatRun::NothingToPost)
        << messages().join(u"\n--\n"_s).toStdString();
}

}  // namespace
