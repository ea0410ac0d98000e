// The VAT return of the e-filing API window: the shared builder given the
// shipped VSRALVKV table (32 rows, no relief), the one reader for the file,
// the send and the print, the negative-amount warnings and the formulas.

#include "filings/efiling/record_text.h"
#include "filings/vat/vat_return.h"
#include "filings/vat_company.h"
#include "filings/vat_journal.h"
#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <clocale>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings::vat;
namespace efiling = kx::filings::efiling;
namespace db = kx::platform::db;

// November: a negative tax on EU services (306) and so a negative 308;
// December: only deductible tax, a refund in 308.
const QStringList kRefunds = {
    u"INSERT INTO [Päiväkirja] ([Tosite], [Päiväys], [Tili], [Tyvikoodi], [Vienti mk]) VALUES "
    "(19, #11/10/2024#, '2939', '306', 40.00), (20, #12/10/2024#, '2940', '307', 70.00)"_s,
};

class VatEfilingReturn : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
        database = companyFromTemplate(u"KIRJA"_s, folder.file(u"KP012024.mdb"_s),
                                       kJournal + kRefunds);
        core::TyoKansio = folder.path();
    }
    void TearDown() override {
        core::TyoKansio.clear();
        QLocale::setDefault(QLocale::system());
        database = db::Database();
    }
    VatReturnRequest request(PeriodLength length, int period) const {
        VatReturnRequest r = journalRequest(length, period);
        r.fieldTable = vsralvkvFieldTable();
        return r;
    }

    TempFolder folder;
    db::Database database;
    platform::ui::ScriptedPrompts prompts;
};

TEST_F(VatEfilingReturn, TheShippedTableGivesThirtyTwoRowsWithoutTheReliefReason) {
    const FieldTable table = vsralvkvFieldTable();
    EXPECT_EQ(table.entries.size(), 36);
    const RecordRows rows = AlustaTaulukkoTA_ALV(table);
    ASSERT_EQ(rows.size(), 32);
    EXPECT_EQ(rows[30], (RecordRow{u"337"_s, u"Maksuperusteinen arvonlisävero"_s, {}}));
    EXPECT_EQ(rows.last().code, u"999"_s);
    for (const RecordRow& r : rows) {
        EXPECT_NE(r.code, u"336"_s);
        EXPECT_TRUE(r.value.isEmpty());
    }
    EXPECT_EQ(table.entries.mid(32),
              (QStringList{u"332 Laskuvirhe / Ilmoituksen täyttövirhe"_s,
                           u"333 Verotarkastuksessa saatu ohjaus"_s,
                           u"334 Oikeuskäytännön muutos"_s, u"335 Laintulkintavirhe"_s}));
}

TEST_F(VatEfilingReturn, TheSendTextAndTheFileAreTheGoldenOnesWithTheFlagsAsOne) {
    VatReturnRequest corrected = request(PeriodLength::Month, 4);
    corrected.correctionReason = u"334 Oikeuskäytännön muutos"_s;
    corrected.cashBasis = true;
    VatReturnRequest idle = request(PeriodLength::Month, 4);
    idle.noActivity = true;
    idle.correctionReason = u"332 Laskuvirhe / Ilmoituksen täyttövirhe"_s;
    const QString may = u"301:250,00\r\n307:120,00\r\n308:130,00\r\n311:500,00\r\n"_s;
    const struct Case {
        const char* name;
        VatReturnRequest request;
        int rows;
        QString text;
    } cases[] = {
        {"May", request(PeriodLength::Month, 4), 32, vatHeader("K", "5") + may + u"999:1"_s},
        {"third quarter", request(PeriodLength::Quarter, 2), 32,
         vatHeader("Q", "3") +
             u"301:1024,00\r\n307:1059,50\r\n308:-35,50\r\n309:300,00\r\n999:1"_s},
        // The cash-basis mark and the correction reason are flags: "1", never "1,00".
        {"correction on cash basis", corrected, 33,
         vatHeader("K", "5") + may + u"337:1\r\n334:1\r\n999:1"_s},
        // A correction of a period without activity: its row above 999 too.
        {"no activity corrected", idle, 33,
         vatHeader("K", "5", false) + u"056:1\r\n332:1\r\n999:1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VatReturn r = HaeAlvTiedotKirjanpidosta(database, c.request);
        ASSERT_TRUE(r.complete()) << r.refusal.toStdString();
        ASSERT_EQ(r.rows.size(), c.rows);
        EXPECT_EQ(r.rows.last().code, u"999"_s);
        EXPECT_EQ(HaeDataALV(r.rows), c.text);
        // The saved file holds the very text that is sent, in Windows-1252.
        QString name = folder.file(u"alv.txt"_s);
        QFile::remove(name);
        ASSERT_TRUE(efiling::TallennaTiedostoTA_JA_ALV(HaeDataALV(r.rows), name, u"C"_s,
                                                       u"Kausiveroilmoitus"_s));
        EXPECT_EQ(readFileBytes(name), c.text.toLatin1());
    }
}

TEST_F(VatEfilingReturn, ANegativeAmountWarnsExceptARefundIn308) {
    const struct Case {
        const char* name;
        int month;
        QStringList warnings;
    } cases[] = {
        {"negative EU services tax", 10,
         {negativeAmountMessage(u"Vero EU-palveluostoista"_s, u"-40,00"_s)}},
        {"refund", 11, {}},
        {"payable", 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VatReturn r = HaeAlvTiedotKirjanpidosta(database, request(PeriodLength::Month, c.month));
        ASSERT_TRUE(r.complete());
        EXPECT_EQ(r.negativeAmounts, c.warnings);
    }
    EXPECT_EQ(negativeAmountMessage(u"Vero EU-palveluostoista"_s, u"-40,00"_s),
              u"Arvonlisävero - Vero EU-palveluostoista: Tarkista raportista 'Alv-laskelma - "
              "erittely' ovatko kirjaukset oikein. Ilmoitukseen tulee negatiivinen määrä "
              "(-40,00)."_s);
    const VatReturn december = HaeAlvTiedotKirjanpidosta(database, request(PeriodLength::Month, 11));
    EXPECT_EQ(HaeDataALV(december.rows), vatHeader("K", "12") + u"307:70,00\r\n308:-70,00\r\n999:1"_s);
}

TEST_F(VatEfilingReturn, AmountsCarryACommaWhateverTheLocale) {
    const QString golden = vatHeader("K", "5") +
                           u"301:250,00\r\n307:120,00\r\n308:130,00\r\n311:500,00\r\n999:1"_s;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Finnish, QLocale::Finland)}) {
        SCOPED_TRACE(locale.name().toStdString());
        core::setUserLocale(locale);
        QLocale::setDefault(locale);
        const VatReturn r = HaeAlvTiedotKirjanpidosta(database, request(PeriodLength::Month, 4));
        EXPECT_EQ(HaeDataALV(r.rows), golden);
    }
    core::setUserLocale(std::nullopt);
}

TEST_F(VatEfilingReturn, ThePrintGetsTheCompanyAndAFormulasOnly) {
    VatReturnRequest cash = request(PeriodLength::Month, 4);
    cash.cashBasis = true;
    const VatReturn r = HaeAlvTiedotKirjanpidosta(database, cash);
    const QStringList formulas =
        efiling::FillRptFormulas(efiling::lueYhtionTiedot(database, u"KIRJA"_s), HaeDataALV(r.rows));
    ASSERT_GE(formulas.size(), 4);
    EXPECT_EQ(formulas.first(), u"Yhtionimi='OBrien & Pojat Oy'"_s);
    EXPECT_EQ(formulas.mid(4),
              (QStringList{u"A010='7654321-0'"_s, u"A050='K'"_s, u"A052='5'"_s, u"A053='2024'"_s,
                           u"A301=250.00"_s, u"A307=120.00"_s, u"A308=130.00"_s,
                           u"A311=500.00"_s}));
}

}  // namespace
}  // namespace kx::test
