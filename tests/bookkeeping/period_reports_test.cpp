// The bookkeeping reports on the demo company after the computations the
// report road runs before them: the period's balances, the VAT rates of the
// entries and the cost-centre figures. The balance sheet balances, the
// income statement's result is the one the balance sheet carries on the
// result account, the trial balance's debits equal its credits, and the VAT
// report's tax payable is the sales VAT less the purchase VAT.

#include "bookkeeping/precompute/cost_centre_figures.h"
#include "bookkeeping/precompute/period_balances.h"
#include "bookkeeping/precompute/vat_rates.h"
#include "chart_fixture.h"
#include "core/files.h"
#include "platform/error.h"
#include "platform/report/report.h"
#include "report_rows.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace report = kx::platform::report;

namespace {

class ReportRows : public kx::test::ChartCompany {
  protected:
    QStringList rowsOf(const QString& file, const QString& selection, QStringList values = {},
                       const QString& folder = u"Kirjanpito"_s) {
        return kx::test::reportRows(db, file, selection, values, from, to, folder);
    }
    static QString n(const char* amount) { return kx::test::finnishAmount(amount); }
    static QStringList after(const QStringList& rows, const QString& label) {
        return kx::test::cellsAfter(rows, label);
    }
    // The road's selection: the period, widened with the marker rows.
    const QString period =
        u"({Päiväkirja.Päiväys} >= Date(2026,1,1) and {Päiväkirja.Päiväys} "
        "<= Date(2026,2,28)) or ({Päiväkirja.Tosite} = -1)"_s;
    const QDate from{2026, 1, 1}, to{2026, 2, 28};
};

// The Finnish demo company, its period January to February computed.
class PeriodReports : public ReportRows {
  protected:
    void SetUp() override {
        ReportRows::SetUp();
        make(u"KIRJA"_s, u"KP012026.mdb"_s, true, u"KIRJA_demo"_s);
        ASSERT_TRUE(bk::KaudenLaskenta(db, false, from, to, {}).done);
        // The demo's rows without a code hold Null there, as files written
        // before the row save stored the empty code: they count as uncoded.
        bk::AlvTiedotTositteille(db, false, from, to);
        prompts.clear();
    }
};

TEST_F(PeriodReports, TheBalanceSheetBalancesWithTheIncomeStatementsResult) {
    const QStringList balance = rowsOf(u"TILIT4.RPT"_s, period);
    const QStringList assets = after(balance, u"VASTAAVAA yhteensä"_s);
    const QStringList liabilities = after(balance, u"VASTATTAVAA yhteensä"_s);
    ASSERT_EQ(assets.size(), 2);
    EXPECT_EQ(assets, liabilities);
    EXPECT_NE(assets[1], u"0,00"_s);
    EXPECT_EQ(after(balance, u"1910|Pankkitili"_s), (QStringList{n("8 000,00"), n("6 097,10")}));

    const QStringList income = rowsOf(u"TILIT3.RPT"_s, period);
    const QStringList result = after(income, u"Tilikauden tulos"_s);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0], u"907,50"_s);  // 9 000 of sales less 8 092.50 of expenses
    EXPECT_EQ(result[1], u"907,50"_s);  // the year so far is the period
    // The result account carries the same result.
    const QStringList account = after(balance, u"2370|Tilikauden voitto"_s);
    ASSERT_EQ(account.size(), 2);
    EXPECT_EQ(account[1], u"907,50"_s);

    // The statutory form from the balances alone gives the same figures.
    const QStringList statutory = rowsOf(u"TILIT5.RPT"_s, u"{Tilit.Tilinumero} > ''"_s);
    EXPECT_EQ(after(statutory, u"VASTAAVAA yhteensä"_s), assets);
    EXPECT_EQ(after(statutory, u"Tilikauden tulos"_s).value(1), u"907,50"_s);
}

TEST_F(PeriodReports, TheTrialBalanceAndTheLedgerAgree) {
    const QStringList trial = rowsOf(u"TILIT2.RPT"_s, period);
    const QStringList total = after(trial, u"Yhteensä"_s);
    ASSERT_EQ(total.size(), 4);
    EXPECT_EQ(total[1], total[2]);  // debits equal credits
    EXPECT_EQ(total[1], n("30 441,90"));
    EXPECT_EQ(total[0], n("0,00"));  // the opening balances balance too
    EXPECT_EQ(total[3], n("0,00"));  // the result account holds no balance of its own
    const QStringList ledger = rowsOf(u"TILIT1.RPT"_s, period);
    EXPECT_EQ(after(ledger, u"Pääkirja yhteensä"_s), (QStringList{total[1], total[2]}));
    // The bank from its opening balance through its entries to the end.
    EXPECT_EQ(after(ledger, u"1910|Pankkitili|Alkusaldo"_s), QStringList{n("8 000,00")});
    EXPECT_EQ(after(ledger, u"27.2.2026|12|Palkat helmikuu"_s).value(2), n("6 097,10"));
    // The result account's totals add up to its balance through the line
    // of the period's result.
    const qsizetype result = ledger.indexOf(u"2370|Tilikauden voitto|Alkusaldo|0,00"_s);
    ASSERT_GE(result, 0) << ledger.join(u'\n').toStdString();
    EXPECT_EQ(ledger.mid(result + 1, 2),
              (QStringList{u"Tulostilien tulos kaudelta||907,50|-907,50"_s,
                           u"Yhteensä ja loppusaldo|0,00|907,50|-907,50"_s}));
}

TEST_F(PeriodReports, TheComparisonWithThePreviousPeriodTotalsEachAccountOnce) {
    const QStringList rows = rowsOf(u"TILIT7.RPT"_s, period);
    // Every open income account is listed, its previous figure counted once
    // in its group (on its marker row), however many entries it has.
    EXPECT_EQ(after(rows, u"3000|Myynti 25,5 %"_s),
              (QStringList{n("9 000,00"), n("127 000,00"), n("-118 000,00")}));
    // An account without entries of the period keeps its previous figure.
    EXPECT_EQ(after(rows, u"3010|Myynti 13,5 %"_s),
              (QStringList{n("0,00"), n("9 600,00"), n("-9 600,00")}));
    EXPECT_EQ(after(rows, u"Liikevaihto yhteensä"_s),
              (QStringList{n("9 000,00"), n("136 600,00"), n("-127 600,00")}));
    EXPECT_EQ(after(rows, u"Henkilöstökulut yhteensä"_s),
              (QStringList{n("-6 000,00"), n("-42 240,00"), n("36 240,00")}));
    // 136 600 - 49 100 - 42 240 - 14 400 last period; 907.50 this one.
    EXPECT_EQ(after(rows, u"Tilikauden tulos"_s),
              (QStringList{u"907,50"_s, n("30 860,00"), n("-29 952,50")}));
}

TEST_F(PeriodReports, TheVatReportsCountEachEntryOnce) {
    for (const QString& file : {u"ALV1.RPT"_s, u"ALV2010.RPT"_s}) {
        SCOPED_TRACE(file.toStdString());
        const QStringList vat = rowsOf(file,
                                       u"{Päiväkirja.Päiväys} >= Date(2026,1,1) and "
                                       "{Päiväkirja.Päiväys} <= Date(2026,2,28)"_s);
        // Sales of 9 000.00 net with their VAT on VAT rows; purchases likewise;
        // the VAT payment onto the VAT account is no purchase.
        EXPECT_EQ(after(vat, u"Myynti yhteensä"_s), (QStringList{n("9 000,00"), n("2 295,00")}));
        EXPECT_EQ(after(vat, u"Ostot yhteensä"_s), (QStringList{n("2 080,00"), n("530,40")}));
        EXPECT_EQ(after(vat, u"Maksettava vero"_s), QStringList{n("1 764,60")});
    }
    const QStringList byAccount = rowsOf(u"ALV2010.RPT"_s, QString());
    EXPECT_EQ(after(byAccount, u"7000|Vuokrat"_s), (QStringList{n("1 200,00"), n("306,00")}));
}

TEST_F(PeriodReports, TheCostCentreReportsReadTheComputedFigures) {
    run(u"INSERT INTO KpTilit (ID, Kustannuspaikka, Tili, [Tilin nimi], Talousarvio, Ed_kausi) "
        "VALUES (1, 'MYYNTI', '3000', 'Myynti', 20000, 15000);\n"
        "INSERT INTO KpTilit (ID, Kustannuspaikka, Tili, [Tilin nimi], Talousarvio, Ed_kausi) "
        "VALUES (2, 'VARASTO', '4000', 'Ostot', -4000, -3000)"_s);
    bk::LaskeKustannuspaikat(db, false, from, to);
    const QStringList budget = rowsOf(u"KPTALAR.RPT"_s, QString());
    // Income positive: the period's sales against their budget and last year.
    EXPECT_EQ(after(budget, u"3000|Myynti"_s),
              (QStringList{n("20 000,00"), n("9 000,00"), n("15 000,00"), n("-11 000,00")}));
    EXPECT_EQ(after(budget, u"Kaikki kustannuspaikat"_s),
              (QStringList{n("16 000,00"), n("8 200,00"), n("12 000,00"), n("-7 800,00")}));
    const QStringList used = rowsOf(u"KPTALAR2.RPT"_s, QString());
    EXPECT_EQ(after(used, u"3000|Myynti"_s).value(3), u"45,0"_s);
    const QStringList result = rowsOf(u"KPTULOS2.RPT"_s, QString());
    EXPECT_EQ(after(result, u"Kustannuspaikan tulos VARASTO"_s),
              (QStringList{n("-800,00"), n("-4 000,00"), n("-3 000,00")}));
}

// An English company: its period January to February computed, with the
// VAT rates of its entries and its department figures.
class EnglishReports : public ReportRows {
  protected:
    void SetUp() override {
        ReportRows::SetUp();
        make(u"BOOKK"_s, u"BK012026.mdb"_s);
        run(u"INSERT INTO maingroup (MainGroup, MainGroupName) VALUES ('1', 'Assets');\n"
            "INSERT INTO maingroup (MainGroup, MainGroupName) VALUES ('2', 'Liabilities');\n"
            "INSERT INTO maingroup (MainGroup, MainGroupName) VALUES ('3', 'Profit and loss');\n"
            "INSERT INTO departments (dep_no, name) VALUES ('D1', 'Shop');\n"
            "INSERT INTO depaccounts (id, department, account, budget) VALUES (1, 'D1', '3000', "
            "6000);\n"
            "INSERT INTO depaccounts (id, department, account, budget) VALUES (2, 'D1', '4000', -1200)"_s);
        struct Account {
            const char *account, *name, *kind, *group, *usage, *code;
            int opening;
            double rate;
        };
        const Account chart[] = {{"1910", "Bank", "1", "1", "0", "", 1000, 0},
                                 {"2250", "Retained earnings", "1", "2", "E", "", -1000, 0},
                                 {"2370", "Result", "1", "2", "T", "", 0, 0},
                                 {"2939", "VAT payable", "1", "2", "0", "VO1", 0, 24},
                                 {"3000", "Sales", "2", "3", "0", "", 0, 24},
                                 {"4000", "Purchases", "2", "3", "0", "", 0, 24}};
        for (const Account& a : chart)
            db.execute(
                u"INSERT INTO accounts (account, accountname, balance_or_pl, maingroup, "
                "usagecode, accountcode, openingbalance, vatrate, PreviousPeriod) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
                {a.account, a.name, a.kind, a.group, a.usage, a.code,
                 kx::platform::Money::fromUnits(a.opening), a.rate});
        struct Entry {
            int receipt, row;
            QDate date;
            const char *account, *department, *code;
            int amount;
        };
        const Entry entries[] = {
            {1, 1, {2026, 1, 10}, "1910", "", "", 1240},  // a sale with its VAT row
            {1, 2, {2026, 1, 10}, "3000", "D1", "", -1000},
            {1, 3, {2026, 1, 10}, "2939", "", "VO1", -240},
            {2, 1, {2026, 2, 5}, "4000", "D1", "", 310},  // a purchase, VAT inside
            {2, 2, {2026, 2, 5}, "1910", "", "", -310},
            {3, 1, {2026, 3, 15}, "3000", "D1", "", -500},  // after the period
            {3, 2, {2026, 3, 15}, "1910", "", "", 500}};
        for (const Entry& e : entries)
            db.execute(
                u"INSERT INTO journal (receipt, row, transactiondate, account, description, "
                "department, vatcode, debit_credit) VALUES (?, ?, ?, ?, 'Entry', ?, ?, ?)"_s,
                {e.receipt, e.row, e.date, e.account, e.department, e.code,
                 kx::platform::Money::fromUnits(e.amount)});
        ASSERT_TRUE(bk::KaudenLaskenta(db, true, from, to, {}).done);
        bk::AlvTiedotTositteille(db, true, from, to);
        bk::LaskeKustannuspaikat(db, true, from, to);
        prompts.clear();
    }
    QStringList english(const QString& file, const QString& name, QStringList values = {}) {
        values << u"Report name="_s + report::formulaText(name);
        return rowsOf(file, english_period, values, u"Bookkeeping"_s);
    }
    // The road's selection: the period, widened with every account.
    const QString english_period =
        u"({journal.transactiondate} >= Date(2026,1,1) and "
        "{journal.transactiondate} <= Date(2026,2,28)) or "
        "({accounts.account} > '')"_s;
};

TEST_F(EnglishReports, TheBalancesAndTheLedgerOfThePeriod) {
    const QStringList trial = english(u"Balance_And_PL1.RPT"_s, u"Trial balance"_s);
    EXPECT_EQ(after(trial, u"Assets total"_s),
              (QStringList{n("1 000,00"), n("930,00"), n("1 930,00")}));
    EXPECT_EQ(after(trial, u"Liabilities total"_s),
              (QStringList{n("-1 000,00"), n("-930,00"), n("-1 930,00")}));
    EXPECT_EQ(after(trial, u"Profit and loss total"_s),
              (QStringList{n("0,00"), n("-690,00"), n("-690,00")}));
    const QStringList shortList =
        english(u"Balance_And_PL1.RPT"_s, u"Balance sheet and P&L statement"_s);
    EXPECT_EQ(shortList.size() + 0, trial.size());  // every account has a balance here

    const QStringList ledger = english(u"NominalLedger1.rpt"_s, u"Nominal ledger"_s);
    EXPECT_EQ(after(ledger, u"1910|Bank|Opening balance"_s), QStringList{n("1 000,00")});
    EXPECT_EQ(after(ledger, u"Nominal ledger total"_s),
              (QStringList{n("1 550,00"), n("1 550,00")}));
    EXPECT_FALSE(ledger.join(u'\n').contains(u"15.3.2026"_s));  // after the period
    // The result account's block showed no entries and totals of 0,00 above
    // a closing balance of -690,00: the period's result now shows as its
    // line, and the totals add up to the balance; the ledger's total stays
    // the journal's.
    const qsizetype result = ledger.indexOf(u"2370|Result|Opening balance|0,00"_s);
    ASSERT_GE(result, 0) << ledger.join(u'\n').toStdString();
    EXPECT_EQ(ledger.mid(result + 1, 2),
              (QStringList{u"Result of the P&L accounts for the period||690,00|-690,00"_s,
                           u"Total and closing balance|0,00|690,00|-690,00"_s}));
    // Another account without entries shows none.
    const qsizetype retained =
        ledger.indexOf(u"2250|Retained earnings|Opening balance|"_s + n("-1 000,00"));
    ASSERT_GE(retained, 0);
    EXPECT_EQ(ledger.value(retained + 1),
              u"Total and closing balance|0,00|0,00|"_s + n("-1 000,00"));

    const QStringList twoYears =
        english(u"Balance_And_PL6.RPT"_s, u"Balance sheet and P&L - Two years - Summary"_s);
    EXPECT_EQ(twoYears.size(), 3);  // the three main groups' totals only
    EXPECT_EQ(after(twoYears, u"Assets total"_s),
              (QStringList{n("1 930,00"), n("0,00"), n("1 930,00")}));
}

TEST_F(EnglishReports, VatDepartmentsAndBudget) {
    // Sales and purchases apart, each as a positive figure, so a rate's
    // output and input VAT do not net against each other (they used to be
    // summed into one rate line with the sales below 0).
    const QStringList vat = english(u"Vat1.rpt"_s, u"VAT report - accounts"_s);
    EXPECT_EQ(after(vat, u"3000|Sales"_s), (QStringList{n("1 000,00"), n("240,00")}));
    EXPECT_EQ(after(vat, u"Sales total"_s), (QStringList{n("1 000,00"), n("240,00")}));
    EXPECT_EQ(after(vat, u"4000|Purchases"_s), (QStringList{n("250,00"), n("60,00")}));
    EXPECT_EQ(after(vat, u"Purchases total"_s), (QStringList{n("250,00"), n("60,00")}));
    EXPECT_EQ(vat.filter(u"VAT 24 %"_s).size(), 2) << vat.join(u'\n').toStdString();
    EXPECT_EQ(after(vat, u"VAT payable"_s), QStringList{n("180,00")});

    const QStringList departments =
        english(u"Departments_PL1.rpt"_s, u"PL Statement by Department - Compare to Budget"_s);
    EXPECT_EQ(after(departments, u"Department D1 result"_s),
              (QStringList{n("690,00"), n("4 800,00"), n("-4 110,00")}));

    const QStringList budget =
        english(u"Balance_And_PL3.RPT"_s, u"Budget report"_s, {u"LastMonth=Date(2026,3,31)"_s});
    // Budgets and department figures count income positive.
    EXPECT_EQ(after(budget, u"3000|Sales"_s),
              (QStringList{n("6 000,00"), n("1 500,00"), n("1 000,00"), n("-500,00")}));
    EXPECT_EQ(after(budget, u"4000|Purchases"_s),
              (QStringList{n("-1 200,00"), n("-300,00"), n("-310,00"), n("-10,00")}));
    EXPECT_EQ(after(budget, u"Budget total"_s), (QStringList{n("4 800,00"), n("1 200,00")}));
}

// The department chosen in the criteria of the department statement is the
// one printed: its built-in items select on the department accounts the
// report reads (a condition on the journal, which the report joins to no
// row, would print no department at all).
TEST_F(EnglishReports, TheDepartmentStatementPrintsTheChosenDepartmentOnly) {
    run(u"INSERT INTO departments (dep_no, name) VALUES ('D2', 'Office');\n"
        "INSERT INTO depaccounts (id, department, account, budget) VALUES (99, 'D2', '4000', -50)"_s);
    db.execute(u"UPDATE journal SET department = 'D2' WHERE receipt = 2"_s);
    bk::LaskeKustannuspaikat(db, true, from, to);
    const QString menu =
        kx::core::readTextFile(kx::test::dataPath(u"builtin/menus/bookkeeping/Menu1.txt"_s));
    static const QRegularExpression item(
        u"^(PL Statement by Department[^\\r\\n]*)\\r?\\n(?:[ \\t]+[^\\r\\n]*\\r?\\n)*?"
        "[ \\t]+SelectString=(\\w+\\.\\w+) ALIAS=Department"_s,
        QRegularExpression::MultilineOption);
    int items = 0;
    for (auto m = item.globalMatch(menu); m.hasNext();) {
        const auto hit = m.next();
        ++items;
        SCOPED_TRACE(hit.captured(1).toStdString());
        const QString field = u"{"_s + hit.captured(2) + u'}';
        const QStringList office =
            rowsOf(u"Departments_PL1.rpt"_s, field + u" = 'D2'"_s,
                   {u"Report name="_s + report::formulaText(hit.captured(1))}, u"Bookkeeping"_s);
        EXPECT_EQ(after(office, u"Department D2 result"_s).value(0), n("-310,00"));
        EXPECT_FALSE(office.join(u'\n').contains(u"Department D1"_s));
        const QStringList none =
            rowsOf(u"Departments_PL1.rpt"_s, field + u" = 'D9'"_s,
                   {u"Report name="_s + report::formulaText(hit.captured(1))}, u"Bookkeeping"_s);
        EXPECT_FALSE(none.join(u'\n').contains(u"result"_s));
    }
    EXPECT_EQ(items, 3);
}

// Every field the English edition's built-in report items select or sort on
// is a field of the edition's tables: a selection on a field that is not
// there would pick nothing.
TEST_F(EnglishReports, TheBuiltInReportItemsSelectOnFieldsThatExist) {
    const QString menu =
        kx::core::readTextFile(kx::test::dataPath(u"builtin/menus/bookkeeping/Menu1.txt"_s));
    ASSERT_FALSE(menu.isEmpty());
    static const QRegularExpression row(
        u"^\\s*(Select\\w*|SORTFIELD\\d*)=[+-]?(\\w+)\\.(\\w+)"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    int fields = 0;
    for (auto m = row.globalMatch(menu); m.hasNext();) {
        const auto hit = m.next();
        ++fields;
        const QString sql =
            u"SELECT [%1] FROM [%2] WHERE 1 = 0"_s.arg(hit.captured(3), hit.captured(2));
        try {
            db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
        } catch (const kx::platform::Error& e) {
            ADD_FAILURE() << hit.captured(0).trimmed().toStdString() << ": "
                          << e.text().toStdString();
        }
    }
    EXPECT_GT(fields, 10);
}

}  // namespace
