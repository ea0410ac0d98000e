// The domestic payment run: its LM02 records byte for byte against golden
// files, the daily file names, and what a refusal leaves.

#include "banking/lm02.h"
#include "purchase_fixture.h"
#include "purchases/payments.h"

#include <QDir>

using kx::platform::Money;
using kx::platform::ui::answer::Cancel;
using kx::platform::ui::answer::No;
using kx::platform::ui::answer::Ok;
using kx::platform::ui::answer::Yes;
using namespace kx::purchases;

namespace {

// The parsed value is taken without a check, so the text must be a valid amount with a decimal
// point, such as "123.45".
Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// A fixed clock keeps the golden files stable. It shows up as 261215 in the daily file names, and
// as 261215 and 1030 in the batch record.
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 30, 5));

// Fixture with three suppliers whose accounts cover the forms a run meets: the old domestic form,
// an IBAN and none at all. A test adds invoices, fills an input, lists payments with pay, queues
// the answers to the questions and then calls LuoMaksuaineisto.
class Lm02Run : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open({});
        supplier(1, "Sähkö Virta Oy", "123456-785");
        supplier(2, "Kivi & Puu Oy", "FI56 4006 1000 0012 34");
        supplier(3, "Tilitön Oy", "");
    }
    void supplier(int n, const char* name, const char* account) {
        db.execute("INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI) VALUES (?, ?, ?)",
                   {n, QString::fromUtf8(name), QString::fromUtf8(account)});
    }
    // Adds a wholly unpaid invoice: the paid sum is 0 and the open sum equals the amount. The
    // invoice number is 120 + nro, so nro 3 gives "123", and the customer number is always 4711;
    // both appear in the message of a type 2 payment. No account is set on the invoice itself.
    void invoice(int nro, int supplierNumber, const char* amount, const char* type,
                 const char* reference, const char* message = "") {
        db.execute(
            "INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, LASK_AS_NR, ERAPV, "
            "LASKU_MK, MAKSUT_MK, MAKSAMATTA, VIITENRO, VIESTITYYPPI, VIESTI) VALUES (?, ?, "
            "?, ?, '4711', ?, ?, 0, ?, ?, ?, ?)",
            {nro, QStringLiteral("%1").arg(120 + nro), QDate(2026, 12, 1), supplierNumber,
             QDate(2026, 12, 20), eur(amount), eur(amount), QString::fromUtf8(reference),
             QString::fromUtf8(type), QString::fromUtf8(message)});
    }
    DomesticRunInput input(const char* name = "maksu.lm2") {
        DomesticRunInput in;
        in.fileName = QString::fromLatin1(name);
        in.paymentDate = "16.12.2026";
        in.payerAccount = "FI21 1234 5600 0007 85";
        in.payerBusinessId = "007375462";
        in.bookkeepingAccount = "1910";
        in.discountAccount = "8750";
        in.voucher = "12";
        in.now = kNow;
        return in;
    }
    // The amount is given apart from the invoice's own, so a test can pay a part of it or pay the
    // same invoice in several runs.
    static void pay(DomesticRunInput& in, qint64 nro, const char* amount,
                    const char* discount = "0") {
        in.rows.push_back({nro, true, eur(amount), eur(discount)});
    }
    // The run's file against its golden file in tests/fixtures/purchases.
    void expectGolden(const RunResult& r, const char* golden) {
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run. The questions are printed because they tell why a run stopped.
        ASSERT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
        const QByteArray bytes = kx::test::readFileBytes(r.filePath);
        const QString fixture = kx::test::fixturePath(QStringLiteral("purchases/") + golden);
        // With this variable set, the golden file is replaced before it is compared, so the
        // comparison then passes whatever was written. The changed fixture has to be read through
        // by hand.
        if (qEnvironmentVariableIsSet("KX_WRITE_GOLDEN")) kx::test::writeFileBytes(fixture, bytes);
        EXPECT_EQ(bytes, kx::test::readFileBytes(fixture)) << golden;
        // Splitting at the line feed leaves the CR on each piece, hence 301, and gives an empty
        // last piece when the file ends with a line break.
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.isEmpty()) continue;
            EXPECT_EQ(line.size(), 301) << line.constData();  // 300 and the CR
            EXPECT_TRUE(line.endsWith('\r'));
        }
    }
};

}  // namespace

TEST_F(Lm02Run, ThePaymentOfTheExampleIsWrittenFieldByField) {
    invoice(1, 1, "123.45", "1", "1232");
    DomesticRunInput in = input();
    pay(in, 1, "123.45");
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    expectGolden(r, "lm02_example.lm2");
    // Record 0 is the batch, record 1 the payment and record 2 the total. Reading them with value
    // gives an empty string when a record is absent, so the checks fail without stopping the
    // program.
    const QStringList records = r.fileText.split("\r\n");
    const QString p = records.value(1);
    EXPECT_TRUE(p.startsWith("LM0210"));
    // The supplier's account 123456-785 is written as 14 digits: the part after the hyphen is
    // filled with zeros to eight, giving 123456 and 00000785.
    EXPECT_EQ(p.mid(90, 14), "12345600000785");
    EXPECT_EQ(p.mid(104, 3), " 89");
    EXPECT_EQ(p.mid(107, 1), "1");
    // The reference is filled with zeros to 20 digits, 16 zeros and 1232, and 50 spaces complete
    // the field of 70.
    EXPECT_EQ(p.mid(108, 70), QString(16, u'0') + "1232" + QString(50, u' '));
    // The amount is in cents and filled with zeros to 12 digits: 123.45 becomes 12345.
    EXPECT_EQ(p.mid(186, 12), "000000012345");
    const QString batch = records.value(0);
    // After the record code come the payer's account, the business id, the date and time of the
    // run (261215 and 1030) and, at the end, the payment date 261216.
    EXPECT_EQ(batch.left(47), "LM02001234560000078500737546226121510301 261216");
    EXPECT_EQ(batch.mid(82, 9), "maksu.lm2");
    EXPECT_EQ(batch.mid(134, 1), "1");
    // After the date 261215 come the number of payments, 000001, and their sum in cents in 13
    // digits, 0000000012345.
    EXPECT_TRUE(
        records.value(2).startsWith("LM029012345600000785007375462261215000001000000001234"
                                    "5000000"));
    // The booking carries the bookkeeping account and voucher of the input, and the supplier's
    // account in the 14-digit form that was written to the file.
    EXPECT_EQ(column("SELECT MAKSUT_MK & '/' & PANKKI & '/' & SELITE & '/' & TOSITE FROM OMAKSUT"),
              QStringList{"123.45/1910/12345600000785/12"});
}

// A missing folder of the payment file was told with the central message of
// a missing path, which names neither the folder nor what to do: the run
// names the folder, says what to do and books nothing.
TEST_F(Lm02Run, AMissingFolderIsNamedAndNothingIsBooked) {
    invoice(1, 1, "123.45", "1", "1232");
    DomesticRunInput in = input();
    // The subfolder is never created, so the run cannot write its file there.
    in.fileName = folder.file("puuttuva/maksu.lm2");
    pay(in, 1, "123.45");
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    EXPECT_NE(r.outcome, RunOutcome::Written);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.last().prompt,
              "Maksutiedoston kansiota " + folder.file("puuttuva") +
                  " ei löydy. Luo ko. kansio tai korjaa maksutiedoston kansio ja tiedostonimi "
                  "kohtaan 'Kansio ja tiedostonimi'. Maksuja ei kirjattu.");
    EXPECT_TRUE(column("SELECT ID FROM OMAKSUT").isEmpty());
}

TEST_F(Lm02Run, CreditNotesAloneAreWrittenAsCreditRecordsAfterTheWarning) {
    invoice(1, 1, "-20.00", "1", "1232");
    invoice(2, 2, "-5.50", "1", "12344");
    DomesticRunInput in = input();
    pay(in, 1, "-20.00");
    pay(in, 2, "-5.50");
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    expectGolden(r, "lm02_credit_notes.lm2");
    // The credits are added without their sign: 20,00 + 5,50 = 25,50. The warning stands in the
    // last question, so the user sees it before deciding on the booking.
    EXPECT_TRUE(r.questions.last().endsWith(
        "Hyvitykset  2  kpl.  Yhteensä 25,50\r\nSummat eivät täsmää. Tarkista hyvitykset.\n"
        "Kirjataanko maksut?"));
    // The line break is part of the search text, so a match must stand at the start of a record.
    EXPECT_EQ(r.fileText.count("\r\nLM0212"), 2);
    // Paying -20.00 on an open sum of -20.00 leaves 0, so credit notes are closed by the same
    // subtraction as invoices.
    EXPECT_EQ(column("SELECT MAKSAMATTA FROM OSTOLASK ORDER BY NRO"), (QStringList{"0", "0"}));
}

TEST_F(Lm02Run, ALongMessageOfTypeSevenContinuesOnARecordOfItsOwn) {
    invoice(1, 1, "10.00", "7", "1232", "Verokausi 11/2026, ennakkovero 035.");  // 35 characters
    // This text has 36 characters, one more than fits the payment record, so its final full stop
    // moves to a continuation record.
    invoice(2, 2, "20.00", "7", "12344", "Verokausi 11/2026, ennakkovero 036..");
    invoice(3, 1, "30.00", "2", "");  // customer number, invoice number, date
    // Without a date, the place of the date in the type 2 message must be left as spaces.
    run("UPDATE OSTOLASK SET PAIVAYS = Null WHERE NRO = 3");
    DomesticRunInput in = input();
    pay(in, 1, "10.00");
    pay(in, 2, "20.00");
    pay(in, 3, "30.00");
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    expectGolden(r, "lm02_messages.lm2");
    const QStringList records = r.fileText.split("\r\n");
    EXPECT_TRUE(records.value(1).startsWith("LM0210"));
    EXPECT_TRUE(records.value(2).startsWith("LM0210"));
    // The continuation must directly follow the payment it belongs to, so it stands before the
    // third invoice's record.
    EXPECT_TRUE(records.value(3).startsWith("LM0219"));
    EXPECT_EQ(records.value(3).mid(104, 35), "." + QString(34, u' '));
    EXPECT_EQ(records.value(4).mid(107, 71),
              "2      4711            123      " + QString(39, u' '));
    EXPECT_EQ(records.value(5).mid(73, 6), "000001");  // one continuation record
}

// An RF reference cannot go in the domestic reference field: it is asked
// about as an invalid reference and the payment goes without one.
TEST_F(Lm02Run, AnRfReferenceGoesWithoutAReference) {
    invoice(1, 2, "40.00", "1", "RF18 5390 0754 7034");
    DomesticRunInput in = input();
    pay(in, 1, "40.00");
    // The answers are used in the order of the questions: Yes to going on without the reference,
    // then Ok to the summary.
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    // The reference is shown filled with zeros to 20 characters: the 16 characters of the RF
    // reference without spaces, and four zeros before them.
    EXPECT_EQ(r.questions.value(0),
              "Viite 0000RF18539007547034  Kivi & Puu Oy 40,00 virheellinen - lähetetään ilman "
              "viitettä.\n\nJatketaanko?");
    const QString p = r.fileText.split("\r\n").value(1);
    // The type changes from 1 to 3 and the 70 characters after it stay blank, so no part of the RF
    // reference reaches the file.
    EXPECT_EQ(p.mid(107, 71), "3" + QString(70, u' '));
}

// A payment to an account the bank cannot use was written blank and
// booked as paid; now it is left out of both.
TEST_F(Lm02Run, APaymentToAnInvalidAccountIsNeitherWrittenNorBooked) {
    invoice(1, 3, "15.00", "1", "1232");
    invoice(2, 1, "25.00", "1", "1232");
    DomesticRunInput in = input();
    pay(in, 1, "15.00");
    pay(in, 2, "25.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    // The supplier's account is empty, which is why two spaces stand next to each other in the
    // question.
    EXPECT_EQ(r.questions.value(0), "Saajan tilinumero  on virheellinen.\n\n Jatketaanko?");
    // The prefix LM021 covers payments, credits and continuations alike, so a count of one means
    // that the refused payment left no record of any kind.
    EXPECT_EQ(r.fileText.count("\r\nLM021"), 1);
    EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT"), QStringList{"2"});
    EXPECT_TRUE(r.questions.last().endsWith(
        "Pankkitilinumeroissa voi olla virheitä.\nKirjataanko maksut?"));
}

// The run paid every invoice to its biller's account of the day, so an
// older invoice went to an account its biller had been given later. An
// invoice is paid to the account it keeps, one keeping none to its biller's.
TEST_F(Lm02Run, AnInvoiceIsPaidToTheAccountItKeeps) {
    invoice(1, 2, "10.00", "1", "1232");
    invoice(2, 2, "20.00", "1", "1232");
    // Both invoices have the same supplier, so the account set on the first one is the single
    // cause of the different accounts in the file.
    db.execute("UPDATE OSTOLASK SET PANKKITILI = 'FI21 1234 5600 0007 85' WHERE NRO = 1");
    DomesticRunInput in = input();
    pay(in, 1, "10.00");
    pay(in, 2, "20.00");
    prompts.answer(Ok);
    const RunResult r = LuoMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
    const QStringList records = r.fileText.split("\r\n");
    QStringList paid;
    for (const QString& record : records)
        if (record.startsWith("LM021")) paid << record.mid(186, 12) + u'/' + record.mid(90, 14);
    // The amount tells which invoice a record pays: 10.00 is 1000 cents and goes to the invoice's
    // own account, 20.00 is 2000 cents and goes to the supplier's.
    EXPECT_EQ(paid, (QStringList{"000000001000/12345600000785", "000000002000/40061000001234"}));
}

TEST_F(Lm02Run, TheDaysFilesAreNumberedOneToNineAndATenthIsRefused) {
    invoice(1, 1, "100.00", "1", "1232");
    for (int n = 1; n <= 9; ++n) {
        // Given the name LM, the run makes up the file name itself from the date and a number,
        // such as LM261215.1. The earlier files stay in the folder, so the number rises with each
        // turn.
        DomesticRunInput in = input("LM");
        pay(in, 1, "1.00");
        prompts.answer(Ok);
        const RunResult r = LuoMaksuaineisto(db, in);
        ASSERT_EQ(r.outcome, RunOutcome::Written);
        EXPECT_EQ(r.filePath, folder.file(QStringLiteral("LM261215.%1").arg(n)));
    }
    DomesticRunInput in = input("LM");
    pay(in, 1, "1.00");
    // The earlier prompts are cleared so that the last one checked below must come from the tenth
    // run.
    prompts.clear();
    const RunResult r = LuoMaksuaineisto(db, in);
    EXPECT_EQ(r.outcome, RunOutcome::Ended);
    EXPECT_TRUE(prompts.last().prompt.startsWith("Tiedoston luontivirhe."));
    EXPECT_EQ(count("OMAKSUT"), 9);
    // Nine payments of 1.00 from 100.00 leave 91, so the refused tenth run took nothing off the
    // open sum.
    EXPECT_EQ(column("SELECT MAKSAMATTA FROM OSTOLASK"), QStringList{"91"});
}

TEST_F(Lm02Run, RefusalsLeaveTheDatabaseAsItWasAndNoFile) {
    invoice(1, 1, "100.00", "1", "1232");
    invoice(2, 9, "10.00", "1", "1232");  // no such supplier
    invoice(3, 1, "10.00", "", "");       // neither a reference nor a message
    // A case gives the answers to queue, the invoices to pay, the payer's account and the start of
    // the last prompt. Where an invoice is faulty, a good one is paid before it, so a run that
    // booked as it went would be caught.
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::vector<qint64> rows;
        const char* payer;
        const char* lastQuestion;
    } cases[] = {
        {"summary cancelled", {Cancel}, {1}, "FI2112345600000785", "Maksutiedosto:"},
        {"supplier missing",
         {Ok},
         {1, 2},
         "FI2112345600000785",
         "Asiakastietoa ei löydy. Maksuja ei voi tallentaa."},
        {"reference refused",
         {No},
         {1, 3},
         "FI2112345600000785",
         "Viite puuttuu: Sähkö Virta Oy 10,00"},
        {"own account refused", {Ok, No}, {1}, "123456-784", "Oma tilinumero on virheellinen."},
    };
    // The whole file is compared byte by byte, so a change in a table that no query here looks at
    // is noticed too.
    const QByteArray before = kx::test::readFileBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        for (int a : c.answers) prompts.answer(a);
        DomesticRunInput in = input();
        in.payerAccount = QString::fromLatin1(c.payer);
        for (qint64 nro : c.rows) pay(in, nro, "10.00");
        const RunResult r = LuoMaksuaineisto(db, in);
        EXPECT_NE(r.outcome, RunOutcome::Written);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_TRUE(prompts.last().prompt.startsWith(QString::fromUtf8(c.lastQuestion)))
            << prompts.last().prompt.toStdString();
        EXPECT_EQ(kx::test::readFileBytes(path), before);
        // Hidden files are listed as well, so that a temporary file left behind is found. The
        // company's own file is taken off the list because it belongs there.
        QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QFileInfo(path).fileName());
        EXPECT_TRUE(files.isEmpty()) << files.join(",").toStdString();
    }
}

TEST(Lm02Records, EveryRecordIsThreeHundredCharacters) {
    using namespace kx::banking::lm02;
    // Of the 80 characters, 35 go in the payment record and 35 in the continuation. The last ten
    // are dropped, as a payment has one continuation at most.
    const Message m = messageFor("7", "1232", QString(80, u'x'), {}, {}, {});
    EXPECT_EQ(m.continuation, QString(35, u'x'));
    // The name holds characters outside Latin-1, and the last one takes two units in a QString.
    // Replacing them must not shift the fields after the name or change the length of the record.
    const Payment p{"12345600000785", "€ Oy \U0001F600", "12345600000785", eur("1.00"), m};
    EXPECT_EQ(paymentRecord(p).size(), kRecordLength);
    EXPECT_EQ(continuationRecord(p).size(), kRecordLength);
    // A name of 200 characters is longer than its field and has to be cut to keep the record at
    // its length.
    EXPECT_EQ(
        batchRecord({"12345600000785", "1", QDate(2026, 1, 1), "0000", {}, QString(200, u'n')})
            .size(),
        kRecordLength);
    EXPECT_EQ(totalRecord({}).size(), kRecordLength);
    // The spaces, the country code and the two check digits of the IBAN are dropped, which leaves
    // the 14 digits of the domestic account.
    EXPECT_EQ(recipientAccount("FI21 1234 5600 0007 85"), "12345600000785");
    // The account differs from the valid 123456-785 in its check digit. An empty string is the
    // answer for an account that cannot be used.
    EXPECT_EQ(recipientAccount("123456-784"), QString());
}
