// The direct-debit file: byte for byte against a golden file, the day's
// names .1 to .9, the accounts in machine form (a Finnish IBAN by its
// characters 5 to 18, a foreign one refused), whole cents with the half to
// the even cent, and what every refusal leaves behind.

#include "invoicing/bankfiles/direct_debit.h"
#include "dispatch/invoice_selection.h"
#include "ledger_fixture.h"

#include "platform/error.h"
#include "platform/windows1252.h"

#include <QDir>

namespace kx::test {
namespace {

using invoicing::SuoraveloitusAjo;
using invoicing::SuoraveloitusTulos;
using platform::Money;
using platform::Value;
namespace answer = platform::ui::answer;

Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 5, 30));

class DirectDebit : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        customer(1, "Äijälä Oy", "FI21 1234 5600 0007 85");
        customer(2, "Tilinumero Tmi", "123456-785");
        customer(3, "Tilitön Tmi", "");
        customer(4, "Ulkomaa GmbH", "DE89 3704 0044 0532 0130 00");
        customer(5, "Paperi Oy", "123456-785", "PAPERILASKU");
        invoice(1001, 1, "1.25", "12 32");
        invoice(1002, 2, "10.005", "12344");
        invoice(1003, 1, "-5.00", "");      // a credit note: never debited
        invoice(1004, 3, "20.00", "");      // no account: left out
        invoice(1005, 5, "30.00", "1232");  // not a direct-debit customer
        invoice(1010, 4, "40.00", "1232");
    }
    void customer(int n, const char* name, const char* account,
                  const char* method = "SUORAVELOITUS") {
        ledger.run(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Suoraveloitustili, Laskutustapa) "
            "VALUES (?, ?, ?, ?)",
            {Value(n), Value(QString::fromUtf8(name)), Value(QString::fromUtf8(account)),
             Value(QString::fromLatin1(method))});
    }
    void invoice(int n, int customerNumber, const char* total, const char* reference,
                 bool due = true) {
        ledger.run(
            "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Yht_mk, Pankkiviite) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {Value(n), Value(customerNumber), Value(QDate(2026, 12, 1)),
             due ? Value(QDate(2026, 12, 31)) : Value(), Value(eur(total)),
             Value(QString::fromLatin1(reference))});
    }
    // The criteria dialog's invoice-number range as the dispatcher hands it.
    SuoraveloitusAjo run(int from = 1001, int to = 1005, bool showOnly = false) {
        SuoraveloitusAjo ajo;
        ajo.maarittelyt.hakemisto = folder() + "SV";
        ajo.maarittelyt.pankkiryhma = "OKOY";
        ajo.maarittelyt.pankkitili = "FI21 1234 5600 0007 85";
        ajo.maarittelyt.laskuttajatunnus = "123456789";
        ajo.maarittelyt.kirjanpitotili = "1910";
        ajo.rajaus = dispatch::invoiceSelectionCondition(
            {"Laskut.Laskunro >= ? And Laskut.Laskunro <= ?", {Value(from), Value(to)}}, false);
        ajo.naytaVain = showOnly;
        ajo.nyt = kNow;
        return ajo;
    }
    QString folder() { return ledger.folder.path(); }
    QStringList files() {
        return QDir(folder()).entryList({"SV*", "*.txt"}, QDir::Files | QDir::CaseSensitive);
    }
    QString lastMessage() {
        return ledger.prompts.shown().empty() ? QString() : ledger.prompts.last().prompt;
    }

    Ledger ledger;
};

TEST_F(DirectDebit, TheFileOfTheDayIsWrittenByteForByteAndAgainUnderTheNextName) {
    const SuoraveloitusTulos first = invoicing::MuodostaSuoraveloitus(ledger.db, run());
    ASSERT_TRUE(first.tallennettu) << lastMessage().toStdString();
    EXPECT_EQ(first.tiedosto, folder() + "SV1214.1");
    const QByteArray bytes = readFileBytes(first.tiedosto);
    const QString golden = fixturePath("invoicing/direct_debit_SV1214.1");
    if (qEnvironmentVariableIsSet("KX_WRITE_GOLDEN")) writeFileBytes(golden, bytes);
    EXPECT_EQ(bytes, readFileBytes(golden));
    EXPECT_EQ(lastMessage(), "Suoraveloitusaineisto muodostettu.\n\nTiedostonimi " + folder() +
                                 "SV1214.1\n\nLaskuja 2 kpl, 11,25 e");
    EXPECT_EQ(ledger.prompts.last().title, "Suoraveloitusaineiston muodostus");

    // Each record is 120 characters and CR LF, the last one too.
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.last().isEmpty());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].size(), 121);
        EXPECT_TRUE(lines[i].endsWith('\r'));
    }
    const QString payer = platform::decodeWindows1252(lines[1]);
    EXPECT_EQ(payer.mid(16, 14), "12345600000785");  // the payer's IBAN in machine form
    EXPECT_EQ(payer.mid(30, 11), "00000000125");
    EXPECT_EQ(payer.mid(44, 14), "12345600000785");  // the biller's IBAN likewise
    EXPECT_EQ(payer.mid(58, 19), QString::fromUtf8("Äijälä Oy          "));
    EXPECT_EQ(payer.mid(77, 20), "00000000000000001232");
    EXPECT_EQ(payer.mid(97, 23), "1001 1.12.2026         ");
    // 10.005 is 10.00 by the half to the even cent.
    EXPECT_EQ(platform::decodeWindows1252(lines[2]).mid(30, 11), "00000001000");
    EXPECT_EQ(platform::decodeWindows1252(lines[3]).left(27), "900000350000002000000001125");

    const SuoraveloitusTulos second = invoicing::MuodostaSuoraveloitus(ledger.db, run());
    ASSERT_TRUE(second.tallennettu);
    EXPECT_EQ(second.tiedosto, folder() + "SV1214.2");
    EXPECT_EQ(readFileBytes(second.tiedosto), bytes);
}

TEST_F(DirectDebit, ATenthRunOfTheDayIsRefused) {
    for (int n = 1; n <= 9; ++n) writeFileBytes(folder() + "SV1214." + QString::number(n), "x");
    ledger.prompts.clear();
    const SuoraveloitusTulos r = invoicing::MuodostaSuoraveloitus(ledger.db, run());
    EXPECT_FALSE(r.tallennettu);
    EXPECT_TRUE(r.teksti.isEmpty());
    EXPECT_EQ(lastMessage(),
              "Tiedoston luontivirhe.  Tarkista tiedostonimet.\n"
              "Tarkista onko samalle päivälle jo 9 tiedostoa\n"
              "samaan pankkiin.  Poista saman päivän muut\n"
              "tiedostot.");
    EXPECT_EQ(readFileBytes(folder() + "SV1214.9"), "x");
    // An empty file of a taken name counts as free.
    writeFileBytes(folder() + "SV1214.4", "");
    EXPECT_EQ(invoicing::MuodostaSuoraveloitus(ledger.db, run()).tiedosto, folder() + "SV1214.4");
}

TEST_F(DirectDebit, ShowingBuildsTheTextAndWritesNothing) {
    const SuoraveloitusTulos r = invoicing::MuodostaSuoraveloitus(ledger.db, run(1001, 1005, true));
    EXPECT_FALSE(r.tallennettu);
    EXPECT_EQ(r.laskuja, 2);
    EXPECT_EQ(r.teksti.count("\r\n"), 4);
    EXPECT_TRUE(ledger.prompts.shown().empty());
    EXPECT_TRUE(files().isEmpty());
}

// A foreign IBAN does not fit the domestic account field: the invoice is
// refused with the account message, and no file is made.
TEST_F(DirectDebit, AForeignPayerAccountIsRefused) {
    const SuoraveloitusTulos r = invoicing::MuodostaSuoraveloitus(ledger.db, run(1001, 1010));
    EXPECT_FALSE(r.tallennettu);
    EXPECT_EQ(lastMessage(), "Pankkitili virheellinen, asiakasnumero 4");
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(DirectDebit, TheDefinitionsAreCheckedBeforeAnyName) {
    const struct {
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {
        {"pankkiryhma", "",
         "Kaikki määrittelytiedot on merkittävä ennen kuin suoraveloitustiedosto "
         "voidaan tallentaa.\n\nKeskeytys"},
        {"pankkitili", "DE89 3704 0044 0532 0130 00",
         "Laskuttajan tili DE89 3704 0044 0532 0130 00 virheellinen.\n\nKeskeytys"},
        {"laskuttajatunnus", "12345678", "Laskuttajan tunnus on virheellinen.\n\nKeskeytys"},
        {"laskuttajatunnus", "1234567890", "Laskuttajan tunnus on virheellinen.\n\nKeskeytys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SuoraveloitusAjo ajo = run();
        QString& field = QByteArray(c.field) == "pankkiryhma"  ? ajo.maarittelyt.pankkiryhma
                         : QByteArray(c.field) == "pankkitili" ? ajo.maarittelyt.pankkitili
                                                               : ajo.maarittelyt.laskuttajatunnus;
        field = QString::fromUtf8(c.value);
        ledger.prompts.clear();
        const SuoraveloitusTulos r = invoicing::MuodostaSuoraveloitus(ledger.db, ajo);
        EXPECT_TRUE(r.tiedosto.isEmpty());
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(files().isEmpty());
}

// The old file of a whole name stays until the new one is complete: a run
// that stops at an invoice after the question leaves it as it was.
TEST_F(DirectDebit, AWholeNameIsReplacedOnlyByACompleteFile) {
    invoice(1006, 1, "3.00", "1232", false);
    const QString name = folder() + "suoraveloitus.txt";
    writeFileBytes(name, "vanha");
    SuoraveloitusAjo ajo = run(1001, 1006);
    ajo.maarittelyt.hakemisto = name;
    ledger.prompts.answer(answer::Ok);
    const SuoraveloitusTulos stopped = invoicing::MuodostaSuoraveloitus(ledger.db, ajo);
    EXPECT_EQ(
        ledger.prompts.shown().at(0).prompt,
        "Suoraveloitus, tiedoston luonti.  Entinen tiedosto\npoistetaan.  Tiedostonimi: " + name);
    EXPECT_EQ(lastMessage(), "Eräpäivä puuttuu, laskunro 1006");
    EXPECT_EQ(stopped.teksti.count("\r\n"), 3);  // what was built before the invoice
    EXPECT_EQ(readFileBytes(name), "vanha");

    ledger.prompts.clear();
    SuoraveloitusAjo cancelled = run();
    cancelled.maarittelyt.hakemisto = name;
    ledger.prompts.answer(answer::Cancel);
    EXPECT_FALSE(invoicing::MuodostaSuoraveloitus(ledger.db, cancelled).tallennettu);
    EXPECT_EQ(readFileBytes(name), "vanha");

    cancelled.naytaVain = true;  // showing never asks
    ledger.prompts.clear();
    EXPECT_EQ(invoicing::MuodostaSuoraveloitus(ledger.db, cancelled).laskuja, 2);
    EXPECT_TRUE(ledger.prompts.shown().empty());

    SuoraveloitusAjo replaced = run();
    replaced.maarittelyt.hakemisto = name;
    ledger.prompts.answer(answer::Ok);
    EXPECT_TRUE(invoicing::MuodostaSuoraveloitus(ledger.db, replaced).tallennettu);
    EXPECT_EQ(readFileBytes(name), readFileBytes(fixturePath("invoicing/direct_debit_SV1214.1")));
}

TEST_F(DirectDebit, OnlyEuroInAnyLetterCaseGivesCurrencyCode1) {
    const struct {
        const char* currency;
        const char* code;
    } cases[] = {{"EURO", "1"}, {"euro", "1"}, {"Euro", "1"}, {"EUR", "0"}, {"MK", "0"}, {"", "0"}};
    for (const auto& c : cases) {
        SuoraveloitusAjo ajo = run(1001, 1005, true);
        ajo.maarittelyt.rahayksikko = QString::fromLatin1(c.currency);
        EXPECT_EQ(invoicing::MuodostaSuoraveloitus(ledger.db, ajo).teksti.mid(29, 1), c.code)
            << c.currency;
    }
}

// A file that cannot be written is the error handler's message, never the
// closing message of a saved file.
TEST_F(DirectDebit, AWriteFailureIsToldAndNothingIsLeft) {
    SuoraveloitusAjo ajo = run();
    ajo.maarittelyt.hakemisto = folder() + "puuttuu/SV";
    ledger.prompts.answer(answer::Cancel);
    const SuoraveloitusTulos r = invoicing::MuodostaSuoraveloitus(ledger.db, ajo);
    EXPECT_FALSE(r.tallennettu);
    ASSERT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith("Virhetilanne 76:")) << lastMessage().toStdString();
    EXPECT_FALSE(QDir(folder() + "puuttuu").exists());
}

TEST_F(DirectDebit, MissingReferenceAndNoInvoices) {
    invoice(1007, 2, "3.00", " ");
    ledger.prompts.clear();
    EXPECT_FALSE(invoicing::MuodostaSuoraveloitus(ledger.db, run(1007, 1007)).tallennettu);
    EXPECT_EQ(lastMessage(), "Pankkiviite puuttuu, laskunro 1007");
    ledger.prompts.clear();
    const SuoraveloitusTulos none = invoicing::MuodostaSuoraveloitus(ledger.db, run(1003, 1004));
    EXPECT_EQ(lastMessage(), "Suoraveloituslaskuja ei löydy.");
    EXPECT_TRUE(none.teksti.isEmpty());
    ledger.prompts.clear();
    invoicing::MuodostaSuoraveloitus(ledger.db, run(2000, 2001));
    EXPECT_EQ(lastMessage(), "Suoraveloituslaskuja ei löydy.\n\nKeskeytys!");
    EXPECT_TRUE(files().isEmpty());
}

TEST(DirectDebitPieces, CentsRoundHalfToEvenAndRecordsAreChecked) {
    const struct {
        const char* amount;
        qint64 cents;
    } cases[] = {{"1.25", 125},     {"0.005", 0},  {"0.015", 2}, {"10.005", 1000},
                 {"10.0051", 1001}, {"-0.80", 80}, {"-0.025", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(invoicing::wholeCents(eur(c.amount)), c.cents) << c.amount;
    EXPECT_NO_THROW(invoicing::checkRecordLength(QString(120, u'0'), 120, 1));
    EXPECT_THROW(invoicing::checkRecordLength(QString(119, u'0'), 120, 1), platform::Error);
    EXPECT_THROW(invoicing::checkRecordLength(QString(121, u'0'), 120, 1), platform::Error);
}

TEST(DirectDebitPieces, AccountsInMachineForm) {
    platform::ui::ScriptedPrompts prompts;
    const struct {
        const char* account;
        const char* machine;
    } cases[] = {{"FI21 1234 5600 0007 85", "12345600000785"},
                 {"fi2112345600000785", "12345600000785"},
                 {"123456-785", "12345600000785"},
                 {"DE89 3704 0044 0532 0130 00", "VIRHE"},
                 {"FI21 1234 5600 0007 86", "VIRHE"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(invoicing::directDebitAccount(QString::fromLatin1(c.account)), c.machine)
            << c.account;
}

TEST(DirectDebitPieces, TheFileEndsWithOneLineBreak) {
    EXPECT_EQ(invoicing::suoraveloitusTiedostoksi("0\r\n3\r\n\r\n9\r\n\r\n"), "0\r\n3\r\n9\r\n");
}

}  // namespace
}  // namespace kx::test
