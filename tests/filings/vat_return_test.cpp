// The periodic VAT return from a journal made from SQL text: the record texts
// of a month, a quarter and a year, the options of the return, the relief,
// the report formulas made from the same records.

#include "filings/vat/vat_return.h"
#include "filings/vat/vat_formulas.h"
#include "filings/vat_company.h"
#include "filings/vat_journal.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <clocale>
#include "platform/db/recordset.h"

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;
using platform::Money;
namespace db = kx::platform::db;

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

class VatReturnFigures : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The record is the same whatever the user's locale.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
        database = companyFromTemplate(u"KIRJA"_s, folder.file(u"KP012024.mdb"_s), kJournal);
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        database = db::Database();
    }
    VatReturnRequest request(PeriodLength length, int period) const {
        return journalRequest(length, period);
    }

    TempFolder folder;
    db::Database database;
};

TEST_F(VatReturnFigures, TheRecordTextsOfTheCasesAreTheGoldenOnes) {
    VatRelief relief{m("20000"), m("1000"), *laskeAlarajahuojennus(m("20000"), m("1000")),
                     u"2 Kalenterivuoden viimeinen neljännes"_s};
    const struct Case {
        const char* name;
        VatReturnRequest request;
        QString text;
        bool negativeMargin;
    } cases[] = {
        {"May", request(PeriodLength::Month, 4),
         vatHeader("K", "5") + u"301:250,00\r\n307:120,00\r\n308:130,00\r\n311:500,00\r\n999:1"_s,
         false},
        {"third quarter", request(PeriodLength::Quarter, 2),
         vatHeader("Q", "3") + u"301:1024,00\r\n307:1059,50\r\n308:-35,50\r\n309:300,00\r\n999:1"_s,
         false},
        // A yearly return is period 1; every month of the year counts.
        {"year", request(PeriodLength::Year, -1),
         vatHeader("V", "1") +
             u"301:3371,00\r\n307:1239,50\r\n308:2131,50\r\n309:300,00\r\n311:500,00\r\n999:1"_s,
         true},
        // The margin tax of -50,00 is not deducted: 302 stays out, 308 is 301's.
        {"negative margin", request(PeriodLength::Month, 2),
         vatHeader("K", "3") + u"301:100,00\r\n308:100,00\r\n999:1"_s, true},
        {"zero payable tax", request(PeriodLength::Month, 1),
         vatHeader("K", "2") + u"301:60,00\r\n307:60,00\r\n999:1"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VatReturn r = HaeAlvTiedotKirjanpidosta(database, c.request);
        EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
        EXPECT_TRUE(r.complete());
        EXPECT_EQ(HaeDataALV(r.rows), c.text);
        EXPECT_EQ(r.negativeMargin, c.negativeMargin);
    }

    VatReturnRequest withRelief = request(PeriodLength::Month, 4);
    withRelief.relief = relief;
    VatReturnRequest corrected = request(PeriodLength::Month, 4);
    corrected.correctionReason = u"333 Verotarkastuksessa saatu ohjaus"_s;
    VatReturnRequest cash = request(PeriodLength::Month, 4);
    cash.cashBasis = true;
    VatReturnRequest idle = request(PeriodLength::Month, 4);
    idle.noActivity = true;
    const QString may = u"301:250,00\r\n307:120,00\r\n308:130,00\r\n311:500,00\r\n"_s;
    const struct Option {
        const char* name;
        VatReturnRequest request;
        QString text;
    } options[] = {
        // The relief reason is written as its digit.
        {"relief", withRelief,
         vatHeader("K", "5") + may +
             u"315:20000,00\r\n316:1000,00\r\n317:666,67\r\n336:2\r\n999:1"_s},
        {"correction", corrected, vatHeader("K", "5") + may + u"333:1\r\n999:1"_s},
        {"cash basis", cash, vatHeader("K", "5") + may + u"337:1\r\n999:1"_s},
        // Fourteen digits in 198 here too, no 049, the journal not read.
        {"no activity", idle, vatHeader("K", "5", false) + u"056:1\r\n999:1"_s},
    };
    for (const Option& o : options) {
        SCOPED_TRACE(o.name);
        const VatReturn r = HaeAlvTiedotKirjanpidosta(database, o.request);
        EXPECT_EQ(HaeDataALV(r.rows), o.text);
    }
    const VatReturn c = HaeAlvTiedotKirjanpidosta(database, corrected);
    ASSERT_EQ(c.rows.size(), 34);
    EXPECT_EQ(c.rows[32], (RecordRow{u"333"_s, u"Verotarkastuksessa saatu ohjaus"_s, u"1"_s}));
}

// EU acquisitions on which no tax fell left 305 and 306 out of the return,
// which the tax administration refuses beside 313 and 314: the tax is
// written as 0,00 whenever the acquisitions are given, and as it stands
// otherwise.
TEST_F(VatReturnFigures, TheTaxOnEuAcquisitionsStandsBesideThem) {
    database.execute(
        u"INSERT INTO Tilit (Tilinumero, [Tilin nimi], Tilikoodi) VALUES "
        "('4100', 'Tavaraostot EU-maista', '313'), ('4150', 'Palveluostot EU-maista', '314')"_s);
    database.execute(
        u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], [Vienti mk]) VALUES "
        // November: goods without tax, services with their tax and deduction
        "(40, #11/05/2024#, '4100', Null, 800.00), (41, #11/06/2024#, '4150', Null, 200.00), "
        "(42, #11/30/2024#, '2939', '306', -51.00), (43, #11/30/2024#, '2940', '307', 51.00)"_s);
    const VatReturn r = HaeAlvTiedotKirjanpidosta(database, request(PeriodLength::Month, 10));
    EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_EQ(HaeDataALV(r.rows),
              vatHeader("K", "11") +
                  u"305:0,00\r\n306:51,00\r\n307:51,00\r\n313:800,00\r\n314:200,00\r\n999:1"_s);
}

VatReturnRequest withoutProducer(VatReturnRequest r) {
    r.producerId.clear();
    return r;
}

// Without the software producer's business ID the return was not computed
// at all ("Ohjelmiston tuottajan y-tunnus puuttuu"), so it could not be
// shown, printed or saved; and before that, 014 carried "_KP" alone. Now the
// return is whole without it and 014 stays out: only the filing sent to the
// tax administration needs the ID.
TEST_F(VatReturnFigures, TheReturnIsComputedWithoutTheSoftwareProducer) {
    const VatReturn r =
        HaeAlvTiedotKirjanpidosta(database, withoutProducer(request(PeriodLength::Month, 4)));
    EXPECT_TRUE(r.refusal.isEmpty()) << r.refusal.toStdString();
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(HaeDataALV(r.rows),
              QString(vatHeader("K", "5")).remove(u"014:1234567-8_KP\r\n"_s) +
                  u"301:250,00\r\n307:120,00\r\n308:130,00\r\n311:500,00\r\n999:1"_s);
}

TEST_F(VatReturnFigures, ThePeriodAndTheYearAreCheckedBeforeTheJournalIsRead) {
    const struct Case {
        const char* name;
        VatReturnRequest request;
        QString refusal;
    } cases[] = {
        {"month without a period", request(PeriodLength::Month, -1),
         u"Valitse ensin verokausi, jolta alv-ilmoitus muodostetaan."_s},
        {"quarter without a period", request(PeriodLength::Quarter, -1),
         u"Valitse ensin verokausi, jolta alv-ilmoitus muodostetaan."_s},
        {"quarter five", request(PeriodLength::Quarter, 4),
         u"Valitse ensin verokausi, jolta alv-ilmoitus muodostetaan."_s},
        {"no postings", request(PeriodLength::Month, 11), kNoVatData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VatReturn r = HaeAlvTiedotKirjanpidosta(database, c.request);
        EXPECT_EQ(r.refusal, c.refusal);
        EXPECT_FALSE(r.complete());
        EXPECT_EQ(r.rows.size(), 33);
        EXPECT_TRUE(HaeDataALV(r.rows).isEmpty());
    }
    VatReturnRequest badYear = request(PeriodLength::Month, 4);
    badYear.year = u"2024'; DROP TABLE Tilit; --"_s;
    const VatReturn r = HaeAlvTiedotKirjanpidosta(database, badYear);
    EXPECT_TRUE(r.refusal.startsWith(u"Vuosi '"_s));
    EXPECT_FALSE(database.openRecordset(u"SELECT * FROM Tilit"_s).eof());
}

TEST_F(VatReturnFigures, TheReportFormulasComeFromTheSameRecords) {
    const std::optional<ReportCompany> company = reportCompany(database, u"KIRJA"_s);
    ASSERT_TRUE(company);
    const VatReturn may = HaeAlvTiedotKirjanpidosta(database, request(PeriodLength::Month, 4));
    const QList<RptFormula> f = FillRptFormulas(company, HaeDataALV(may.rows));
    const QList<RptFormula> expected = {
        {u"Yhtionimi"_s, u"O'Brien & Pojat Oy"_s},
        {u"Ytunnus"_s, u"7654321-0"_s},
        {u"Yhteyshenkilo"_s, u"Maija O'Brien"_s},
        {u"Puhelin"_s, u"0401234567"_s},
        {u"A010"_s, u"7654321-0"_s},
        {u"A050"_s, u"K"_s},
        {u"A052"_s, u"5"_s},
        {u"A053"_s, u"2024"_s},
        {u"A301"_s, m("250")},
        {u"A307"_s, m("120")},
        {u"A308"_s, m("130")},
        {u"A311"_s, m("500")},
    };
    EXPECT_EQ(f, expected);
    // The apostrophe stays, as a doubled quote inside the formula's text.
    EXPECT_EQ(formulaLine(f[0]), u"Yhtionimi='O''Brien & Pojat Oy'"_s);
    EXPECT_EQ(formulaLine(f[8]), u"A301=250"_s);

    const VatReturn q3 = HaeAlvTiedotKirjanpidosta(database, request(PeriodLength::Quarter, 2));
    const QList<RptFormula> g = FillRptFormulas(company, HaeDataALV(q3.rows));
    ASSERT_EQ(g.size(), 12);
    EXPECT_EQ(g[10], (RptFormula{u"A308"_s, m("-35.50")}));
    EXPECT_EQ(formulaLine(g[10]), u"A308=-35.5"_s);
    // The relief reason, the cash-basis mark and a correction give no formula;
    // an empty record only the company.
    VatReturnRequest all = request(PeriodLength::Month, 4);
    all.relief = VatRelief{m("12000"), m("2880"), m("2880"), u"1 Tilikauden viimeinen verokausi"_s};
    all.cashBasis = true;
    all.correctionReason = u"335 Laintulkintavirhe"_s;
    QStringList names;
    for (const RptFormula& x :
         FillRptFormulas(company, HaeDataALV(HaeAlvTiedotKirjanpidosta(database, all).rows)))
        names << x.name;
    EXPECT_EQ(names.mid(4).join(u' '), u"A010 A050 A052 A053 A301 A307 A308 A311 A315 A316 A317"_s);
    EXPECT_EQ(FillRptFormulas(std::nullopt, QString()).size(), 4);
}

TEST(VatReturnRecord, TheTableIsLaidOutWithEmptyValues) {
    const RecordRows rows = AlustaTaulukkoTA_ALV(vatReturnFieldTable());
    ASSERT_EQ(rows.size(), 33);
    EXPECT_EQ(rows[17],
              (RecordRow{u"308"_s, u"Maksettava vero / palautukseen oikeuttava vero (-)"_s, {}}));
    EXPECT_EQ(rows.first().code, u"000"_s);
    EXPECT_EQ(rows.last().code, u"999"_s);
    for (const RecordRow& r : rows) EXPECT_TRUE(r.value.isEmpty());
}

TEST(VatReturnRecord, TheReliefFollowsTheTurnoverBands) {
    const struct Case {
        const char* turnover;
        const char* tax;
        const char* relief;
    } cases[] = {
        {"12000", "2880", "2880"}, {"15000", "1000", "1000"},      {"30000", "1000", "0"},
        {"22500", "1000", "500"},  {"20000", "1000", "666.6667"},  {"-5", "100", "100"},
        {"0", "100", "100"},       {"29999.99", "1000", "0.0007"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turnover);
        EXPECT_EQ(laskeAlarajahuojennus(m(c.turnover), m(c.tax)), m(c.relief));
    }
    EXPECT_EQ(recordAmount(*laskeAlarajahuojennus(m("20000"), m("1000"))), u"666,67"_s);
    // A relief tax whose middle-band product leaves the money range is refused.
    EXPECT_EQ(laskeAlarajahuojennus(m("20000"), m("900000000000000")), std::nullopt);
}

TEST(VatReturnRecord, RecordAmountsAndFormulaNumbers) {
    EXPECT_EQ(TyviTieto(u"1234,50"_s), u"1234.50"_s);
    EXPECT_EQ(TyviTieto(u"0,00"_s), u"0"_s);
    EXPECT_EQ(TyviTieto(QString()), u"0"_s);
    EXPECT_EQ(recordAmount(m("-1234.5")), u"-1234,50"_s);
    EXPECT_EQ(recordAmount(m("1234567.891")), u"1234567,89"_s);
}

}  // namespace
}  // namespace kx::test
