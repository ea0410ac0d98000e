// The readable form of the register's messages: labels from the shipped
// tables, the rows a wage report and a separate report give, the income
// types' names, the search, the XML view and the relay's lists.

#include "filings/transport/message_display.h"
#include "filings/transport/relay_lists.h"
#include "filings/transport/relay_reply.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;

// Two reports of one delivery, written by hand after the register's layout.
const QString kWageReport =
    u"<wrtir:WageReportRequestToIR xmlns:wrtir=\"http://www.tulorekisteri.fi/2017/1/WageReportsToIR\">"
    "<DeliveryData><Timestamp>2024-01-15T08:00:00Z</Timestamp><Source>KALVENTO</Source>"
    "<DeliveryDataType>100</DeliveryDataType><DeliveryId>20240115_1_1</DeliveryId>"
    "<PaymentPeriod><PaymentDate>2024-01-15</PaymentDate></PaymentPeriod>"
    "<Payer><PayerOther><PayerTypes><Code>3</Code></PayerTypes></PayerOther></Payer>"
    "<Reports>"
    "<Report><ReportData><ActionCode>1</ActionCode><ReportId>20240115_1_1_11</ReportId></ReportData>"
    "<IncomeEarner><IncomeEarnerIds><Id><Type>2</Type><Code>131052-308T</Code></Id></IncomeEarnerIds>"
    "<PensionInsurance><PensionActCode>1</PensionActCode></PensionInsurance></IncomeEarner>"
    "<Transactions><Transaction><TransactionBasic><TransactionCode>201</TransactionCode>"
    "<Amount>1500.00</Amount></TransactionBasic></Transaction>"
    "<Transaction><TransactionBasic><TransactionCode>213</TransactionCode>"
    "<Amount>300.00</Amount></TransactionBasic></Transaction></Transactions></Report>"
    "<Report><ReportData><ActionCode>1</ActionCode></ReportData>"
    "<Transactions><Transaction><TransactionBasic><TransactionCode>999</TransactionCode>"
    "<Amount>1.00</Amount></TransactionBasic></Transaction></Transactions>"
    "<ReimbApp><ReimbPayment>x</ReimbPayment></ReimbApp></Report>"
    "</Reports></DeliveryData></wrtir:WageReportRequestToIR>"_s;

TEST(RegisterReference, ShippedTablesHoldEveryRowAndTheirTellingLabels) {
    const RegisterReference& ref = registerReference();
    EXPECT_EQ(ref.labelRows, 312);
    EXPECT_EQ(ref.incomeTypeRows, 113);
    EXPECT_EQ(ref.errorRows, 358);
    const struct {
        const char* name;
        const char* label;
    } labels[] = {
        {"Timestamp", "Aineiston muodostamishetki"},
        {"DeliveryId", "Aineiston omistajan (maksajan) aineistoviite"},
        {"PaymentDate", "Suorituksen maksupäivä tai muu ilmoituspäivä"},
        {"Type", "Tunnisteen tyyppi"},
        {"Id", "Maksajan tunniste"},
        {"Period", "Oleskeluaika Suomessa"},
        {"TransactionCode", "Tulolajin koodi"},
        {"ReimbPayment", "ReimbPayment"},  // only in column 8
        {"PaymentSpecifier", "PaymentSpecifier"},
        {"NotAnElement", "NotAnElement"},
    };
    for (const auto& l : labels)
        EXPECT_EQ(ref.label(QString::fromLatin1(l.name)), QString::fromUtf8(l.label)) << l.name;
    EXPECT_EQ(ref.incomeTypes.value(u"201"_s), u"Aikapalkka"_s);
    EXPECT_EQ(ref.incomeTypes.value(u"414"_s), u"Työntekijän työttömyysvakuutusmaksu"_s);
    EXPECT_EQ(translateFaultstring(ref.errorTexts, u"WIS0440"_s),
              u"Ilmoitusta ei voi korvata, koska siitä on olemassa uudempi versio."_s);
    EXPECT_EQ(translateFaultstring(ref.errorTexts, u"MSE0020"_s), u"Aineiston skeema on virheellinen."_s);
    // A listed code without a Finnish text of its own keeps the register's message.
    EXPECT_TRUE(ref.errorTexts.contains(u"TRVA0010"_s));
    EXPECT_EQ(translateFaultstring(ref.errorTexts, u"TRVA0010"_s, u"Income type is missing."_s),
              u"Income type is missing."_s);
}

TEST(MessageDisplay, WageReportRowsWithIncomeTypesAndAnEmptyRowBeforeEachReport) {
    QList<DisplayRow> rows = xmlParse(kWageReport, 0);
    const QList<DisplayRow> laidOut{
        {u"Aineiston muodostamishetki"_s, u"2024-01-15T08:00:00Z"_s},
        {u"Suorituksen maksupäivä tai muu ilmoituspäivä"_s, u"2024-01-15"_s},
        {u"Maksajan tyypit Tunniste"_s, u"3 = Tilapäinen työnantaja"_s},
        {},
        {u"Henkilötunnus"_s, u"131052-308T"_s},
        {u"Työeläkevakuutus"_s, u"1 = TYEL"_s},
        {u"201 Tulolajin koodi"_s, u"1500.00"_s},
        {u"213 Tulolajin koodi"_s, u"300.00"_s},
        {},
        {u"999 Tulolajin koodi"_s, u"1.00"_s},
        {u"Korvaushakemus ReimbPayment"_s, u"x"_s},
    };
    EXPECT_EQ(rows, laidOut);
    lisaaTulolajiselitteet(rows, 0);
    EXPECT_EQ(rows[6].label, u"201 Aikapalkka"_s);
    EXPECT_EQ(rows[7].label, u"213 Lomaraha"_s);
    EXPECT_EQ(rows[9].label, u"999 Tulolajin koodi"_s);  // not in the table
    // The search, column by column; nothing found is the first cell.
    EXPECT_EQ(findFromTable(rows, u"LOMARAHA"_s), std::pair(7, 0));
    EXPECT_EQ(findFromTable(rows, u"1500"_s), std::pair(6, 1));
    EXPECT_EQ(findFromTable(rows, u"ei missään"_s), std::pair(0, 0));
    EXPECT_EQ(findFromTable(rows, QString()), std::pair(0, 0));
    EXPECT_TRUE(xmlParse(u"<a><b>"_s, 0).isEmpty());
}

TEST(MessageDisplay, SeparateReportRowsNameTheirSummaryCodes) {
    const QString report =
        u"<psrtir:PayerSummaryReportRequestToIR xmlns:psrtir=\"urn:x\"><DeliveryData>"
        "<ReportDate>2019-03-15</ReportDate><Reports><Report><ReportData><ActionCode>1</ActionCode>"
        "</ReportData><PaymentMonth><Month>02</Month><Year>2019</Year></PaymentMonth><Transactions>"
        "<Transaction><TransactionBasic><SummaryTransactionCode>101</SummaryTransactionCode>"
        "</TransactionBasic></Transaction><Transaction><TransactionBasic>"
        "<SummaryTransactionCode>102</SummaryTransactionCode><Amount>15.80</Amount>"
        "</TransactionBasic></Transaction><Transaction><TransactionBasic>"
        "<SummaryTransactionCode>103</SummaryTransactionCode><Amount>0.50</Amount>"
        "</TransactionBasic></Transaction></Transactions></Report></Reports></DeliveryData>"
        "</psrtir:PayerSummaryReportRequestToIR>"_s;
    QList<DisplayRow> rows = xmlParse(report, 1);
    lisaaTulolajiselitteet(rows, 1);
    const QList<DisplayRow> expected{
        {u"Raportin päiväys"_s, u"2019-03-15"_s}, {}, {u"Kuukausi"_s, u"02"_s},
        {u"Vuosi"_s, u"2019"_s},
        {u"101 Ei palkkoja"_s, {}},
        {u"102 Sairausvakuutusmaksu"_s, u"15.80"_s},
        {u"103 Vähennykset sv-maksusta"_s, u"0.50"_s},
    };
    EXPECT_EQ(rows, expected);
}

TEST(MessageDisplay, XmlViewAndReplyLinesLeaveTheSignatureOut) {
    EXPECT_EQ(prettyPrintXML(u"<a><b><c>x y</c></b></a>"_s),
              u"<a>\r\n<b>\r\n<c>x y</c>\r\n</b>\r\n</a>"_s);
    const QString reply =
        u"<r><DeliveryDataStatus>3</DeliveryDataStatus><ds:Signature xmlns:ds=\"urn:ds\">"
        "<ds:X509Certificate>MIIB</ds:X509Certificate></ds:Signature><Id>7</Id></r>"_s;
    EXPECT_EQ(replyTextLines(reply), u"DeliveryDataStatus: 3\r\nId: 7"_s);
}

TEST(RelayLists, WageReportVersionsOfTheBatchNewestFirst) {
    const QString reply =
        u"<rows><row><DeliveryId>20240115_1_1</DeliveryId><DeliveryDataStatus>6</DeliveryDataStatus>"
        "<DeliveryDataType>100</DeliveryDataType><PaymentDate>2024-01-15</PaymentDate>"
        "<StartDate>2024-01-01</StartDate><EndDate>2024-01-31</EndDate></row>"
        "<row><DeliveryId>20240115_1_2</DeliveryId><DeliveryDataStatus>3</DeliveryDataStatus>"
        "<DeliveryDataType>100</DeliveryDataType><PaymentDate>2024-01-15</PaymentDate></row></rows>"_s;
    const QStringList pays{u"20240115_1_2"_s, u"20240115_1_2"_s};
    const QDate date(2024, 1, 15);
    QList<SentWageReport> rows = naytaLahetetytPI(reply, u"100"_s, date, u"1"_s, pays);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].deliveryId, u"20240115_1_2"_s);
    EXPECT_EQ(rows[0].status, u"3 Voimassa"_s);
    EXPECT_FALSE(rows[0].locked);
    EXPECT_EQ(rows[1].status, u"6 Mitätöity"_s);
    EXPECT_TRUE(rows[1].locked);
    EXPECT_EQ(rows[1].paymentDate, u"15.01.2024"_s);
    EXPECT_EQ(rows[1].endDate, u"31.01.2024"_s);
    EXPECT_EQ(newerVersionWarning(rows, pays), QString());
    // A version the pays do not know is added and warned about.
    const QString newer = reply.chopped(7) +
                          u"<row><DeliveryId>20240115_1_3</DeliveryId><DeliveryDataStatus>2"
                          "</DeliveryDataStatus></row></rows>"_s;
    rows = naytaLahetetytPI(newer, u"100"_s, date, u"1"_s, pays);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2].deliveryId, u"20240115_1_3"_s);
    EXPECT_TRUE(newerVersionWarning(rows, pays).startsWith(
        u"Tallennetuista lähetyksistä löytyi aineistoviite, jonka järjestysnumero on suurempi"_s));
    // No answer: the version rows alone; another type or no pays: nothing.
    EXPECT_EQ(naytaLahetetytPI({}, u"100"_s, date, u"1"_s, pays).size(), 2);
    EXPECT_TRUE(naytaLahetetytPI(reply, u"101"_s, date, u"1"_s, pays).isEmpty());
    EXPECT_TRUE(naytaLahetetytPI(reply, u"100"_s, date, u"1"_s, {}).isEmpty());
    EXPECT_EQ(wageReportPattern(date, u"1"_s), u"20240115_1_%"_s);
}

TEST(RelayLists, SeparateReportsOfTheMonth) {
    const QString reply =
        u"<result><subscription_id>1</subscription_id><DeliveryId>2019-02-101-1</DeliveryId>"
        "<DeliveryDataStatus>6</DeliveryDataStatus><DeliveryDataType>101</DeliveryDataType>"
        "<PaymentDate>2019-02-28</PaymentDate><summary101>1</summary101><summary102>0.00</summary102>"
        "<summary103>0.00</summary103><subscription_id>2</subscription_id>"
        "<DeliveryId>2019-02-101-2</DeliveryId><DeliveryDataStatus>3</DeliveryDataStatus>"
        "<PaymentDate>2019-02-28</PaymentDate><summary101>0</summary101>"
        "<summary102>15.80</summary102><summary103>0.50</summary103></result>"_s;
    const QList<SentSeparateReport> rows = naytaLahetetytEI(reply, u"101"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].deliveryId, u"2019-02-101-1"_s);
    EXPECT_EQ(rows[0].status, u"6 Mitätöity"_s);
    EXPECT_EQ(rows[0].month, u"2019-02"_s);
    EXPECT_EQ(rows[0].wages, u"Ei palkkoja"_s);
    EXPECT_EQ(rows[0].reduction, QString());
    EXPECT_EQ(rows[1].wages, QString());
    EXPECT_EQ(rows[1].contribution, u"15.80"_s);
    EXPECT_EQ(rows[1].reduction, u"0.50"_s);
    EXPECT_TRUE(naytaLahetetytEI(reply, u"100"_s).isEmpty());
}

}  // namespace
}  // namespace kx::test
