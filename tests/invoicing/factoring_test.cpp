// The factoring transfer file: byte for byte against golden files for the
// codes "OP" and "MR", the password (in the file only, shown as "*", stored
// protected, the file mode 0600), the cash discount of the payment terms and
// the transfer-list number.

#include "invoicing/bankfiles/factoring.h"
#include "dispatch/invoice_selection.h"
#include "ledger_fixture.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "platform/secrets/secrets.h"
#include "platform/windows1252.h"

#include <sys/stat.h>
#include <QDir>

namespace kx::test {
namespace {

using invoicing::RahoitusAjo;
using invoicing::RahoitusTulos;
using platform::Money;
using platform::Value;
namespace answer = platform::ui::answer;

// Dereferences the parse result unchecked, so the text must be a valid amount with a decimal
// point.
Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// A fixed moment keeps the output equal to the golden files and gives the 261214 in the expected
// file name.
const QDateTime kNow(QDate(2026, 12, 14), QTime(14, 7));

class Factoring : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        // Keys are kept inside the test's own folder, so protecting a password does not touch the
        // user's real keys. The setting is global and has to be undone in TearDown.
        platform::secrets::setKeyFolder(ledger.folder.path() + "keys/");
        ledger.run("INSERT INTO Yhtio (Nimi) VALUES (?)", {Value(QString::fromUtf8("Myyjä Oy"))});
        // The spellings FACTORING and FAKTORING both mark a financed customer, the latter even
        // with more text after it. PAPERILASKU does not.
        customer(1234, "Sähkö Oy", "FACTORING");
        customer(123, "Åke Ab", "FAKTORING VERKKOLASKU");
        customer(5, "Paperi Oy", "PAPERILASKU");
        // The number ranges separate the tests: 1 to 5 for code OP, 11 to 13 for MR, and 20 for
        // the discount. A negative total is a credit. Changing an amount here changes the golden
        // files as well.
        invoice(1, 1234, "1.25", "30 pv netto, 14 pv -2 %");
        invoice(2, 1234, "-0.80", "");
        invoice(3, 1234, "0.00", "");  // a zero total is never handed over
        invoice(4, 5, "9.00", "");     // not a financed customer
        invoice(11, 123, "1.00", "14 pv netto");
        invoice(12, 123, "0.25", "");
        invoice(13, 123, "-0.20", "");
        invoice(20, 1234, "200.00", "30 pv netto, 14 pv -2 %");
    }
    void TearDown() override { platform::secrets::setKeyFolder({}); }
    void customer(int n, const char* name, const char* method) {
        ledger.run(
            "INSERT INTO Asiakk (Asiakasnum, Nimi, Katuosoite, Postinro, Postitmp, YTunnus, "
            "Laskutustapa) VALUES (?, ?, ?, '00100', ?, '1234567-8', ?)",
            {Value(n), Value(QString::fromUtf8(name)), Value(QString::fromUtf8("Länsikatu 1")),
             Value(QString::fromUtf8("Helsinki")), Value(QString::fromLatin1(method))});
    }
    // The invoice date is fixed at 1.12.2026, from which the discount dates are counted. With due
    // false the due date is stored as null, and an empty reference is stored as empty text; both
    // cases are refused further down.
    void invoice(int n, int customerNumber, const char* total, const char* terms,
                 const char* reference = "1232", bool due = true) {
        ledger.run(
            "INSERT INTO Laskut (Laskunro, As_nro, Paivays, Erapv, Yht_mk, Maksuehto, "
            "Pankkiviite) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Value(n), Value(customerNumber), Value(QDate(2026, 12, 1)),
             due ? Value(QDate(2026, 12, 31)) : Value(), Value(eur(total)),
             Value(QString::fromUtf8(terms)), Value(QString::fromLatin1(reference))});
    }
    // Builds a run that is complete except for what a test varies. The file name is a stem, to
    // which the run adds the date and a counter, giving LR261214.1. The number 41 is the last one
    // used, so accepting a new one gives 42.
    RahoitusAjo run(int from, int to, const char* code, const char* password,
                    bool showOnly = false) {
        RahoitusAjo ajo;
        ajo.maarittelyt.tiedostonimi = folder() + "LR";
        ajo.maarittelyt.ytunnus = "7654321-0";
        ajo.maarittelyt.sopimusnumero = "12";
        ajo.maarittelyt.rahoitusyhtio = QString::fromLatin1(code);
        ajo.maarittelyt.salasana = QString::fromLatin1(password);
        ajo.maarittelyt.sovellustunnus = "AB";
        ajo.maarittelyt.siirtoluettelonro = "41";
        ajo.rajaus = dispatch::invoiceSelectionCondition(
            {"Laskut.Laskunro >= ? And Laskut.Laskunro <= ?", {Value(from), Value(to)}}, true);
        ajo.naytaVain = showOnly;
        ajo.nyt = kNow;
        return ajo;
    }
    // File names are appended directly, so the path has to end in a separator.
    QString folder() { return ledger.folder.path(); }
    // Returns empty text when nothing was shown, since there is then no last prompt to read.
    QString lastMessage() {
        return ledger.prompts.shown().empty() ? QString() : ledger.prompts.last().prompt;
    }
    // The file ends in an empty line, so the split yields two empty entries after the total
    // record. Counts of records must allow for both.
    QStringList records(const QString& path) {
        return platform::decodeWindows1252(readFileBytes(path)).split("\r\n");
    }
    void expectGolden(const QString& path, const char* name) {
        const QByteArray bytes = readFileBytes(path);
        const QString golden = fixturePath(QStringLiteral("invoicing/") + name);
        // With this variable set the golden file is overwritten first, so the comparison below
        // compares the output with itself. Such a run renews the expectation and proves nothing.
        if (qEnvironmentVariableIsSet("KX_WRITE_GOLDEN")) writeFileBytes(golden, bytes);
        EXPECT_EQ(bytes, readFileBytes(golden)) << name;
        EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
        const QList<QByteArray> lines = bytes.split('\n');
        // Splitting at the line feed leaves the carriage return on the line, so 401 bytes mean a
        // record of 400. The last two pieces, the empty line and the end, are left out. Bytes are
        // counted, so a character written as two would show up here.
        for (qsizetype i = 0; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 401) << i;
    }

    Ledger ledger;
};

TEST_F(Factoring, CodeOPCarriesThePasswordInTheFileOnly) {
    ledger.prompts.answer(answer::Yes);  // a new transfer-list number
    // The code is given in lower case and comes back as "OP". Of invoices 1 to 5 just two are
    // handed over, 1.25 as an invoice and -0.80 as a credit.
    const RahoitusTulos r = invoicing::MuodostaRahoitusaineisto(ledger.db, run(1, 5, "op", "abcd"));
    ASSERT_TRUE(r.tallennettu) << lastMessage().toStdString();
    EXPECT_EQ(r.tiedosto, folder() + "LR261214.1");
    EXPECT_EQ(r.rahoitusyhtio, "OP");
    EXPECT_EQ(r.siirtoluettelonro, "000042");
    expectGolden(r.tiedosto, "factoring_op.txt");

    const QStringList rec = records(r.tiedosto);
    // Fatal, because the records are indexed below. The eight entries are the header, four records
    // in two pairs, the total, and two empty pieces from the end of the file.
    ASSERT_EQ(rec.size(), 8);  // header, two pairs, total, the empty line
    EXPECT_EQ(rec[0].mid(73, 6), "000042");
    // A password of four characters is padded with blanks to the field's six, which keeps the
    // columns after it in place.
    EXPECT_EQ(rec[0].mid(79, 6), "abcd  ");
    EXPECT_EQ(rec[0].mid(176, 3), "D99");
    // Names are put in upper case and the national letters become single 7-bit characters: Ä is
    // "[", Ö is "\" and Å is "]". The name keeps its length, and blanks fill it to 30.
    EXPECT_EQ(rec[0].mid(43, 30), "MYYJ[ OY" + QString(22, u' '));
    EXPECT_EQ(rec[1].mid(11, 10), "1234      ");
    EXPECT_EQ(rec[1].mid(31, 30), "S[HK\\ OY" + QString(22, u' '));
    EXPECT_EQ(rec[1].mid(91, 20), "L[NSIKATU 1         ");
    EXPECT_EQ(rec[2].mid(11, 10), "1234      ");
    // The first two digits tell an invoice, 01, from a credit, 02, and the amount follows in cents
    // without a sign: 1.25 is 125. The credit of -0.80 below is therefore 02 and 80.
    EXPECT_EQ(rec[2].mid(46, 14), "01000000000125");
    EXPECT_EQ(rec[2].mid(66, 6), "261215");  // 14 days after the invoice date
    // 2 % of 1.25 is 0.025: the half goes to the even cent.
    EXPECT_EQ(rec[2].mid(102, 12), "000000000002");
    EXPECT_EQ(rec[4].mid(46, 14), "02000000000080");
    // Invoices and credits are totalled apart, not netted: one invoice of 125 cents and one credit
    // of 80.
    EXPECT_EQ(rec[5].mid(32, 44), "00000100000100000000001250000010000000000080");

    // The box shows asterisks; no message ever carries the password.
    EXPECT_EQ(r.teksti.mid(79, 6), "******");
    EXPECT_FALSE(r.teksti.contains("abcd"));
    for (const auto& shown : ledger.prompts.shown()) EXPECT_FALSE(shown.prompt.contains("abcd"));
    EXPECT_EQ(lastMessage(), "Factoring aineisto muodostettu.\n\nTiedostonimi " + folder() +
                                 "LR261214.1\nLaskuja 1 kpl, 1,25 EUR\nHyvityksiä 1 kpl, 0,80 EUR");

    struct stat st {};
    // The name is converted to the file system's encoding because stat takes raw bytes. The mask
    // below removes the file type bits and leaves the permissions.
    ASSERT_EQ(::stat(QFile::encodeName(r.tiedosto).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(Factoring, CodeMRNeedsNoPasswordAndTotalsTheInvoicesAndCredits) {
    // Declining a new number keeps the given one: the result holds "7" as typed, while the record
    // carries it padded to six digits.
    ledger.prompts.answer(answer::No);
    RahoitusAjo ajo = run(11, 13, "mr", "");
    ajo.maarittelyt.siirtoluettelonro = "7";
    const RahoitusTulos r = invoicing::MuodostaRahoitusaineisto(ledger.db, ajo);
    ASSERT_TRUE(r.tallennettu) << lastMessage().toStdString();
    EXPECT_EQ(r.rahoitusyhtio, "MR");
    EXPECT_EQ(r.siirtoluettelonro, "7");
    expectGolden(r.tiedosto, "factoring_mr.txt");
    const QStringList rec = records(r.tiedosto);
    // Three invoices make three pairs, so there are two records more than in the OP test.
    ASSERT_EQ(rec.size(), 10);
    EXPECT_EQ(rec[0].mid(73, 6), "000007");
    EXPECT_EQ(rec[0].mid(79, 6), "      ");
    EXPECT_EQ(rec[0].mid(176, 3), "   ");
    EXPECT_EQ(rec[0].mid(32, 6), "000012");
    // With this code the customer number is filled with zeros to six digits before the blanks,
    // whereas OP writes it as it is.
    EXPECT_EQ(rec[1].mid(11, 10), "000123    ");
    EXPECT_EQ(rec[1].mid(31, 6), "]KE AB");
    // Without a percentage in the terms both the discount date and the amount are zeros, not
    // blanks.
    EXPECT_EQ(rec[2].mid(66, 6), "000000");  // "14 pv netto" gives no discount
    EXPECT_EQ(rec[2].mid(102, 12), "000000000000");
    const QString total = rec[7];
    EXPECT_EQ(total.mid(4, 1), "9");
    // Invoices 11 and 12 add up to 1.00 + 0.25 = 1.25, and the credit 13 is counted by itself with
    // 0.20.
    EXPECT_EQ(total.mid(32, 6), "000002");
    EXPECT_EQ(total.mid(38, 6), "000002");
    EXPECT_EQ(total.mid(44, 13), "0000000000125");
    EXPECT_EQ(total.mid(57, 6), "000001");
    EXPECT_EQ(total.mid(63, 13), "0000000000020");
    EXPECT_EQ(rec[8], "");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(r.tiedosto).constData(), &st), 0);
    // The exact mode depends on the user's umask, so the test asks merely that the group or others
    // can read the file.
    EXPECT_NE(st.st_mode & 0044, 0u);  // no password in it: the ordinary mode
}

TEST_F(Factoring, RefusalsLeaveNoFile) {
    // A missing password stops OP and also an unknown code, while MR gets past that and is stopped
    // by its contract number, where a single blank counts as missing.
    const struct {
        const char* code;
        const char* password;
        const char* contract;
        const char* message;
    } cases[] = {
        {"OP", "", "12",
         "Kaikki määrittelytiedot on merkittävä ennen kuin tiedosto voidaan "
         "tallentaa.\n\nKeskeytys"},
        {"XY", "", "12",
         "Kaikki määrittelytiedot on merkittävä ennen kuin tiedosto voidaan "
         "tallentaa.\n\nKeskeytys"},
        {"MR", "", " ",
         "Kaikki määrittelytiedot on merkittävä ennen kuin tiedosto voidaan "
         "tallentaa.\n\nKeskeytys"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RahoitusAjo ajo = run(1, 5, c.code, c.password);
        ajo.maarittelyt.sopimusnumero = QString::fromLatin1(c.contract);
        // Clearing first makes sure that the message checked belongs to this case and not to the
        // one before.
        ledger.prompts.clear();
        EXPECT_FALSE(invoicing::MuodostaRahoitusaineisto(ledger.db, ajo).tallennettu);
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
    }
    // Another code with a password goes on, but does not write it.
    ledger.prompts.clear();
    // A show run gets as far as the text without a prompt. The password column stays blank, since
    // the header takes the password for OP and not for this code.
    const RahoitusTulos other =
        invoicing::MuodostaRahoitusaineisto(ledger.db, run(1, 5, "xy", "salis", true));
    EXPECT_EQ(other.teksti.mid(79, 6), "      ");
    EXPECT_FALSE(other.teksti.contains("salis"));
    EXPECT_TRUE(ledger.prompts.shown().empty());

    // Both are otherwise valid invoices of a financed customer: 30 lacks the reference and 31 the
    // due date, so each reaches its own check.
    invoice(30, 1234, "5.00", "", "", true);
    invoice(31, 1234, "5.00", "", "1232", false);
    const struct {
        int number;
        const char* message;
    } stops[] = {{30, "Pankkiviite puuttuu, laskunro 30"}, {31, "Eräpäivä puuttuu, laskunro 31"}};
    for (const auto& s : stops) {
        ledger.prompts.clear();
        // The question about a new transfer-list number comes before the invoices are checked, so
        // an answer is needed even for a run that is refused.
        ledger.prompts.answer(answer::No);
        const RahoitusTulos r =
            invoicing::MuodostaRahoitusaineisto(ledger.db, run(s.number, s.number, "MR", ""));
        EXPECT_FALSE(r.tallennettu);
        EXPECT_EQ(lastMessage(), QString::fromUtf8(s.message));
        EXPECT_EQ(r.teksti.count("\r\n"), 2);  // the header and this invoice's customer
    }
    ledger.prompts.clear();
    // Invoice 3 has a zero total and invoice 4 belongs to a customer who is not financed, so the
    // range exists but nothing in it qualifies.
    invoicing::MuodostaRahoitusaineisto(ledger.db, run(3, 4, "MR", "", true));
    EXPECT_EQ(lastMessage(), "Laskuja ei löydy.\n\nKeskeytys!");
    // Checked once after all the refusals, so a file left by any of them fails the test.
    EXPECT_TRUE(QDir(folder()).entryList({"LR*"}, QDir::Files).isEmpty());
}

TEST_F(Factoring, TheTransferListNumberWraps) {
    ledger.prompts.answer(answer::Yes);
    RahoitusAjo ajo = run(11, 13, "MR", "");
    ajo.maarittelyt.siirtoluettelonro = "999999";
    // The field has six digits, so the number after 999999 starts again from zero.
    EXPECT_EQ(invoicing::MuodostaRahoitusaineisto(ledger.db, ajo).siirtoluettelonro, "000000");
    // A show run asks nothing and leaves the number.
    ledger.prompts.clear();
    ajo.naytaVain = true;
    EXPECT_EQ(invoicing::MuodostaRahoitusaineisto(ledger.db, ajo).siirtoluettelonro, "999999");
    EXPECT_TRUE(ledger.prompts.shown().empty());
}

// Here 2 % of 200.00 is 4.00 without rounding, written as 400 cents. The record at index 2 is the
// invoice, after the header and the customer.
TEST_F(Factoring, TheDiscountOf200IsFourEuros) {
    const RahoitusTulos r =
        invoicing::MuodostaRahoitusaineisto(ledger.db, run(20, 20, "MR", "", true));
    const QStringList rec = r.teksti.split("\r\n");
    ASSERT_GE(rec.size(), 3);
    EXPECT_EQ(rec[2].mid(66, 6), "261215");
    EXPECT_EQ(rec[2].mid(102, 12), "000000000400");
}

// The password is kept under "Salasana" only in protected form; a plain
// value of an earlier version is read, and stored back protected.
TEST_F(Factoring, ThePasswordIsStoredProtected) {
    const QString file = invoicing::rahoitusAsetustiedosto();
    EXPECT_EQ(file, core::TyoPolku(core::YhtionTiedosto("LRAH.TXT")));  // the company's own
    // The file is written in Windows-1252, where F6 is ö. The "=" ends the hex escape, as it is no
    // hex digit.
    writeFileBytes(file, "Salasana=wxyz\r\nRahoitusyhti\xF6=OP\r\n");
    invoicing::RahoitusMaarittelyt m = invoicing::LueRahoitusAsetukset();
    EXPECT_EQ(m.salasana, "wxyz");
    EXPECT_EQ(m.rahoitusyhtio, "OP");
    // The file has no line for the currency, so this value is a default.
    EXPECT_EQ(m.rahayksikko, "EUR");
    invoicing::TallennaRahoitusAsetukset(m);
    // The raw setting is read past the password handling, to see what really lies in the file.
    const QString stored = core::LueTiedostoAsetus(file, "Salasana");
    EXPECT_TRUE(platform::secrets::isProtected(stored));
    EXPECT_FALSE(readFileBytes(file).contains("wxyz"));
    // Reading back gives the typed password again, so protecting it has lost nothing.
    EXPECT_EQ(invoicing::LueRahoitusAsetukset().salasana, "wxyz");
}

// Without a key of this user's the password is not kept at all, never as
// typed.
TEST_F(Factoring, APasswordThatCannotBeProtectedIsNotStored) {
    // A plain file occupies the name that the key folder would need, which makes creating a key
    // fail without touching any permissions.
    writeFileBytes(folder() + "avain", "tiedosto");
    platform::secrets::setKeyFolder(folder() + "avain/");  // a file: no folder can be made
    invoicing::RahoitusMaarittelyt m;
    m.salasana = "abcd";
    m.rahoitusyhtio = "OP";
    invoicing::TallennaRahoitusAsetukset(m);
    // The user is told once, and the remaining settings are saved all the same, as the stored
    // financing company shows.
    EXPECT_EQ(ledger.prompts.shown().size(), 1u);
    EXPECT_EQ(core::LueTiedostoAsetus(invoicing::rahoitusAsetustiedosto(), "Salasana"), "");
    EXPECT_EQ(core::LueTiedostoAsetus(invoicing::rahoitusAsetustiedosto(), "Rahoitusyhtiö"), "OP");
    EXPECT_FALSE(readFileBytes(invoicing::rahoitusAsetustiedosto()).contains("abcd"));
}

TEST(FactoringPieces, TheNumbersOfThePaymentTerms) {
    // The decimal comma in "2,5" is read by the user's locale, so it is fixed here. It is a global
    // setting and is put back at the end for the other tests.
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    // Numbers come out in the order of the text and without their sign: "-2 %" gives 2.
    const struct {
        const char* terms;
        std::vector<const char*> numbers;
    } cases[] = {{"30 pv netto, 14 pv -2 %", {"30", "14", "2"}},
                 {"14 pv netto", {"14"}},
                 {"14 pv 2,5 %", {"14", "2.5", "5"}},
                 {"", {}}};
    for (const auto& c : cases) {
        std::vector<Money> expected;
        for (const char* n : c.numbers) expected.push_back(eur(n));
        EXPECT_EQ(invoicing::maksuehdonLuvut(QString::fromUtf8(c.terms)), expected) << c.terms;
    }
    core::setUserLocale(std::nullopt);
    // The two rules are separate. OP writes the password in the header, MR does not require one,
    // and an unknown code requires one without writing it. The code is matched whatever its case.
    EXPECT_TRUE(invoicing::rahoitusyhtionSaannot("op").salasanaOtsikkoon);
    EXPECT_FALSE(invoicing::rahoitusyhtionSaannot("MR").salasanaPakollinen);
    EXPECT_TRUE(invoicing::rahoitusyhtionSaannot("XY").salasanaPakollinen);
    EXPECT_FALSE(invoicing::rahoitusyhtionSaannot("XY").salasanaOtsikkoon);
}

}  // namespace
}  // namespace kx::test
