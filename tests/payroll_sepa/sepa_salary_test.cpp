// The SEPA salary payment file: its text for a fixed clock, its schema, the
// pays it takes, the forms of its values and the checks that stop it.

#include "payroll/sepa/sepa_salary.h"
#include "banking/sepa_text.h"
#include "core/files.h"
#include "core/version.h"
#include "payroll/paid_pays.h"
#include "payroll_sepa/sepa_fixture.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using payroll::sepa::NaytaPalkat;
using payroll::sepa::SalaryFileInput;
using payroll::sepa::SalaryFileResult;

class SalaryFile : public SalaryRun {
  protected:
    SalaryFileResult build(const QString& payDate = u"28.3.2024"_s, const QString& batch = u"1"_s,
                           const QString& due = u"27.3.2024"_s, const QString& file = {}) {
        SalaryFileInput in;
        in.payDate = payDate;
        in.batch = batch;
        in.dueDate = due;
        in.now = clock();
        in.file = file;
        return NaytaPalkat(db, in);
    }
    QString lastMessage() const {
        return prompts.shown().empty() ? QString() : prompts.last().prompt;
    }
};

// Written by hand from the pain.001.001.03 layout and the template's
// placement of the values.
QString expectedOnePay() {
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<!-- KX4700 "_s +
           core::programVersion() +
           u" -->\r\n"
           "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
           "<CstmrCdtTrfInitn>\r\n<GrpHdr>\r\n"
           "<MsgId>20240328-140506-05070678</MsgId>\r\n"
           "<CreDtTm>2024-03-28T14:05:06</CreDtTm>\r\n"
           "<NbOfTxs>1</NbOfTxs>\r\n<CtrlSum>1000.50</CtrlSum>\r\n"
           "<InitgPty>\r\n<Nm>Palkka Oy</Nm>\r\n<PstlAdr>\r\n<Ctry>FI</Ctry>\r\n"
           "<AdrLine>Tehtaankatu 1 2</AdrLine>\r\n<AdrLine>00140 HELSINKI</AdrLine>\r\n"
           "</PstlAdr>\r\n<Id>\r\n<OrgId>\r\n<Othr>\r\n<Id>1234567-8</Id>\r\n</Othr>\r\n"
           "</OrgId>\r\n</Id>\r\n</InitgPty>\r\n</GrpHdr>\r\n"
           "<PmtInf>\r\n<PmtInfId>20240328-140506-05070678</PmtInfId>\r\n<PmtMtd>TRF</PmtMtd>\r\n"
           "<PmtTpInf>\r\n<SvcLvl>\r\n<Cd>SEPA</Cd>\r\n</SvcLvl>\r\n<CtgyPurp>\r\n<Cd>SALA</Cd>\r\n"
           "</CtgyPurp>\r\n</PmtTpInf>\r\n<ReqdExctnDt>2024-03-27</ReqdExctnDt>\r\n"
           "<Dbtr>\r\n<Nm>Palkka Oy</Nm>\r\n<PstlAdr>\r\n<Ctry>FI</Ctry>\r\n"
           "<AdrLine>Tehtaankatu 1 2</AdrLine>\r\n<AdrLine>00140 HELSINKI</AdrLine>\r\n"
           "</PstlAdr>\r\n<Id>\r\n<OrgId>\r\n<Othr>\r\n<Id>1234567-8</Id>\r\n</Othr>\r\n"
           "</OrgId>\r\n</Id>\r\n</Dbtr>\r\n"
           "<DbtrAcct>\r\n<Id>\r\n<IBAN>FI2112345600000785</IBAN>\r\n</Id>\r\n</DbtrAcct>\r\n"
           "<DbtrAgt>\r\n<FinInstnId>\r\n<BIC>NDEAFIHH</BIC>\r\n</FinInstnId>\r\n</DbtrAgt>\r\n"
           "<ChrgBr>SLEV</ChrgBr>\r\n"
           "<CdtTrfTxInf>\r\n<PmtId>\r\n<InstrId>20240328-05070678-I000001</InstrId>\r\n"
           "<EndToEndId>20240328-05070678-E000001</EndToEndId>\r\n</PmtId>\r\n"
           "<Amt>\r\n<InstdAmt Ccy=\"EUR\">1000.50</InstdAmt>\r\n</Amt>\r\n"
           "<CdtrAgt>\r\n<FinInstnId>\r\n<BIC>NDEAFIHH</BIC>\r\n</FinInstnId>\r\n</CdtrAgt>\r\n"
           "<Cdtr>\r\n<Nm>Aija Co ONeil x</Nm>\r\n<PstlAdr>\r\n<AdrLine>Kotikatu 3</AdrLine>\r\n"
           "<AdrLine>00100 HELSINKI</AdrLine>\r\n</PstlAdr>\r\n</Cdtr>\r\n"
           "<CdtrAcct>\r\n<Id>\r\n<IBAN>FI0912345600000710</IBAN>\r\n</Id>\r\n</CdtrAcct>\r\n"
           "<Purp>\r\n<Cd>SALA</Cd>\r\n</Purp>\r\n"
           "<RmtInf>\r\n<Ustrd>maaliskuu 2024</Ustrd>\r\n</RmtInf>\r\n</CdtTrfTxInf>\r\n"
           "</PmtInf>\r\n</CstmrCdtTrfInitn>\r\n</Document>"_s;
}

TEST_F(SalaryFile, OnePayGivesTheWholeFileForAFixedClock) {
    salary(1, u"Äijä & <Co> O'Neil @x"_s, u"28.3.2024"_s, 1, u"1000.50"_s, u"NORDEA"_s,
           u"FI09 1234 5600 0007 10"_s);
    const SalaryFileResult r = build();
    ASSERT_TRUE(r.ok) << lastMessage().toStdString();
    EXPECT_EQ(r.text, expectedOnePay());
    EXPECT_EQ(painProblems(r.text.toUtf8()), QString());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(SalaryFile, TakesThePaysOfTheDateAndBatchWithTheirSumAndSchema) {
    salary(1, u"Aalto Aino"_s, u"28.3.2024"_s, 1, u"1000.50"_s, u"NDEAFIHH"_s,
           u"FI09 1234 5600 0007 10"_s);
    salary(2, u"Berg Bertta"_s, u"28.3.2024"_s, 1, u"499.50"_s, u"OP"_s,
           u"FI79 5000 0123 0000 43"_s);
    salary(3, u"Ei Maksua"_s, u"28.3.2024"_s, 1, u"0"_s, u"NDEAFIHH"_s, u"FI0812345600000728"_s);
    salary(4, u"Toinen Erä"_s, u"28.3.2024"_s, 2, u"5"_s, u"NDEAFIHH"_s, u"FI0812345600000728"_s);
    salary(5, u"Toinen Päivä"_s, u"29.3.2024"_s, 1, u"7"_s, u"NDEAFIHH"_s, u"FI0812345600000728"_s);
    const SalaryFileResult r = build();
    ASSERT_TRUE(r.ok) << lastMessage().toStdString();
    EXPECT_EQ(painProblems(r.text.toUtf8()), QString());
    EXPECT_TRUE(r.text.contains(u"<NbOfTxs>2</NbOfTxs>\r\n<CtrlSum>1500.00</CtrlSum>"_s));
    EXPECT_TRUE(r.text.contains(u">1000.50</InstdAmt>"_s));
    EXPECT_TRUE(r.text.contains(u">499.50</InstdAmt>"_s));
    // The OP account's bank comes from its institution code.
    EXPECT_TRUE(r.text.contains(u"<BIC>OKOYFIHH</BIC>"_s));
    EXPECT_TRUE(r.text.contains(u"-I000002</InstrId>"_s));
    ASSERT_EQ(r.rows.size(), 2u);
    // The grid shows the account in groups of four, as the pays do; the
    // file has it without blanks.
    EXPECT_TRUE(r.text.contains(u"<IBAN>FI0912345600000710</IBAN>"_s));
    EXPECT_EQ(r.rows[0], QStringList({u"Aalto Aino"_s, u"27.03.2024"_s, u"maaliskuu 2024"_s,
                                      u"1000,50"_s, u"NDEAFIHH"_s, u"FI09 1234 5600 0007 10"_s,
                                      u"Kotikatu 3"_s, u"00100 HELSINKI"_s, u"010190-123F"_s}));
    EXPECT_EQ(r.totalText, u"1500,00"_s);

    // An empty, zero or non-numeric batch takes every batch of the date.
    for (const QString& batch : {u""_s, u"0"_s, u"kaikki"_s}) {
        const SalaryFileResult all = build(u"28.3.2024"_s, batch);
        ASSERT_TRUE(all.ok);
        EXPECT_TRUE(all.text.contains(u"<NbOfTxs>3</NbOfTxs>\r\n<CtrlSum>1505.00</CtrlSum>"_s))
            << batch.toStdString();
        EXPECT_TRUE(all.text.contains(u">5.00</InstdAmt>"_s));
        EXPECT_EQ(painProblems(all.text.toUtf8()), QString());
    }
}

// Regression: a pay corrected after a payment file had paid it was offered
// in full by the next file, so the employee would have been paid twice.
// What each written file paid is kept with the pay; another file pays only
// the difference, a pay paid in full is left out, and a file saved again
// under its own name replaces what it paid.
TEST_F(SalaryFile, APaidPayIsPaidOnlyItsDifferenceByAnotherFile) {
    salary(1, u"Aalto Aino"_s, u"28.3.2024"_s, 1, u"1000.50"_s, u"NDEAFIHH"_s,
           u"FI09 1234 5600 0007 10"_s);
    salary(2, u"Berg Bertta"_s, u"28.3.2024"_s, 1, u"499.50"_s, u"OP"_s,
           u"FI79 5000 0123 0000 43"_s);
    const QString first = folder.file(u"palkat.xml"_s), second = folder.file(u"korjaus.xml"_s);
    const SalaryFileResult paid = build(u"28.3.2024"_s, u"1"_s, u"27.3.2024"_s, first);
    ASSERT_TRUE(paid.ok) << lastMessage().toStdString();
    payroll::recordPaymentFile(db, first, paid.scope, paid.paid);
    // Her hours corrected: 100,00 more to pay.
    run("UPDATE Palkat SET Maksetaan = 1100.50 WHERE HenkiloId = 1");
    const struct {
        const char* name;
        QString file;
        const char* transactions;  // NbOfTxs and CtrlSum
        QStringList rows;          // name, period and amount of each transfer
    } cases[] = {
        {"another file pays her difference and nothing to Bertta",
         second,
         "<NbOfTxs>1</NbOfTxs>\r\n<CtrlSum>100.00</CtrlSum>",
         {u"Aalto Aino|maaliskuu 2024 (korjaus)|100,00"_s}},
        {"the first file saved again pays both in full",
         first,
         "<NbOfTxs>2</NbOfTxs>\r\n<CtrlSum>1600.00</CtrlSum>",
         {u"Aalto Aino|maaliskuu 2024|1100,50"_s, u"Berg Bertta|maaliskuu 2024|499,50"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SalaryFileResult r = build(u"28.3.2024"_s, u"1"_s, u"27.3.2024"_s, c.file);
        ASSERT_TRUE(r.ok) << lastMessage().toStdString();
        EXPECT_TRUE(r.text.contains(QString::fromLatin1(c.transactions))) << r.text.toStdString();
        EXPECT_EQ(painProblems(r.text.toUtf8()), QString());
        QStringList rows;
        for (const QStringList& cells : r.rows)
            rows << QStringList{cells[0], cells[2], cells[3]}.join(u'|');
        EXPECT_EQ(rows, c.rows);
    }
    // Once the difference is paid too, nothing of the batch is left to pay.
    const SalaryFileResult difference = build(u"28.3.2024"_s, u"1"_s, u"27.3.2024"_s, second);
    payroll::recordPaymentFile(db, second, difference.scope, difference.paid);
    EXPECT_EQ(payroll::paidPay(db, 1).paid, eur("1100.50"));
    const SalaryFileResult none =
        build(u"28.3.2024"_s, u"1"_s, u"27.3.2024"_s, folder.file(u"kolmas.xml"_s));
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(lastMessage(),
              u"Maksupäivän 28.3.2024 maksuerän 1 palkat on jo maksettu aiemmilla "
              "maksuaineistoilla: Aalto Aino, Berg Bertta.\r\n\r\nKeskeytys!"_s);
}

// The transfers' amounts used to drop their trailing zeros ("2358.4",
// "1762.5", "100.") beside "88.57" and a control sum "4120.90". Every
// amount is written with two decimals, as the control sum is.
TEST(SalaryAmount, HasTwoDecimalsAsTheControlSum) {
    const struct {
        const char* amount;
        const char* text;
    } cases[] = {{"5", "5.00"},    {"1000.50", "1000.50"}, {"499.50", "499.50"},
                 {"0.5", "0.50"},  {"12.34", "12.34"},     {"100", "100.00"},
                 {"0.05", "0.05"}, {"2358.4", "2358.40"},  {"88.57", "88.57"}};
    for (const auto& c : cases)
        EXPECT_EQ(payroll::sepa::salaryAmount(eur(c.amount)), QString::fromLatin1(c.text))
            << c.amount;
}

TEST(SalaryDueDate, IsTheBankDayBeforeThePayDate) {
    const struct {
        QDate pay, due;
    } cases[] = {{QDate(2024, 4, 1), QDate(2024, 3, 29)},    // Monday: Friday
                 {QDate(2024, 4, 3), QDate(2024, 4, 2)},     // Wednesday
                 {QDate(2024, 4, 6), QDate(2024, 4, 4)},     // Saturday: Thursday
                 {QDate(2024, 4, 7), QDate(2024, 4, 4)},     // Sunday: Thursday
                 {QDate(2025, 1, 1), QDate(2024, 12, 31)}};  // across the year
    for (const auto& c : cases)
        EXPECT_EQ(payroll::sepa::dueDateFor(c.pay), c.due) << c.pay.toString().toStdString();
}

TEST(SalaryBank, BicComesFromTheFinnishInstitutionCode) {
    const struct {
        const char* iban;
        const char* bic;
    } cases[] = {{"FI21 1234 5600 0007 85", "NDEAFIHH"}, {"FI7950000123000043", "OKOYFIHH"},
                 {"FI5739390000123455", "SBANFIHH"},     {"fi4740551020000001", "HELSFIHH"},
                 {"FI4747112233000000", "POPFFI22"},     {"FI4744112233000000", "ITELFIHH"},
                 {"SE4550000000058398257466", ""},       {"FI", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(banking::bicOfFinnishIban(QString::fromLatin1(c.iban)),
                  QString::fromLatin1(c.bic))
            << c.iban;
}

TEST_F(SalaryFile, StopsWithItsMessageAndWritesNoText) {
    const QString stop = u"\r\n\r\nKeskeytys!"_s;
    const struct {
        const char* name;
        const char* setup;  // SQL run first, or empty
        const char* account;
        const char* bank;
        QString payDate, due, message;
    } cases[] = {
        {"no date", "", "FI0912345600000710", "NDEAFIHH", u"  "_s, u"27.3.2024"_s,
         u"Valitse maksupäivä, mistä maksuaineisto muodostetaan."_s},
        {"bad date", "", "FI0912345600000710", "NDEAFIHH", u"32.3.2024"_s, u"27.3.2024"_s,
         u"Maksupäivä virheellinen: 32.3.2024"_s},
        {"bad due date", "", "FI0912345600000710", "NDEAFIHH", u"28.3.2024"_s, u"x"_s,
         u"Eräpäivä virheellinen: x"_s},
        {"payer BIC", "UPDATE Yhtio SET BIC = NULL", "FI0912345600000710", "NDEAFIHH",
         u"28.3.2024"_s, u"27.3.2024"_s, u"Maksajan BIC tunnus  on virheellinen"_s + stop},
        {"payer domestic account", "UPDATE Yhtio SET Pankkitili = '123456-785'",
         "FI0912345600000710", "NDEAFIHH", u"28.3.2024"_s, u"27.3.2024"_s,
         u"Maksajan IBAN numero 123456-785 on virheellinen"_s + stop},
        {"no pays", "DELETE FROM Palkat", "FI0912345600000710", "NDEAFIHH", u"28.3.2024"_s,
         u"27.3.2024"_s, u"Maksupäivä: 28.3.2024  Maksuerä: 1. Tietoja ei löydy "_s},
        // A payee's missing bank is told with the payee's name, not as a
        // blank BIC of nobody.
        {"payee BIC", "", "SE4550000000058398257466", "", u"28.3.2024"_s, u"27.3.2024"_s,
         u"Palkansaajan Aalto Aino BIC tunnus puuttuu"_s + stop},
        {"payee without account", "", "", "NDEAFIHH", u"28.3.2024"_s, u"27.3.2024"_s,
         u"Palkansaajan Aalto Aino pankkitilin numero puuttuu"_s + stop},
        {"payee account", "", "FI0912345600000711", "NDEAFIHH", u"28.3.2024"_s, u"27.3.2024"_s,
         u"Palkansaajan Aalto Aino IBAN numero FI09 1234 5600 0007 11 on virheellinen"_s + stop},
        {"foreign payee account", "", "SE4550000000058398257467", "ESSESESS", u"28.3.2024"_s,
         u"27.3.2024"_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM Palkat");
        run("UPDATE Yhtio SET BIC = 'NDEAFIHH', Pankkitili = 'FI2112345600000785'");
        salary(1, u"Aalto Aino"_s, u"28.3.2024"_s, 1, u"10"_s, QString::fromLatin1(c.bank),
               QString::fromLatin1(c.account));
        if (*c.setup) run(QString::fromLatin1(c.setup));
        prompts.clear();
        const SalaryFileResult r = build(c.payDate, u"1"_s, c.due);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.text.isEmpty());
        // A stop at a payee still lists the pays with their total; a stop
        // before the pays are read lists none.
        const bool atPayee = QString::fromLatin1(c.name).startsWith(u"payee"_s) ||
                             QString::fromLatin1(c.name).startsWith(u"foreign"_s);
        EXPECT_EQ(r.rows.size(), atPayee ? 1u : 0u);
        if (atPayee) EXPECT_EQ(r.totalText, u"10,00"_s);
        ASSERT_EQ(prompts.shown().size(), 1u);
        if (c.message.isEmpty()) {
            // A foreign account names the payee and the registry's reason.
            EXPECT_TRUE(lastMessage().startsWith(
                u"Palkansaajan Aalto Aino IBAN numero SE45 5000 0000 0583 9825 7467 on virheellinen: "_s))
                << lastMessage().toStdString();
        } else {
            EXPECT_EQ(lastMessage(), c.message);
        }
    }
}

TEST_F(SalaryFile, PayerIdentifierDefaultsToTheBusinessIdAndStaysAfterAStop) {
    run("UPDATE Yhtio SET Maksatustunnus = NULL, BIC = 'X'");
    EXPECT_FALSE(build().ok);
    EXPECT_EQ(prompts.last().prompt, u"Maksajan BIC tunnus X on virheellinen\r\n\r\nKeskeytys!"_s);
    EXPECT_EQ(scalar("SELECT Maksatustunnus FROM Yhtio"), u"1234567-8"_s);
    // A given identifier is kept as it is.
    run("UPDATE Yhtio SET Maksatustunnus = 'PALVELU1'");
    build();
    EXPECT_EQ(scalar("SELECT Maksatustunnus FROM Yhtio"), u"PALVELU1"_s);
}

TEST_F(SalaryFile, TwoRunsHaveTheirOwnIdentifiersAndTheFileEndsInOneCrLf) {
    salary(1, u"Aalto Aino"_s, u"28.3.2024"_s, 1, u"10"_s, u"NDEAFIHH"_s, u"FI0912345600000710"_s);
    const SalaryFileResult first = build();
    SalaryFileInput in;
    in.payDate = u"28.3.2024"_s;
    in.batch = u"1"_s;
    in.dueDate = u"27.3.2024"_s;
    in.now = clock().addMSecs(10);  // the same second
    const SalaryFileResult second = NaytaPalkat(db, in);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_TRUE(first.text.contains(u"<MsgId>20240328-140506-05070678</MsgId>"_s));
    EXPECT_TRUE(second.text.contains(u"<MsgId>20240328-140506-05070679</MsgId>"_s));
    EXPECT_TRUE(second.text.contains(u"<PmtInfId>20240328-140506-05070679</PmtInfId>"_s));

    const QString file = folder.file("Palkat.xml");
    payroll::sepa::saveSalaryFile(db, file, first);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    EXPECT_TRUE(bytes.endsWith("</Document>\r\n"));
    EXPECT_FALSE(bytes.endsWith("\r\n\r\n"));
    EXPECT_EQ(bytes, core::encodeWindows1252(first.text + u"\r\n"_s));
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(folder.path()).entryList({u"*.tmp"_s}, QDir::Files | QDir::Hidden),
              QStringList());
    // A missing folder is the program's error and writes nothing.
    EXPECT_THROW(payroll::sepa::saveSalaryFile(db, folder.file("puuttuu/Palkat.xml"), first),
                 platform::Error);
}

}  // namespace
}  // namespace kx::test

namespace kx::test {
namespace {

// The shipped demo company pays its October pays with a valid file.
TEST(DemoSalaryFile, TheDemoCompanysPaysMakeAValidFile) {
    TempFolder folder;
    const QString path = folder.file("Palkat001" + platform::db::databaseExtension());
    ASSERT_TRUE(QFile::copy(dataPath("demo/PALKA_demo" + platform::db::databaseExtension()), path));
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    platform::ui::ScriptedPrompts prompts;
    {
        platform::db::Database db = platform::db::Database::open(path);
        SalaryFileInput in;
        in.payDate = u"31.10.2025"_s;
        in.batch = u"1"_s;
        in.dueDate = u"30.10.2025"_s;
        in.now = QDateTime(QDate(2025, 10, 29), QTime(9, 0));
        const SalaryFileResult r = NaytaPalkat(db, in);
        ASSERT_TRUE(r.ok) << (prompts.shown().empty() ? "" : prompts.last().prompt.toStdString());
        EXPECT_EQ(r.rows.size(), 2u);
        EXPECT_EQ(painProblems(r.text.toUtf8()), QString());
        EXPECT_TRUE(r.text.contains(u"<BIC>NDEAFIHH</BIC>"_s));
        // The payer is identified by the company's business id; the earners'
        // accounts are valid IBANs.
        EXPECT_TRUE(r.text.contains(u"<Othr>\r\n<Id>1234567-1</Id>"_s) ||
                    r.text.contains(u"<Othr>\n<Id>1234567-1</Id>"_s))
            << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(u"FI6412345600000108"_s));
        EXPECT_TRUE(r.text.contains(u"FI1012345600000207"_s));
    }
    core::setUserLocale(std::nullopt);
}

}  // namespace
}  // namespace kx::test
