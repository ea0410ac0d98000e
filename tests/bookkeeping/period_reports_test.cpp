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
#include "platform/report/report.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;
namespace report = kx::platform::report;

namespace {

class PeriodReports : public kx::test::ChartCompany {
  protected:
    void SetUp() override {
        ChartCompany::SetUp();
        make(u"KIRJA"_s, u"KP012026.mdb"_s, true, u"KIRJA_demo"_s);
        const bk::PeriodComputation p = bk::KaudenLaskenta(db, false, from, to, {});
        ASSERT_TRUE(p.done);
        // Rows posted with an empty VAT code column: a Null code keeps its rate.
        db.execute(u"UPDATE Päiväkirja SET Tyvikoodi = '' WHERE Tyvikoodi IS NULL"_s);
        bk::AlvTiedotTositteille(db, false, from, to);
        prompts.clear();
    }
    // The report's band rows, each as its cells' printed texts joined by "|".
    QStringList rowsOf(const QString& file, const QString& selection) {
        report::Report r = report::Report::open(kx::test::dataPath(u"reports/Kirjanpito/"_s + file));
        r.setSelection(selection);
        for (report::Formula& f : r.formulas()) {
            if (f.name() == u"{@Rajaus11}") f.setText(report::formulaDate(from));
            if (f.name() == u"{@Rajaus12}") f.setText(report::formulaDate(to));
        }
        report::RunContext context;
        context.db = db;
        context.locale = QLocale(QLocale::Finnish, QLocale::Finland);
        context.printDate = QDate(2026, 3, 1);
        QStringList out;
        const auto document = report::run(r, context);
        for (const report::TabularRow& row : document->rows()) {
            QStringList cells;
            for (const report::TabularCell& c : row.cells) cells << c.text;
            out << cells.join(u'|');
        }
        return out;
    }
    // An amount as the Finnish locale prints it, its digit groups apart.
    static QString n(const char* amount) {
        return QString::fromLatin1(amount).replace(
            u' ', QLocale(QLocale::Finnish, QLocale::Finland).groupSeparator());
    }
    // The cells after the label of the row that starts with it.
    static QStringList after(const QStringList& rows, const QString& label) {
        for (const QString& r : rows)
            if (r.startsWith(label + u'|')) return r.mid(label.size() + 1).split(u'|');
        ADD_FAILURE() << "no row " << label.toStdString() << " in\n"
                      << rows.join(u'\n').toStdString();
        return {};
    }
    // The road's selection: the period, widened with the marker rows.
    const QString period = u"({Päiväkirja.Päiväys} >= Date(2026,1,1) and {Päiväkirja.Päiväys} "
                           "<= Date(2026,2,28)) or ({Päiväkirja.Tosite} = -1)"_s;
    const QDate from{2026, 1, 1}, to{2026, 2, 28};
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
}

TEST_F(PeriodReports, TheVatReportsCountEachEntryOnce) {
    for (const QString& file : {u"ALV1.RPT"_s, u"ALV2010.RPT"_s}) {
        SCOPED_TRACE(file.toStdString());
        const QStringList vat =
            rowsOf(file, u"{Päiväkirja.Päiväys} >= Date(2026,1,1) and "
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

}  // namespace
