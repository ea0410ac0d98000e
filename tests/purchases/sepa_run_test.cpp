// The SEPA payment run: the file it writes (checked against the pain.001
// schema), the payments it books, and what a refusal or failure leaves.

#include "core/files.h"
#include "purchase_fixture.h"
#include "purchases/payments.h"
#include "purchases/sepa_file.h"
#include "purchases/well_formed.h"

#include <sqlite3.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using kx::platform::Money;
using kx::platform::ui::answer::Cancel;
using kx::platform::ui::answer::No;
using kx::platform::ui::answer::Ok;
using kx::platform::ui::answer::Yes;
using namespace kx::purchases;

namespace {

Money eur(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

const QDateTime kNow(QDate(2026, 12, 10), QTime(0, 11, 12, 340));

class SepaRun : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open({});
        run("INSERT INTO Yhtio (Nimi, Katuosoite, Postinro, Postitmp) VALUES ('Demo Oy', "
            "'Esimerkkikatu 1', '00100', 'HELSINKI')");
        biller(1, "Kivi & Puu Oy", "FI5640061000001234", "ITELFIHH");
        biller(2, "Öljy 'Ässä' Oy", "FI2557800000123450", "OKOYFIHH");
        biller(3, "Tilitön Oy", "", "");
        biller(4, "Ilman Bic Oy", "FI9680001200004563", "");
    }
    void biller(int n, const char* name, const char* account, const char* bic) {
        db.execute(
            "INSERT INTO OASIAKK (HAKUNRO, ASIAKASNUM, NIMI, KATUOSOITE, POSTINRO, POSTITMP, "
            "PANKKITILI, BIC) VALUES (?, ?, ?, 'Tie 1', '33100', 'TAMPERE', ?, ?)",
            {n, QStringLiteral("47%1").arg(n), QString::fromUtf8(name),
             QString::fromLatin1(account), QString::fromLatin1(bic)});
    }
    // An open invoice due on the given date.
    void invoice(int nro, int billerNumber, const char* amount, QDate due,
                 const char* reference = "", const char* message = "") {
        db.execute(
            "INSERT INTO OSTOLASK (NRO, LASKUNRO, PAIVAYS, AS_NRO_HAK, ERAPV, LASKU_MK, "
            "MAKSUT_MK, MAKSAMATTA, VIITENRO, VIESTI, TOSITE) VALUES (?, ?, ?, ?, ?, ?, 0, ?, "
            "?, ?, ?)",
            {nro, QStringLiteral("L%1").arg(nro), QDate(2026, 12, 1), billerNumber, due,
             eur(amount), eur(amount), QString::fromUtf8(reference), QString::fromUtf8(message),
             nro});
    }
    SepaRunInput input(const char* date = "15.12.2026") {
        SepaRunInput in;
        in.fileName = folder.file("sepa.xml");
        in.paymentDate = QString::fromUtf8(date);
        in.payerAccount = "FI21 1234 5600 0007 85";
        in.payerBic = "NDEAFIHH";
        in.payerBusinessId = "0737546-2";
        in.bookkeepingAccount = "19100000000000000000";
        in.discountAccount = "8750";
        in.voucher = "7";
        in.now = kNow;
        return in;
    }
    static void pay(SepaRunInput& in, qint64 nro, const char* amount, const char* discount = "0") {
        in.rows.push_back({nro, true, eur(amount), eur(discount)});
        in.selectedTotal += eur(amount);
    }
    QByteArray databaseBytes() const { return kx::test::readFileBytes(path); }
    QStringList filesInFolder() const {
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QFileInfo(path).fileName());
        return names;
    }
    static int occurrences(const QString& text, const QString& what) {
        return static_cast<int>(text.count(what));
    }
};

QString between(const QString& text, const QString& open, const QString& close, int from = 0) {
    const int a = static_cast<int>(text.indexOf(open, from));
    if (a < 0) return {};
    const int b = static_cast<int>(text.indexOf(close, a + open.size()));
    return text.mid(a + open.size(), b - a - open.size());
}

}  // namespace

TEST_F(SepaRun, AFixedDateGivesOneBlockOfThreeTransfersThatTheSchemaAccepts) {
    invoice(1, 1, "100.00", QDate(2026, 12, 20), "12344");
    invoice(2, 2, "1234.5", QDate(2026, 12, 20), "RF18 5390 0754 7034");
    invoice(3, 4, "5.55", QDate(2026, 12, 20), "", "Tilaus 4711 äö & <x>\r\nkiitos");
    SepaRunInput in = input();
    pay(in, 1, "100.00");
    pay(in, 2, "1234.5");
    pay(in, 3, "5.55");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
    const QByteArray bytes = kx::test::readFileBytes(folder.file("sepa.xml"));
    EXPECT_EQ(kx::test::painProblems(bytes), QString());
    const QString xml = QString::fromUtf8(bytes);
    EXPECT_EQ(xml, r.fileText);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE(xml.endsWith("</Document>\r\n"));
    EXPECT_FALSE(xml.contains("\r\n\r\n"));
    EXPECT_EQ(occurrences(xml, "<PmtInf>"), 1);
    EXPECT_EQ(occurrences(xml, "<CdtTrfTxInf>"), 3);
    EXPECT_EQ(between(xml, "<NbOfTxs>", "<"), "3");
    EXPECT_EQ(between(xml, "<CtrlSum>", "<"), "1340.05");
    EXPECT_EQ(between(xml, "<MsgId>", "<"), "20261210-001112");
    EXPECT_EQ(between(xml, "<CreDtTm>", "<"), "2026-12-10T00:11:12");
    EXPECT_EQ(between(xml, "<PmtInfId>", "<"), "20261210-001112-1");
    EXPECT_EQ(between(xml, "<ReqdExctnDt>", "<"), "2026-12-15");
    EXPECT_EQ(between(xml, "<EndToEndId>", "<"), "20261210-00067234-E000001");
    EXPECT_TRUE(xml.contains("<InstdAmt Ccy=\"EUR\">1234.50</InstdAmt>"));
    EXPECT_TRUE(xml.contains("<Ref>00000000000000012344</Ref>"));
    EXPECT_TRUE(xml.contains("<Ref>RF18539007547034</Ref>"));
    EXPECT_TRUE(xml.contains("<Nm>Kivi Puu Oy</Nm>"));
    EXPECT_TRUE(xml.contains("<Nm>Oljy Assa Oy</Nm>"));
    EXPECT_TRUE(xml.contains("<IBAN>FI2112345600000785</IBAN>"));
    // The message is reduced to the banks' basic character set as names are
    // (it used to carry other letters as character references), and no
    // markup the user typed reaches the file.
    EXPECT_TRUE(xml.contains("<Ustrd>Tilaus 4711 ao x kiitos</Ustrd>"));
    // A biller without a BIC has no creditor agent at all.
    EXPECT_EQ(occurrences(xml, "<CdtrAgt>"), 2);
    EXPECT_TRUE(xml.contains("<Ctry>FI</Ctry>"));

    EXPECT_EQ(column("SELECT MAKSUT_MK & '/' & MAKSAMATTA FROM OSTOLASK ORDER BY NRO"),
              (QStringList{"100/0", "1234.5/0", "5.55/0"}));
    // The payment rows take the whole bookkeeping account.
    EXPECT_EQ(column("SELECT LASKU_NRO & '/' & MAKSUT_MK & '/' & PANKKI & '/' & SELITE & '/' & "
                     "TOSITE & '/' & Format(MAKSUPV, 'dd.mm.yyyy') FROM OMAKSUT ORDER BY ID"),
              (QStringList{"1/100/19100000000000000000/1910000000000000/7/15.12.2026",
                           "2/1234.5/19100000000000000000/1910000000000000/7/15.12.2026",
                           "3/5.55/19100000000000000000/1910000000000000/7/15.12.2026"}));
    EXPECT_EQ(r.bookings.size(), 3u);
    EXPECT_EQ(filesInFolder(), QStringList{"sepa.xml"});
}

TEST_F(SepaRun, PerInvoiceDatesOpenABlockWheneverTheDateChanges) {
    // Due dates in list order: 15.12., 15.12., 20.12., 15.12.; the third
    // one pays with its cash discount on its last day instead.
    invoice(1, 1, "10.00", QDate(2026, 12, 15), "12344");
    invoice(2, 2, "20.00", QDate(2026, 12, 15), "12344");
    invoice(3, 1, "100.00", QDate(2026, 12, 30), "12344");
    run("UPDATE OSTOLASK SET K_AL_PVM = #12/20/2026#, K_AL_MK = 2 WHERE NRO = 3");
    invoice(4, 2, "40.00", QDate(2026, 12, 1), "12344");  // past due: paid today
    SepaRunInput in = input("Eräpäivä tai kassa-al.pv");
    in.now = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    pay(in, 1, "10.00");
    pay(in, 2, "20.00");
    pay(in, 3, "98.00", "2.00");
    pay(in, 4, "40.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
    EXPECT_EQ(occurrences(r.fileText, "<PmtInf>"), 3);
    QStringList dates, ids;
    for (int from = 0; (from = static_cast<int>(r.fileText.indexOf("<ReqdExctnDt>", from))) >= 0;
         ++from)
        dates << between(r.fileText, "<ReqdExctnDt>", "<", from);
    for (int from = 0; (from = static_cast<int>(r.fileText.indexOf("<PmtInfId>", from))) >= 0;
         ++from)
        ids << between(r.fileText, "<PmtInfId>", "<", from);
    EXPECT_EQ(dates, (QStringList{"2026-12-15", "2026-12-20", "2026-12-15"}));
    EXPECT_EQ(ids, (QStringList{"20261215-090000-1", "20261215-090000-2", "20261215-090000-3"}));
    EXPECT_EQ(between(r.fileText, "<CtrlSum>", "<"), "168.00");

    // 100,00 paid with 98,00 and a discount of 2,00: nothing is left to pay,
    // and the discount is a row of its own on the discount account.
    EXPECT_EQ(column("SELECT MAKSUT_MK & '/' & MAKSAMATTA FROM OSTOLASK WHERE NRO = 3"),
              QStringList{"98/0"});
    EXPECT_EQ(column("SELECT MAKSUT_MK & '/' & PANKKI & '/' & SELITE & '/' & "
                     "Format(MAKSUPV, 'dd.mm.yyyy') FROM OMAKSUT WHERE LASKU_NRO = 3 ORDER BY ID"),
              (QStringList{"98/19100000000000000000/1910000000000000/20.12.2026",
                           "2/8750/FI2112345600000785/20.12.2026"}));
}

TEST_F(SepaRun, AForeignCompanyGetsItsCountryCode) {
    run("UPDATE Yhtio SET Postinro = 'SE-11122', Postitmp = 'Stockholm'");
    invoice(1, 1, "10.00", QDate(2026, 12, 20), "12344");
    SepaRunInput in = input();
    pay(in, 1, "10.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(occurrences(r.fileText, "<Ctry>SE</Ctry>"), 2);
    EXPECT_FALSE(r.fileText.contains("<Ctry>FI</Ctry>"));
    EXPECT_TRUE(r.fileText.contains("<AdrLine>SE-11122 Stockholm</AdrLine>"));
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
}

TEST_F(SepaRun, AGeneratedMessageQuotesTheCustomerNumberAndALongMessageIsCut) {
    invoice(1, 1, "10.00", QDate(2026, 12, 20));
    invoice(2, 2, "20.00", QDate(2026, 12, 20), "", "");
    run("UPDATE OSTOLASK SET VIESTI = '" + QString(150, u'ä') + "' WHERE NRO = 2");
    SepaRunInput in = input();
    pay(in, 1, "10.00");
    pay(in, 2, "20.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_TRUE(
        r.fileText.contains("<Ustrd>Asiakasnumero 471 Lasku L1 Laskun paivays 1.12.2026</Ustrd>"));
    const QString cut(140, u'a');
    EXPECT_TRUE(r.fileText.contains("<Ustrd>" + cut + "</Ustrd>"));
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
}

// Each refusal and failure, in both modes, leaves the database as it was
// (byte for byte) and no file; or, where the run goes on, exactly the
// expected rows.
TEST_F(SepaRun, RefusalsLeaveTheDatabaseAsItWasAndNoFile) {
    invoice(1, 1, "100.00", QDate(2026, 12, 20), "12344");
    invoice(2, 1, "-20.00", QDate(2026, 12, 20), "12344");
    invoice(3, 99, "30.00", QDate(2026, 12, 20), "12344");  // no such biller
    struct Case {
        const char* name;
        bool booking;
        std::vector<int> answers;
        std::vector<std::pair<qint64, const char*>> rows;
        const char* fileName;
        const char* lastQuestion;  // its start
    } cases[] = {
        {"empty file name",
         false,
         {Yes},
         {{1, "100.00"}},
         "",
         "Maksujen tiedostonimi on virheellinen."},
        {"confirmation refused", false, {No}, {{1, "100.00"}}, "sepa.xml", "Laskujen maksaminen."},
        {"summary cancelled", false, {Yes, Cancel}, {{1, "100.00"}}, "sepa.xml", "Maksutiedosto:"},
        {"summary cancelled, booking",
         true,
         {Yes, Cancel},
         {{1, "100.00"}},
         "sepa.xml",
         "Maksutiedosto:"},
        {"credit note refused",
         false,
         {Yes, No},
         {{1, "100.00"}, {2, "-20.00"}},
         "sepa.xml",
         "Tällä ohjelmalla ei voi maksaa hyvityslaskuja."},
        {"credit note refused, booking",
         true,
         {Yes, No},
         {{1, "100.00"}, {2, "-20.00"}},
         "sepa.xml",
         "Tällä ohjelmalla ei voi kirjata hyvityslaskuja."},
        {"biller missing",
         false,
         {Yes, Yes},
         {{1, "100.00"}, {3, "30.00"}},
         "sepa.xml",
         "Lasku L3 \r\n\r\nLaskuttajatietoa ei löydy."},
        // A write into the missing folder stopped the run with the central
        // message of a missing path, naming neither the folder nor what to do.
        {"folder missing",
         false,
         {Ok},
         {{1, "100.00"}},
         "puuttuva/sepa.xml",
         "Maksutiedoston kansiota "},
        {"biller missing, booking",
         true,
         {Yes},
         {{1, "100.00"}, {3, "30.00"}},
         "sepa.xml",
         "Maksujen kirjaus."},
    };
    const QByteArray before = databaseBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear();
        for (int a : c.answers) prompts.answer(a);
        SepaRunInput in = input();
        in.bookingMode = c.booking;
        in.fileName =
            QString::fromLatin1(c.fileName).isEmpty() ? QString() : folder.file(c.fileName);
        for (const auto& [nro, amount] : c.rows) pay(in, nro, amount);
        const RunResult r = LuoSEPAMaksuaineisto(db, in);
        EXPECT_NE(r.outcome, RunOutcome::Written);
        ASSERT_FALSE(prompts.shown().empty());
        EXPECT_TRUE(prompts.last().prompt.startsWith(QString::fromUtf8(c.lastQuestion)))
            << prompts.last().prompt.toStdString();
        EXPECT_EQ(prompts.last().title, kRunTitle);
        EXPECT_EQ(databaseBytes(), before);
        EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(",").toStdString();
    }
}

TEST_F(SepaRun, AnExistingFileIsNotOverwrittenButStamped) {
    invoice(1, 1, "100.00", QDate(2026, 12, 20), "12344");
    kx::test::writeFileBytes(folder.file("sepa.xml"), "old");
    SepaRunInput in = input();
    pay(in, 1, "100.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(r.filePath, folder.file("sepa261210_001112.xml"));
    EXPECT_FALSE(prompts.shown().front().prompt.contains("Ohjelma poistaa entisen"));
    EXPECT_EQ(kx::test::readFileBytes(folder.file("sepa.xml")), "old");
    EXPECT_EQ(kx::test::painProblems(kx::test::readFileBytes(r.filePath)), QString());
}

TEST_F(SepaRun, ACreditNoteStopsItsBillersPaymentsOnly) {
    invoice(1, 1, "100.00", QDate(2026, 12, 20), "12344");
    invoice(2, 1, "-20.00", QDate(2026, 12, 20), "12344");
    invoice(3, 2, "30.00", QDate(2026, 12, 20), "12344");
    SepaRunInput in = input();
    pay(in, 1, "100.00");
    pay(in, 2, "-20.00");
    pay(in, 3, "30.00");
    prompts.answer(Yes);
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(prompts.last().prompt, "Maksutiedosto:  " + folder.file("sepa.xml") +
                                         "\r\nMaksut  1 kpl.  Yhteensä 30,00\r\n");
    EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT"), QStringList{"3"});
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());

    // Only the biller with a credit note marked: nothing to book. A file of
    // the header and the footer used to be written, with no payment block,
    // which the pain.001 schema refuses: no file is written now, in the
    // booking mode either, which shares the run.
    for (const bool bookingMode : {false, true}) {
        SCOPED_TRACE(bookingMode);
        SepaRunInput again = input();
        again.bookingMode = bookingMode;
        again.fileName = folder.file(bookingMode ? "kirjaus.xml" : "toinen.xml");
        if (!bookingMode) pay(again, 1, "100.00");
        pay(again, 2, "-20.00");
        prompts.clear();
        prompts.answer(Yes);
        prompts.answer(Yes);
        prompts.answer(Ok);
        const RunResult none = LuoSEPAMaksuaineisto(db, again);
        EXPECT_EQ(none.outcome, RunOutcome::Ended);
        ASSERT_EQ(prompts.shown().size(), 3u);
        EXPECT_TRUE(prompts.shown()[1].prompt.startsWith(
            bookingMode ? "Tällä ohjelmalla ei voi kirjata" : "Tällä ohjelmalla ei voi maksaa"));
        EXPECT_TRUE(
            prompts.last().prompt.endsWith("Yhteensä 0,00\r\n\r\nEi kirjattavia maksuja."));
        EXPECT_TRUE(none.fileText.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(again.fileName));
        EXPECT_TRUE(
            QDir(folder.path()).entryList({bookingMode ? "kirjaus*" : "toinen*"}, QDir::Files).isEmpty());
        EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT"), QStringList{"3"});
    }
}

TEST_F(SepaRun, AnInvalidReferenceGoesWithoutRemittanceInformation) {
    invoice(1, 1, "100.00", QDate(2026, 12, 20), "12345");
    for (const bool booking : {false, true}) {
        SCOPED_TRACE(booking);
        run("UPDATE OSTOLASK SET MAKSUT_MK = 0, MAKSAMATTA = LASKU_MK");
        run("DELETE FROM OMAKSUT");
        prompts.clear();
        SepaRunInput in = input();
        in.bookingMode = booking;
        in.fileName = folder.file(booking ? "b.xml" : "a.xml");
        pay(in, 1, "100.00");
        prompts.answer(Yes);
        if (!booking) prompts.answer(Yes);
        prompts.answer(Ok);
        const RunResult r = LuoSEPAMaksuaineisto(db, in);
        ASSERT_EQ(r.outcome, RunOutcome::Written);
        EXPECT_EQ(r.questions.size(), booking ? 2 : 3);
        if (!booking) {
            EXPECT_EQ(r.questions[1],
                      "Lasku L1 Kivi & Puu Oy\r\n\r\nViite '12345' virheellinen - lähetetään ilman "
                      "viitettä.\r\n\r\n\r\nJatketaanko?");
        }
        EXPECT_FALSE(r.fileText.contains("<RmtInf>"));
        EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
        EXPECT_EQ(count("OMAKSUT"), 1);
    }
}

// A biller whose account is missing used to get a transfer the bank
// refuses while its payment was booked as made; now the payment mode leaves
// the row out of both, and the booking mode books it without a transfer.
TEST_F(SepaRun, ATransferWithoutAValidAccountIsNeitherWrittenNorBooked) {
    invoice(1, 3, "50.00", QDate(2026, 12, 20), "12344");
    invoice(2, 1, "100.00", QDate(2026, 12, 20), "12344");
    SepaRunInput in = input();
    pay(in, 1, "50.00");
    pay(in, 2, "100.00");
    prompts.answer(Yes);
    prompts.answer(Yes);
    prompts.answer(Ok);
    RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_TRUE(
        r.questions[1].contains("Laskuttajan tilinumero (IBAN) puuttuu tai on virheellinen."));
    EXPECT_TRUE(
        r.questions[2].endsWith("Pankkitilinumeroissa voi olla virheitä.\nKirjataanko maksut?"));
    EXPECT_EQ(occurrences(r.fileText, "<CdtTrfTxInf>"), 1);
    EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT"), QStringList{"2"});
    EXPECT_EQ(column("SELECT MAKSAMATTA FROM OSTOLASK WHERE NRO = 1"), QStringList{"50"});
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());

    run("DELETE FROM OMAKSUT");
    run("UPDATE OSTOLASK SET MAKSUT_MK = 0, MAKSAMATTA = LASKU_MK");
    in.bookingMode = true;
    in.fileName = folder.file("kirjaus.xml");
    prompts.clear();
    prompts.answer(Yes);
    prompts.answer(Ok);
    r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(occurrences(r.fileText, "<CdtTrfTxInf>"), 1);
    EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT ORDER BY ID"), (QStringList{"1", "2"}));
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
}

// The run pays the invoice each marked row showed, found by its number,
// however the list has changed since the window read it.
TEST_F(SepaRun, ARowPaysItsOwnInvoiceByNumber) {
    invoice(1, 1, "10.00", QDate(2026, 12, 20), "12344");
    invoice(2, 2, "20.00", QDate(2026, 12, 20), "12344");
    SepaRunInput in = input();
    pay(in, 2, "20.00");
    // Another workstation inserts an invoice that sorts first meanwhile.
    invoice(0, 1, "99.00", QDate(2026, 12, 1), "12344");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT"), QStringList{"2"});
    EXPECT_TRUE(r.fileText.contains("<Nm>Oljy Assa Oy</Nm>"));
}

// The file goes into place only after the bookings are committed: when the
// commit fails, neither stays.
TEST_F(SepaRun, AFailedCommitLeavesNoFile) {
    invoice(1, 1, "10.00", QDate(2026, 12, 20), "12344");
    SepaRunInput in = input();
    pay(in, 1, "10.00");
    const QByteArray before = databaseBytes();
    // A reader of another program holds the file, so the commit cannot take it.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM OSTOLASK;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    sqlite3_exec(reader, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    EXPECT_EQ(r.outcome, RunOutcome::RolledBack);
    EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(",").toStdString();
    EXPECT_EQ(databaseBytes(), before);
}

// What the user typed goes into the file as text: a plain value is
// escaped, and a message is reduced to the banks' basic character set, so a
// control character in it (which used to stop the run with a file XML
// cannot carry) is dropped and the file is valid.
TEST_F(SepaRun, TypedValuesCannotChangeTheFilesMarkup) {
    invoice(1, 1, "10.00", QDate(2026, 12, 20), "12344");
    SepaRunInput in = input();
    in.payerBusinessId = "0737546-2</Id><x>";
    pay(in, 1, "10.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_TRUE(r.fileText.contains("<Id>0737546-2&lt;/Id&gt;&lt;x&gt;</Id>"));
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());

    run("DELETE FROM OMAKSUT");
    run("UPDATE OSTOLASK SET MAKSUT_MK = 0, MAKSAMATTA = LASKU_MK, VIITENRO = Null, "
        "VIESTI = 'a' & Chr(1) & 'b'");
    SepaRunInput again = input();
    again.fileName = folder.file("toinen.xml");
    pay(again, 1, "10.00");
    prompts.clear();
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult reduced = LuoSEPAMaksuaineisto(db, again);
    ASSERT_EQ(reduced.outcome, RunOutcome::Written);
    EXPECT_TRUE(reduced.fileText.contains("<Ustrd>ab</Ustrd>"));
    EXPECT_EQ(kx::test::painProblems(reduced.fileText.toUtf8()), QString());
}

TEST(SepaElementText, NamesAreCleanedToTheBanksCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Kivi & Puu Oy", "Kivi Puu Oy"},
                 {"Öljy 'Ässä' Oy", "Oljy Assa Oy"},
                 {"A <b> \"c\"", "A b c"},
                 {"Müller_Åström", "MullerAstrom"},
                 {"SE-11122 Stockholm", "SE-11122 Stockholm"}};
    for (const auto& c : cases)
        EXPECT_EQ(sepaElementText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// An RF reference used to go as SCOR without its issuer, like a national
// one; now it names ISO as the issuer and a national reference names none.
TEST_F(SepaRun, AnRFReferenceNamesItsIssuerAndANationalOneNone) {
    invoice(1, 1, "100.00", QDate(2026, 12, 20), "12344");
    invoice(2, 2, "50.00", QDate(2026, 12, 20), "RF18 5390 0754 7034");
    SepaRunInput in = input();
    pay(in, 1, "100.00");
    pay(in, 2, "50.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    EXPECT_EQ(kx::test::painProblems(r.fileText.toUtf8()), QString());
    static const QRegularExpression info(QStringLiteral("<CdtrRefInf>(.*?)</CdtrRefInf>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    QStringList refs;
    for (auto it = info.globalMatch(r.fileText); it.hasNext();)
        refs << it.next().captured(1).remove(QStringLiteral("\r\n"));
    EXPECT_EQ(
        refs,
        (QStringList{"<Tp><CdOrPrtry><Cd>SCOR</Cd></CdOrPrtry></Tp><Ref>00000000000000012344</Ref>",
                     "<Tp><CdOrPrtry><Cd>SCOR</Cd></CdOrPrtry><Issr>ISO</Issr></Tp><Ref>"
                     "RF18539007547034</Ref>"}));
}

// Every text of the file is in the banks' basic character set: letters with
// marks keep their base letter, others go.
TEST(SepaElementText, LettersWithMarksKeepTheirBaseLetter) {
    EXPECT_EQ(sepaElementText(QString::fromUtf8("Café Niño Ågård ß€")), "Cafe Nino Agard ");
}

// The run paid every invoice to its biller's account of the day, so an
// older invoice went to an account its biller had been given later. An
// invoice is paid to the account it keeps (without the biller's BIC when
// that is another account's), one keeping none to its biller's.
TEST_F(SepaRun, AnInvoiceIsPaidToTheAccountItKeeps) {
    invoice(1, 1, "10.00", QDate(2026, 12, 20), "12344");
    invoice(2, 1, "20.00", QDate(2026, 12, 20), "12344");
    invoice(3, 1, "30.00", QDate(2026, 12, 20), "12344");
    run("UPDATE OSTOLASK SET PANKKITILI = 'FI21 1234 5600 0007 85' WHERE NRO = 1");
    run("UPDATE OSTOLASK SET PANKKITILI = 'FI5640061000001234' WHERE NRO = 2");
    SepaRunInput in = input();
    pay(in, 1, "10.00");
    pay(in, 2, "20.00");
    pay(in, 3, "30.00");
    prompts.answer(Yes);
    prompts.answer(Ok);
    const RunResult r = LuoSEPAMaksuaineisto(db, in);
    ASSERT_EQ(r.outcome, RunOutcome::Written);
    const auto transferOf = [&](const char* amount) {
        const int at = static_cast<int>(
            r.fileText.indexOf(QStringLiteral("<InstdAmt Ccy=\"EUR\">%1</InstdAmt>").arg(amount)));
        EXPECT_GE(at, 0) << amount;
        return between(r.fileText, QStringLiteral("</InstdAmt>"), QStringLiteral("</CdtrAcct>"),
                       at);
    };
    EXPECT_TRUE(transferOf("10.00").contains("<IBAN>FI2112345600000785</IBAN>"));
    EXPECT_FALSE(transferOf("10.00").contains("ITELFIHH"));
    EXPECT_TRUE(transferOf("20.00").contains("<IBAN>FI5640061000001234</IBAN>"));
    EXPECT_TRUE(transferOf("20.00").contains("ITELFIHH"));
    EXPECT_TRUE(transferOf("30.00").contains("<IBAN>FI5640061000001234</IBAN>"));
}

// Billers kept with a BIC that is none ("NDEAFIH", "ND3AFIHH": typed before
// the forms checked it) went into a file the bank's schema refuses, and the
// run still booked every invoice as paid, so none was offered again and a
// right file could not be made. The file is now checked against its schema
// before anything is booked: a refused one is not written, books nothing,
// and the message names each field, its line and the value to mend.
TEST_F(SepaRun, AFileTheSchemaRefusesBooksNothingAndSaysWhy) {
    biller(5, "Väärä Bic Oy", "FI5640061000001234", "NDEAFIH");
    biller(6, "Numero Bic Oy", "FI2557800000123450", "ND3AFIHH");
    invoice(1, 5, "100.00", QDate(2026, 12, 20), "12344");
    invoice(2, 6, "50.00", QDate(2026, 12, 20), "12344");
    invoice(3, 1, "30.00", QDate(2026, 12, 20), "12344");
    // The three invoices paid, the questions answered Yes and OK.
    const auto payAll = [&](const char* payerBic) {
        SepaRunInput in = input();
        in.payerBic = QString::fromLatin1(payerBic);
        pay(in, 1, "100.00");
        pay(in, 2, "50.00");
        pay(in, 3, "30.00");
        prompts.clear();
        prompts.answer(Yes);
        prompts.answer(Ok);
        return LuoSEPAMaksuaineisto(db, in);
    };
    for (const char* payerBic : {"NDEAFIHH", "AABAF22"}) {
        SCOPED_TRACE(payerBic);
        const RunResult r = payAll(payerBic);
        EXPECT_EQ(r.outcome, RunOutcome::RolledBack);
        const QString told = prompts.last().prompt;
        EXPECT_TRUE(told.startsWith("Maksutiedosto ei vastaa pankin skeemaa pain.001.001.03:\r\n"))
            << told.toStdString();
        EXPECT_TRUE(told.contains("Kenttä BIC (rivi ")) << told.toStdString();
        EXPECT_TRUE(told.contains("arvo 'NDEAFIH' ei ole sallittu.")) << told.toStdString();
        EXPECT_TRUE(told.contains("arvo 'ND3AFIHH' ei ole sallittu.")) << told.toStdString();
        EXPECT_EQ(told.contains("arvo 'AABAF22' ei ole sallittu."), *payerBic == 'A');
        // Each refused value once, though both its pattern and its type fail.
        EXPECT_EQ(occurrences(told, "'NDEAFIH'"), 1);
        EXPECT_TRUE(told.endsWith("Maksutiedostoa ei muodostettu eikä maksuja kirjattu."));
        // The summary that would book was never asked.
        EXPECT_FALSE(told.contains("Maksut  "));
        EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT"), QStringList());
        EXPECT_EQ(column("SELECT MAKSAMATTA FROM OSTOLASK ORDER BY NRO"),
                  QStringList({"100", "50", "30"}));
        EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(' ').toStdString();
    }

    // The billers' BICs mended, the same invoices are offered and paid.
    run("UPDATE OASIAKK SET BIC = 'NDEAFIHH' WHERE HAKUNRO = 5");
    run("UPDATE OASIAKK SET BIC = 'OKOYFIHH' WHERE HAKUNRO = 6");
    const RunResult r = payAll("NDEAFIHH");
    ASSERT_EQ(r.outcome, RunOutcome::Written) << r.questions.join("\n").toStdString();
    EXPECT_EQ(kx::test::painProblems(kx::test::readFileBytes(r.filePath)), QString());
    EXPECT_EQ(column("SELECT LASKU_NRO FROM OMAKSUT ORDER BY LASKU_NRO"),
              QStringList({"1", "2", "3"}));
}
