// The TEL annual earnings report: its records byte for byte, the name and
// action forms, and the checks that stop the build.

#include "payroll/files/tel_report.h"
#include "payroll/files/bank_records.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::files::buildTelReport;
using payroll::files::TelEmployee;
using payroll::files::TelEvent;
using payroll::files::TelReportInput;
using platform::Money;

TelReportInput input() { return {u"2024"_s, u"Vuosi-ilmoitus"_s, u"12345678"_s, u"EURO"_s}; }

std::vector<TelEmployee> employees() {
    TelEmployee three{u"010170-123A"_s,       u"  Virtanen Ville Johannes "_s,
                      QDate(2020, 2, 1),      {},
                      *Money::parse(u"5.25"), {}};
    three.events = {{1, QDate(2024, 3, 1), QDate(2024, 3, 31)},
                    {2, QDate(2024, 5, 1), {}},
                    {3, QDate(2024, 9, 1), QDate(2024, 9, 15)}};
    TelEmployee seven{u"020280-2222"_s,        u"Aalto"_s, QDate(2019, 1, 7), QDate(2024, 11, 30),
                      *Money::parse(u"31000"), {}};
    for (int i = 1; i <= 7; ++i) seven.events.push_back({i, QDate(2024, i, 2), QDate(2024, i, 3)});
    return {three, seven};
}

QByteArray blanks(int n) { return QByteArray(n, ' '); }

// Written by hand from the record layout, one piece a field.
TEST(TelReport, FileMatchesTheLayoutByteForByte) {
    const auto built = buildTelReport(input(), employees());
    ASSERT_TRUE(built.ok) << built.message.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tel.txt"_s);
    payroll::files::writeRecordFile(path, built.text);

    const QByteArray expected =
        "1" + QByteArray("12345678   ") + "010170-123A" + blanks(5) + "Virtanen,Ville Johannes" +
        blanks(29) + "\r\n" + "2" + "2" + "010220" + "2024" + "000000525" + blanks(9) + blanks(6) +
        blanks(41) + "1" + blanks(2) + "\r\n" + "3" + "1010324310324" + "2010524      " +
        "3010924150924" + blanks(40) + "\r\n" + "1" + "12345678   " + "020280-2222" + blanks(5) +
        ",Aalto" + blanks(46) + "\r\n" + "2" + "2" + "070119" + "2024" + "003100000" + blanks(9) +
        "301124" + blanks(41) + "1" + blanks(2) + "\r\n" + "3" + "1020124030124" + "2020224030224" +
        "3020324030324" + "4020424030424" + "5020524030524" + "6020624030624" + "7" + "\r\n" +
        "\r\n";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
}

TEST(TelReport, CurrencyAndActionCodes) {
    const struct {
        QString action, currency;
        QChar actionCode, currencyCode;
    } cases[] = {
        {u"Vuosi-ilmoitus"_s, u"euro"_s, u'2', u'1'},
        {u"Alkamisilmoitus"_s, u"mk"_s, u'1', u'0'},
        {u"Siirto TaEL:sta TEL:n piiriin"_s, {}, u'A', u'0'},
        {u"Eläkeryhmäsiirto"_s, u"E"_s, u'R', u'1'},
    };
    for (const auto& c : cases) {
        TelReportInput in = input();
        in.action = c.action;
        in.currency = c.currency;
        const auto built = buildTelReport(in, employees());
        ASSERT_TRUE(built.ok);
        const QString earnings = built.text.split(u"\r\n"_s).at(1);
        EXPECT_EQ(earnings.at(1), c.actionCode);
        EXPECT_EQ(earnings.at(77), c.currencyCode);
    }
}

TEST(TelReport, StopsNamingTheFault) {
    auto withEvent = employees();
    withEvent[1].events[6].code = 9;
    auto negative = employees();
    negative[0].amount = *Money::parse(u"-1");
    auto tooBig = employees();
    tooBig[0].amount = *Money::parse(u"10000000");
    auto noStart = employees();
    noStart[0].employmentStart = {};
    auto noEventStart = employees();
    noEventStart[0].events[0].start = {};
    TelReportInput badYear = input();
    badYear.year = u"20x4"_s;
    TelReportInput shortYear = input();
    shortYear.year = u"202"_s;
    TelReportInput badAction = input();
    badAction.action = u"Muu"_s;
    const struct {
        TelReportInput in;
        std::vector<TelEmployee> employees;
        QString message;
    } cases[] = {
        {badYear, employees(), u"Anna kohdevuosi numerona!"_s},
        {shortYear, employees(), u"Anna kohdevuosi numerona!"_s},
        {input(), {}, u"Ei löytynyt yhtään TEL-palkkaa! Tarkista kohdevuosi."_s},
        {badAction, employees(), u"Virheellinen toimenpide!"_s},
        {input(), noStart,
         u"Työsuhteen alkamispäivä on pakollinen tieto kaikilla työntekijöillä!"_s},
        {input(), noEventStart, u"Pitkien vapaiden alkamispäivät pakollisia ilmoituksessa!"_s},
        {input(), withEvent,
         u"Palkansaajan Aalto eläketapahtuman koodi 9 on virheellinen (sallitut 1-8)."_s},
        {input(), negative,
         u"Palkansaajan Virtanen Ville Johannes TEL-palkkasumma -1,00 ei sovi ilmoitukseen: "
         u"sallittu 0,00 - "
         u"9999999,99."_s},
        {input(), tooBig,
         u"Palkansaajan Virtanen Ville Johannes TEL-palkkasumma 10000000,00 ei sovi ilmoitukseen: "
         u"sallittu "
         u"0,00 - 9999999,99."_s},
    };
    for (const auto& c : cases) {
        const auto built = buildTelReport(c.in, c.employees);
        EXPECT_FALSE(built.ok);
        EXPECT_EQ(built.message, c.message);
    }
}

}  // namespace
}  // namespace kx::test
