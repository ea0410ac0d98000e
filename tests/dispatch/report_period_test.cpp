// The period report commands on a bookkeeping database: the period read
// back from the criteria, the widening that prints every account, the
// balance computation and what a stopped one leaves behind, and the
// account reports' formula values.

#include "dispatch/report_road_p.h"
#include "common/typing.h"
#include "report_road_fixture.h"

#include <QLabel>

using namespace kx;
using dispatch::RptRajaus;
using platform::Value;

namespace {

const char* const kAccounts = R"(kxreport 1
[report]
title = Tilit
[data]
from = Tilit
left join = Päiväkirja on {Päiväkirja.Tili} = {Tilit.Tilinumero}
[formulas]
MaxTilinumero = 0
TilikaudenTulosTeksti = ''
ViimeinenKk = Date(2000,1,1)
[report-header]
field x=0 : 'MAX=' & {@MaxTilinumero}
field x=20 : {@TilikaudenTulosTeksti}
field x=40 : 'KK=' & {@ViimeinenKk}
[detail]
field x=0 : {Tilit.Tilinumero}
)";

class PeriodReport : public test::ReportRoadTest {
  protected:
    void SetUp() override {
        ReportRoadTest::SetUp();
        useKind(QStringLiteral("KIRJA"), QStringLiteral("Kirjanpito"));
        platform::db::Database db = openCompany();
        // The report reads a chart and journal of its own shape.
        db.execute(QStringLiteral("DROP TABLE [Tilit]"));
        db.execute(QStringLiteral("DROP TABLE [Päiväkirja]"));
        db.execute(QStringLiteral("CREATE TABLE [Tilit] ([Tilinumero] LONG, [Nimi] TEXT(60), "
                                  "[AlkuSaldo] CURRENCY, [LoppuSaldo] CURRENCY)"));
        db.execute(QStringLiteral("CREATE TABLE [Päiväkirja] ([Tosite] LONG, [Päiväys] DATETIME, "
                                  "[Tili] LONG, [Vienti mk] CURRENCY)"));
        db.execute(QStringLiteral("INSERT INTO Tilit VALUES (1910, 'Pankki', 0, 0)"));
        db.execute(QStringLiteral("INSERT INTO Päiväkirja VALUES (1, #03/01/2020#, 1910, 100)"));
        for (const char* name : {"TILIT1.RPT", "TILIT5.RPT"})
            writeReport(QString::fromLatin1(name), QString::fromUtf8(kAccounts));
        answers = {{"TilivuodenAlkuPvm", "1.1.2020"},
                   {"MaxTilinumero", "9999"},
                   {"YlinTiliryhmaNimi", "Tilikauden voitto (tappio) 'ja' muut"},
                   {"ViimeinenTositePvm", "DATE(2020,12,31)"}};
        for (const auto& [target, answer] : answers.asKeyValueRange()) {
            const QString text = answer;
            dispatch::registerOpener(target, {[this, text](const dispatch::OpenRequest& r) {
                                                  asked << r.target;
                                                  dispatch::OpenResult result;
                                                  result.answer = text;
                                                  return result;
                                              },
                                              {}});
        }
        dispatch::registerOpener(QStringLiteral("KaudenLaskenta"),
                                 {[this](const dispatch::OpenRequest& r) {
                                      asked << r.target;
                                      periods << r.values;
                                      dispatch::ToimintoKaynnissa = true;
                                      dispatch::OpenResult result;
                                      result.accepted = computes;
                                      // A finished computation clears the flag itself.
                                      if (computes) dispatch::ToimintoKaynnissa = false;
                                      return result;
                                  },
                                  {}});
        // The e-mail button of the dialog ends the road where its values
        // can be read.
        dispatch::registerOpener(QString::fromLatin1(dispatch::kReportByEmail),
                                 {[this](const dispatch::OpenRequest&) {
                                      const dispatch::ReportRun* run = dispatch::currentReportRun();
                                      selection = run->valintakaava;
                                      formulas = run->raporttiKaavat;
                                      return dispatch::OpenResult{};
                                  },
                                  {}});
    }

    void runPeriod(const QString& file, const QString& from, const QString& to,
                   const QString& extraLines = {}) {
        onWindow(QStringLiteral("RptRajaus"), [from, to](QWidget* w) {
            auto* d = static_cast<RptRajaus*>(w);
            d->Text1[0]->setText(from);
            d->Text2[0]->setText(to);
            d->cmdToEmail_Click();
        });
        runText(QStringLiteral("Pääkirja"),
                QStringLiteral("Function=Report PERIOD\r\nReportFile=") + file +
                    QStringLiteral("\r\nReportVariable1=1\r\n"
                                   "SELECTDATE=Päiväkirja.Päiväys ALIAS=Päiväys\r\n") +
                    extraLines);
        expectAllWindowsHandled();
    }

    QMap<QString, QString> answers;
    QStringList asked;
    QList<QStringList> periods;
    bool computes = true;
    QString selection;
    QStringList formulas;
};

TEST_F(PeriodReport, TheYearsBoundsAreComputedAndEveryAccountPrinted) {
    runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"),
              QStringLiteral("31.12.2020"));
    EXPECT_EQ(periods, QList<QStringList>({{"1.1.2020", "31.12.2020"}}));
    EXPECT_EQ(selection, QStringLiteral("({Päiväkirja.Päiväys} >= Date(2020,1,1) And "
                                        "{Päiväkirja.Päiväys} <= Date(2020,12,31)) or "
                                        "({Päiväkirja.Tosite} = -1)"));
    EXPECT_FALSE(asked.contains(QStringLiteral("TilivuodenAlkuPvm")));
    EXPECT_EQ(formulas, QStringList({"", "Rajaus11=Date(2020,1,1)", "Rajaus12=Date(2020,12,31)",
                                     "{@MaxTilinumero}=9999",
                                     "TilikaudenTulosTeksti='Tilikauden voitto (tappio) ''ja'' muut'",
                                     "ViimeinenKk=DATE(2020,12,31)"}));
}

TEST_F(PeriodReport, WithoutAFromDateThePeriodStartsWithTheYear) {
    runPeriod(QStringLiteral("TILIT1.RPT"), QString(), QStringLiteral("31.12.2020"));
    EXPECT_TRUE(asked.contains(QStringLiteral("TilivuodenAlkuPvm")));
    EXPECT_EQ(periods, QList<QStringList>({{"1.1.2020", "31.12.2020"}}));
}

TEST_F(PeriodReport, WithoutAnEndDateNothingIsComputed) {
    runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"), QString());
    EXPECT_EQ(periods, QList<QStringList>());
    EXPECT_EQ(messages(),
              QStringList({"Merkitse tulostusta varten aikaväli, jolta tiedot haetaan."}));
    EXPECT_EQ(RptRajaus::loaded(), nullptr);
}

TEST_F(PeriodReport, ACommandThatAsksForEntriesIsNotWidened) {
    for (const char* line : {"SELECT={PÄIVÄKIRJA.VIENTI MK}<>0", "SELECT={Päiväkirja.Vienti mk}<>0"}) {
        SCOPED_TRACE(line);
        runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"),
                  QStringLiteral("31.12.2020"), QString::fromUtf8(line));
        EXPECT_FALSE(selection.contains(QStringLiteral("Tosite"))) << selection.toStdString();
        EXPECT_TRUE(selection.startsWith(QString::fromUtf8(line).mid(7)));
    }
}

TEST_F(PeriodReport, TheBalanceSheetSelectsByItsOwnLinesWithThreeFormulasInOrder) {
    runPeriod(QStringLiteral("TILIT5.RPT"), QStringLiteral("1.1.2020"),
              QStringLiteral("31.12.2020"), QStringLiteral("SELECT={Tilit.Tilinumero} > 0"));
    EXPECT_EQ(selection, QStringLiteral("{Tilit.Tilinumero} > 0"));
    EXPECT_EQ(formulas.mid(3),
              QStringList({"{@MaxTilinumero}=9999",
                           "TilikaudenTulosTeksti='Tilikauden voitto (tappio) ''ja'' muut'",
                           "ViimeinenKk=DATE(2020,12,31)"}));
}

TEST_F(PeriodReport, AStoppedComputationFreesTheNext) {
    computes = false;
    runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"),
              QStringLiteral("31.12.2020"));
    EXPECT_EQ(periods.size(), 1);
    EXPECT_EQ(selection, QString());
    EXPECT_FALSE(dispatch::ToimintoKaynnissa);
    EXPECT_EQ(RptRajaus::loaded(), nullptr);
    computes = true;
    runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"),
              QStringLiteral("31.12.2020"));
    EXPECT_EQ(periods.size(), 2);
    EXPECT_FALSE(selection.isEmpty());
}

TEST_F(PeriodReport, AComputationNotBuiltStopsTheRun) {
    dispatch::unregisterOpener(QStringLiteral("KaudenLaskenta"));
    runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"),
              QStringLiteral("31.12.2020"));
    EXPECT_EQ(messages(), QStringList({"Pääkirja\n\nTätä ohjelman osaa ei ole vielä rakennettu: "
                                       "ikkuna tai toiminto KaudenLaskenta puuttuu."}));
    EXPECT_EQ(selection, QString());
}

TEST_F(PeriodReport, AnEmptyLastMonthIsNullAndTheReportPrints) {
    answers[QStringLiteral("ViimeinenTositePvm")].clear();
    dispatch::registerOpener(QStringLiteral("ViimeinenTositePvm"),
                             {[](const dispatch::OpenRequest&) { return dispatch::OpenResult{}; },
                              {}});
    runPeriod(QStringLiteral("TILIT1.RPT"), QStringLiteral("1.1.2020"),
              QStringLiteral("31.12.2020"));
    ASSERT_EQ(formulas.last(), QStringLiteral("ViimeinenKk="));
    const QString out = folder + QStringLiteral("tilit.txt");
    ASSERT_TRUE(dispatch::TulostaRaportti(QStringLiteral("TILIT1.RPT"), selection, 2, out, 6, {},
                                          formulas, QStringLiteral("Pääkirja")));
    EXPECT_TRUE(test::readFileBytes(out).startsWith("MAX=9999\tTilikauden voitto (tappio) 'ja' "
                                                    "muut\tKK=\r\n1910\r\n"))
        << test::readFileBytes(out).constData();
}

}  // namespace

namespace {

// A start date typed, left and then cleared again kept its date in the
// range formula: the report's heading named a start that its selection
// did not have. A cleared date reaches the report as no date.
TEST_F(PeriodReport, AStartTypedAndClearedAgainIsNoStartInTheRangeFormulas) {
    onWindow(QStringLiteral("RptRajaus"), [](QWidget* w) {
        auto* d = static_cast<RptRajaus*>(w);
        ASSERT_TRUE(test::activate(*d));
        d->Text1[0]->setFocus();
        test::typeText(QStringLiteral("1.3.2020\t"));
        d->Text2[0]->setFocus();
        test::press(Qt::Key_A, Qt::ControlModifier);
        test::typeText(QStringLiteral("31.12.2020\t"));
        d->Text1[0]->setFocus();
        test::press(Qt::Key_A, Qt::ControlModifier);
        test::press(Qt::Key_Backspace);
        test::press(Qt::Key_Tab);
        d->cmdToEmail_Click();
    });
    runText(QStringLiteral("Pääkirja"),
            QStringLiteral("Function=Report PERIOD\r\nReportFile=TILIT1.RPT\r\n"
                           "ReportVariable1=1\r\nSELECTDATE=Päiväkirja.Päiväys ALIAS=Päiväys\r\n"));
    expectAllWindowsHandled();
    // The year's start stands in for the missing one in the computation.
    EXPECT_EQ(periods, QList<QStringList>({{"1.1.2020", "31.12.2020"}}));
    ASSERT_GE(formulas.size(), 3);
    EXPECT_EQ(formulas.mid(1, 2), QStringList({"Rajaus11=", "Rajaus12=Date(2020,12,31)"}));
}

}  // namespace
