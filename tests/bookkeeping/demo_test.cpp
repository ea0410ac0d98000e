// The bookkeeping demo company holds a sound chart: every account under a
// main group and a heading, balance-sheet and profit-and-loss accounts by
// their main groups, opening balances that balance, one result account of
// each kind, the VAT codes the voucher window looks for, cost centres and
// projects; and it loads into the chart grid and saves back unchanged.

#include "bookkeeping/chart/chart_rows.h"
#include "bookkeeping/chart/chart_save.h"
#include "chart_fixture.h"

using namespace Qt::Literals::StringLiterals;
namespace bk = kx::bookkeeping;

namespace {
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
