// Booking the reference-payment grid against unpaid invoices on a small
// company: notes, totals, the summary question and the saved rows.

#include "invoicing/bankfiles/reference_booking.h"
#include "ledger_fixture.h"

namespace kx::test {
namespace {

using namespace kx::invoicing::bankfiles;
using platform::Money;
namespace answer = platform::ui::answer;
namespace style = platform::ui::style;

// Runs KirjaaViitemaksut over payment rows held in memory and a small SQLite company, then
// compares the returned totals, the notes written back into the rows, the prompts shown and the
// Maksut and Laskut tables. SetUp gives nine unpaid invoices and file() twelve payments chosen
// against them, so an amount or reference changed in one has to be followed in the other and in
// the expected sums. Answers are scripted before the call, because the call itself asks for the
// voucher number and, when there is something to book, for a Yes or No. The cancelled, declined
// and failed runs check that the stored data stays as it was.
const QLocale kFi(QLocale::Finnish, QLocale::Finland);

// The defaults describe a row that can be booked: record kind 3, correction 0, feedback 0. A
// caller changes a trailing argument to get one that is turned away, such as kind 5 with feedback
// 1 for a failed direct debit.
Viitemaksu row(const QString& ref, const QString& amount,
               const QString& date = QStringLiteral("02.01.24"),
               const QString& kind = QStringLiteral("3"),
               const QString& correction = QStringLiteral("0"),
               const QString& feedback = QStringLiteral(" 0")) {
    Viitemaksu r;
    r.solu(sarake::Tietue) = kind;
    r.solu(sarake::Kirjauspv) = date;
    r.solu(sarake::Viite) = ref;
    r.solu(sarake::Maksu) = amount;
    r.solu(sarake::Oikaisu) = correction;
    r.solu(sarake::Palaute) = feedback;
    // The amount is held twice, as the cell's text and as Money in maara. The parse result is
    // dereferenced unchecked, so amount must be a number written with a decimal point, like
    // 100.00.
    r.maara = *Money::parse(amount);
    return r;
}

// GoogleTest builds a new fixture object for each test, so the ledger, its scripted prompts and
// the invoices never carry over from one test to the next.
class ReferenceBooking : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ledger.open(Backend::SQLite, "LASKU"));
        invoice(1001, "100.00", "10016");
        invoice(1002, "200.00", "10029");
        invoice(1003, "50.00", "10032");
        invoice(1004, "300.00", "12345 67897");  // stored in blocks
        invoice(1005, "-40.00", "10058");        // credit note
        invoice(1006, "60.00", "10061");
        invoice(1007, "25.00", "10074");
        invoice(1008, "35.00", "10087");
        invoice(1009, "45.00", "10090");
    }
    // The total goes into both Yht_mk and Maksamatta, as %3 stands twice, so an invoice starts
    // wholly unpaid; Maksut_mk is left null until a payment is booked. The last arg call fills %2
    // and %3 in one pass, so a reference is never searched for placeholders.
    void invoice(int number, const QString& total, const QString& ref) {
        ledger.run(
            QStringLiteral(
                "INSERT INTO Laskut (Laskunro, Pankkiviite, Yht_mk, Maksamatta) VALUES (%1, '%2', "
                "%3, %3)")
                .arg(number)
                .arg(ref, total));
    }
    // The order matters, since some rows depend on an earlier one. Reference 10029 is paid 50 and
    // then 20 on the same date, and the second is not booked; 10061 is paid 60 on two different
    // dates, and both are. Each call builds a new list, so a test can let the run change its rows
    // and still compare them with an untouched file().
    std::vector<Viitemaksu> file() {
        return {
            row("10016", "100.00"),                             // exact
            row("10029", "50.00"),                              // partial
            row("10029", "20.00"),                              // same date again
            row("10032", "80.00"),                              // over
            row(" 1234567897 ", "300.00", "02.01.2024"),        // blocks, long year
            row("10058", "40.00"),                              // credit note
            row("10061", "60.00"),                              // paid in full ...
            row("10061", "60.00", "03.01.24"),                  // ... and paid again
            row("99999", "15.00"),                              // no invoice
            row("10074", "25.00", "02.01.24", "3", "1"),        // correction
            row("10087", "35.00", "02.01.24", "5", "0", " 1"),  // failed direct debit
            row("10090", "45.00", ".."),                        // no date
        };
    }
    // Takes the grid as it stands, so after a saved run the list also holds the empty notes of the
    // two totals rows.
    QStringList notes(const std::vector<Viitemaksu>& rows) {
        QStringList out;
        for (const Viitemaksu& r : rows) out << r.solu(sarake::Huomautukset);
        return out;
    }
    Ledger ledger;
};

TEST_F(ReferenceBooking, YesBooksEveryMatchingRowAndNotesEachRow) {
    std::vector<Viitemaksu> rows = file();
    // The typed 7 is followed through three places below: the result, the question's text and
    // Ark_tunnus of the saved payments.
    ledger.prompts.type(QStringLiteral("7"));
    ledger.prompts.answer(answer::Yes);
    const ViitekirjausTulos result =
        KirjaaViitemaksut(ledger.db, rows, QStringLiteral("1910"), kFi);

    ASSERT_GE(ledger.prompts.shown().size(), 1u);
    EXPECT_TRUE(result.tallennettu);
    EXPECT_EQ(result.tosite, 7);
    // A credit note and an invoice paid in full earlier in the run take their
    // payments whole: they once were noted "Laskua ei löydy" and left out.
    EXPECT_EQ(result.kirjattu, Money::fromUnits(690));
    // 100 + 50 + 80 + 300 + 40 + 60 + 60 makes the 690 of these seven rows.
    EXPECT_EQ(result.kirjattuLkm, 7);
    // An overpayment used to be booked only up to the open amount, its
    // excess recorded nowhere; it is booked whole, as a typed payment is,
    // and stays on the invoice as its overpayment. Both totals still add up
    // to the file.
    EXPECT_EQ(result.kirjaamatta, Money::fromUnits(140));
    // 20 + 15 + 25 + 35 + 45 makes the 140; with the 690 that is the file's 830, and 7 + 5 its
    // twelve rows.
    EXPECT_EQ(result.kirjaamattaLkm, 5);
    const auto& question = ledger.prompts.last();
    EXPECT_EQ(question.prompt,
              QString::fromUtf8("Kirjattu 690,00 e.  7 kpl.\r\nKirjaamatta 140,00 e.  5 kpl.\r\n"
                                "Maksutositteen numero 7\r\nTallennetaanko?"));
    EXPECT_EQ(question.style, style::YesNo | style::Exclamation);
    EXPECT_EQ(question.title, "Maksujen kirjaus");

    // Twelve payments and the two totals rows added by a saved run. It is an ASSERT because
    // rows[12] and rows[13] are read further down.
    ASSERT_EQ(rows.size(), 14u);
    // The figure after the slash is what was open when the row's turn came, a negative balance
    // being shown as 0,00. Invoice 1005 stands at -40, so its whole payment of 40 counts as
    // excess; the second 10061 finds nothing open after the first and has an excess of 60.
    EXPECT_EQ(notes(rows), (QStringList{
                               "Kirjattu",
                               "Alisuoritus. Kirjattu 50,00 / 200,00",
                               QString::fromUtf8("Maksu ei täsmää"),
                               "Ylisuoritus 30,00. Kirjattu 80,00 / 50,00",
                               "Kirjattu",
                               "Ylisuoritus 40,00. Kirjattu 40,00 / 0,00",
                               "Kirjattu",
                               "Ylisuoritus 60,00. Kirjattu 60,00 / 0,00",
                               QString::fromUtf8("Laskua ei löydy"),
                               "Oikaisutapahtuma",
                               "Suoraveloitus ei onnistunut",
                               QString::fromUtf8("Päiväys .. virheellinen."),
                               "",
                               "",
                           }));
    EXPECT_EQ(rows[12].solu(sarake::Nimi), QString::fromUtf8("Kirjattu yhteensä"));
    EXPECT_EQ(rows[12].solu(sarake::Maksu), "690,00");
    EXPECT_EQ(rows[13].solu(sarake::Nimi), QString::fromUtf8("Muut yhteensä"));
    EXPECT_EQ(rows[13].solu(sarake::Maksu), "140,00");

    // The ID order repeats the order of the rows. Both 02.01.24 and 02.01.2024 end up as
    // 2024-01-02, and the reference 1234567897, with spaces around it, finds invoice 1004, whose
    // stored reference has a space in the middle.
    EXPECT_EQ(
        ledger.column(
            "SELECT Lasku_nro & '|' & Format(Maksupv, 'yyyy-mm-dd') & '|' & Maksut_mk & '|' & "
            "Pankki & '|' & Ark_tunnus FROM Maksut ORDER BY ID"),
        (QStringList{"1001|2024-01-02|100|1910|7", "1002|2024-01-02|50|1910|7",
                     "1003|2024-01-02|80|1910|7", "1004|2024-01-02|300|1910|7",
                     "1005|2024-01-02|40|1910|7", "1006|2024-01-02|60|1910|7",
                     "1006|2024-01-03|60|1910|7"}));
    // Maksamatta is the total less the payments and may go below zero: 50 - 80 = -30 for 1003, -40
    // - 40 = -80 for 1005 and 60 - 120 = -60 for 1006. Invoices 1007 to 1009 got no payment, so
    // their null Maksut_mk shows as nothing between the bars.
    EXPECT_EQ(
        ledger.column(
            "SELECT Laskunro & '|' & Maksut_mk & '|' & Maksamatta FROM Laskut ORDER BY Laskunro"),
        (QStringList{"1001|100|0", "1002|50|150", "1003|80|-30", "1004|300|0", "1005|40|-80",
                     "1006|120|-60", "1007||25", "1008||35", "1009||45"}));
}

TEST_F(ReferenceBooking, NoAndCancelLeaveTheDatabaseFileAsItWas) {
    // The database is closed before its bytes are read, here and at the end, so that both readings
    // are of a file this test no longer holds open. The call needs a connection, hence the
    // reopening.
    ledger.db.close();
    const QByteArray before = readFileBytes(ledger.path);
    ledger.db = platform::db::Database::open(ledger.path);

    std::vector<Viitemaksu> rows = file();
    // A nullopt stands for the cancelled box, as distinct from a box answered with text.
    ledger.prompts.type(std::nullopt);
    KirjaaViitemaksut(ledger.db, rows, QStringLiteral("1910"), kFi);
    EXPECT_EQ(notes(rows), notes(file())) << "cancelling the voucher number changes nothing";

    // The same rows go into the second run, which is sound because the cancelled one left them
    // without notes or totals.
    ledger.prompts.type(QStringLiteral("1"));
    ledger.prompts.answer(answer::No);
    const ViitekirjausTulos no = KirjaaViitemaksut(ledger.db, rows, QStringLiteral("1910"), kFi);
    EXPECT_TRUE(no.ajettu);
    EXPECT_FALSE(no.tallennettu);
    // Still twelve: the totals rows are not added after a No.
    EXPECT_EQ(rows.size(), 12u);
    // A row that can be booked reads Kirjataan until the run is saved; the same row ends as
    // Kirjattu in the test that answers Yes.
    EXPECT_EQ(rows[0].solu(sarake::Huomautukset), "Kirjataan") << "the notes stay after No";

    ledger.db.close();
    EXPECT_EQ(readFileBytes(ledger.path), before);
}

TEST_F(ReferenceBooking, NothingBookedShowsTheSummaryAndSavesNothing) {
    std::vector<Viitemaksu> rows = {row("99999", "15.00")};
    // No Yes or No is scripted, because with nothing to book the summary is a plain OK box whose
    // text has neither the voucher number nor the question.
    ledger.prompts.type(QStringLiteral("1"));
    const ViitekirjausTulos result =
        KirjaaViitemaksut(ledger.db, rows, QStringLiteral("1910"), kFi);
    EXPECT_FALSE(result.tallennettu);
    EXPECT_EQ(ledger.prompts.last().prompt,
              "Kirjattu 0,00 e.  0 kpl.\r\nKirjaamatta 15,00 e.  1 kpl.");
    EXPECT_EQ(ledger.prompts.last().style, style::OkOnly | style::Exclamation);
    EXPECT_EQ(ledger.one("SELECT Count(*) FROM Maksut"), "0");
}

// A write refused half-way used to leave the earlier payments of the run in
// place; now the whole run is rolled back and the user is told.
TEST_F(ReferenceBooking, DatabaseErrorRollsBackAndSaysSo) {
    // The trigger refuses invoice 1003, the third payment due to be written, since the second
    // 10029 row is not booked. The payments of 1001 and 1002 come before it, so the rollback has
    // something to undo.
    ledger.elsewhere(
        "CREATE TRIGGER refuse BEFORE INSERT ON Maksut WHEN NEW.Lasku_nro = 1003 "
        "BEGIN SELECT RAISE(ABORT, 'record locked'); END;");
    std::vector<Viitemaksu> rows = file();
    // A note the rows had before the run is theirs again after it.
    rows[1].solu(sarake::Huomautukset) = QStringLiteral("Luettu tiedostosta");
    // Copied after the note is set, so a run that merely emptied the notes would fail on rows[1].
    const std::vector<Viitemaksu> before = rows;
    ledger.prompts.type(QStringLiteral("1"));
    const ViitekirjausTulos result =
        KirjaaViitemaksut(ledger.db, rows, QStringLiteral("1910"), kFi);
    EXPECT_TRUE(result.virhe);
    EXPECT_FALSE(result.tallennettu);
    EXPECT_TRUE(ledger.prompts.last().prompt.startsWith("Maksuja ei kirjattu, tietokannan virhe:"))
        << ledger.prompts.last().prompt.toStdString();
    EXPECT_EQ(ledger.one("SELECT Count(*) FROM Maksut"), "0");
    // The invoices are checked apart from the payments, as a booking changes both tables and the
    // two must be undone together.
    EXPECT_EQ(ledger.one("SELECT Count(*) FROM Laskut WHERE Maksut_mk Is Not Null"), "0");
    EXPECT_EQ(notes(rows), notes(before));
    ASSERT_EQ(rows.size(), before.size());
    // Compares whole rows, not just the notes; the size check above keeps before[i] in range.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].solut, before[i].solut) << i;
}

// No payment rows are needed, as an empty run still asks for the number and returns it in tosite.
// The greatest number in Maksut is 41, so the proposal is 42.
TEST_F(ReferenceBooking, VoucherProposalIsTheGreatestPlusOne) {
    ledger.run("INSERT INTO Maksut (Lasku_nro, Maksut_mk, Ark_tunnus) VALUES (1001, 1, 41)");
    std::vector<Viitemaksu> rows;
    // Unanswered, the input box gives its default: the proposal.
    EXPECT_EQ(KirjaaViitemaksut(ledger.db, rows, QString(), kFi).tosite, 42);
    EXPECT_EQ(ledger.prompts.shown().front().prompt, "Maksutositteen numero");
    // The comma is read as the Finnish decimal separator and 41,4 becomes the whole number 41.
    // That number is already in Maksut, yet a number the user typed is kept, whereas a proposal
    // that has been taken moves on.
    ledger.prompts.type(QStringLiteral("41,4"));
    EXPECT_EQ(KirjaaViitemaksut(ledger.db, rows, QString(), kFi).tosite, 41);
}

// Answers the voucher number's box with its proposal, as a user pressing
// Enter does, after another workstation has booked a run under that number.
class ProposalTakenMeanwhile : public platform::ui::ScriptedPrompts {
  public:
    explicit ProposalTakenMeanwhile(Ledger& ledger) : ledger_(ledger) {}
    // The insert has to come before the return. The proposal is already worked out and arrives as
    // defaultText, so it becomes taken while the box is still open.
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override {
        ledger_.run(QStringLiteral("INSERT INTO Maksut (Lasku_nro, Maksut_mk, Ark_tunnus) "
                                   "VALUES (1002, 1, %1)")
                        .arg(defaultText));
        // The base class's answer is dropped, so the box gives back the proposal without anything
        // typed in the script.
        ScriptedPrompts::inputBox(prompt, title, defaultText);
        return defaultText;
    }

  private:
    // Held by reference, so the ledger must outlive the prompts; in the test it is a fixture
    // member and the prompts are a local.
    Ledger& ledger_;
};

// Number 41 is stored first, so the box proposes 42; answering it stores 42 for invoice 1002, and
// the run has to go on to 43.
TEST_F(ReferenceBooking, AProposalTakenMeanwhileGivesTheRunTheNextNumber) {
    ledger.run("INSERT INTO Maksut (Lasku_nro, Maksut_mk, Ark_tunnus) VALUES (1001, 1, 41)");
    // The object is not passed to KirjaaViitemaksut. The test relies on it receiving the prompts
    // while it lives, in place of ledger.prompts.
    ProposalTakenMeanwhile prompts(ledger);
    prompts.answer(answer::Yes);
    std::vector<Viitemaksu> rows{row("10016", "100.00")};
    const ViitekirjausTulos result = KirjaaViitemaksut(ledger.db, rows, QString(), kFi);
    EXPECT_TRUE(result.tallennettu);
    EXPECT_EQ(result.tosite, 43);
    // The line break belongs to the text searched for, so a longer number such as 430 would not
    // match.
    EXPECT_TRUE(prompts.last().prompt.contains(QStringLiteral("Maksutositteen numero 43\r\n")))
        << prompts.last().prompt.toStdString();
    EXPECT_EQ(ledger.column("SELECT Ark_tunnus FROM Maksut ORDER BY Ark_tunnus"),
              (QStringList{"41", "42", "43"}));
    // Invoice 1001 is the one this run pays and 1002 the one the other workstation paid, so this
    // shows whose payment got 43.
    EXPECT_EQ(ledger.one("SELECT Lasku_nro FROM Maksut WHERE Ark_tunnus = 43"), "1001");
}

}  // namespace
}  // namespace kx::test
