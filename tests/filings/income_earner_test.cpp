// The income earner of a report: what is written for which earner, the
// questions and stops with their exact texts, and the element against the
// schema.

#include "common/schema_check.h"
#include "core/xml_text.h"
#include "filings/earnings_report/income_earner.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kx::test {
namespace {

using namespace kx::filings;
namespace ui = kx::platform::ui;
using platform::Money;

// The tail of the questions that can be answered with Yes. A text that stops the work outright,
// such as the missing earning period under method 2, ends without it.
const QString kGo = u"\r\n\r\nJatketaanko?"_s;

// Each test hands one pay row to the writer and checks four outcomes: the return value, the lines
// written, the prompts shown and the log. The prompts are answered from a queue that must be
// filled before write() is called.
class IncomeEarner : public ::testing::Test {
  protected:
    // A company that gives no cause for questions. Its two pension insurances have different
    // providers, 54 and 20, so the output shows which one was picked: the TyEL earner gets the
    // first, the Keva earner the second. The Keva sub-organisation has to be present, since its
    // absence is asked about.
    void SetUp() override {
        company.payerId = u"1234567-1"_s;
        company.payerIdType = u"1"_s;
        company.contact = u"Maija"_s;
        company.telephone = u"040"_s;
        company.pension1 = u"54-1234"_s;
        company.provider1 = u"54"_s;
        company.pension2 = u"20-999"_s;
        company.provider2 = u"20"_s;
        // The limit lies between the two pays used here: 3000 is above it and 50 below.
        company.tyelLowerLimit = *Money::parse(u"60.57"_s);
        company.kevaSubOrg = u"123"_s;
    }
    // A TyEL earner of 34 with everything in place.
    static EarnerRow row() {
        // The row passes without a question, so whatever a test sees comes from the field it
        // changed.
        EarnerRow r;
        r.name = u"Virtanen Matti Juhani"_s;
        // The check character is right: 010190123 divided by 31 leaves 20, which stands for M. A
        // different letter makes the code faulty.
        r.sotu = u"010190-123M"_s;
        r.elmPerinta = u"TYEL-KK"_s;
        r.ammattikoodi = u"41100"_s;
        r.tyosuhteenAlku = QDate(2020, 1, 1);
        r.suorituslaji = u"01 Palkansaaja"_s;
        r.veromuoto = u"KIINTEÄ TULORAJA"_s;
        r.sotuMaksuPros = *Money::parse(u"1.16"_s);
        r.verollinen = Money::fromUnits(3000);
        r.ajaltaPv1 = QDate(2024, 3, 1);
        r.ajaltaPv2 = QDate(2024, 3, 31);
        return r;
    }
    // Clears the lines of the earlier earner first, so out holds the last one alone. The log and
    // the prompts are not cleared here; a test that calls this in a loop clears them itself.
    bool write(const EarnerRow& r, QDate paid = QDate(2024, 3, 28),
               ReportingMethod method = ReportingMethod::Totals) {
        out.clear();
        return writeIncomeEarner(r, company, paid, method, out,
                                 [this](const QString& line) { log << line; });
    }
    // The texts in the order they were shown, so a comparison covers the order of the questions
    // too.
    QStringList asked() const {
        QStringList texts;
        for (const auto& s : prompts.shown()) texts << s.prompt;
        return texts;
    }

    CompanyValues company;
    XmlLines out;
    QStringList log;
    ui::ScriptedPrompts prompts;
};

// The whole element is compared, which fixes the order of its parts and the line ends. The first
// word of the name becomes the last name and the rest the first name; "TYEL-KK" gives act code 1
// with the company's first insurance; "01 Palkansaaja" gives earner type 1.
TEST_F(IncomeEarner, WritesTheEarnerOfAnOrdinaryPay) {
    ASSERT_TRUE(write(row()));
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(out.text(),
              u"<IncomeEarner>\r\n<IncomeEarnerIds>\r\n<Id>\r\n<Type>2</Type>\r\n"
              "<Code>010190-123M</Code>\r\n</Id>\r\n</IncomeEarnerIds>\r\n<IncomeEarnerBasic>\r\n"
              "<LastName>Virtanen</LastName>\r\n<FirstName>Matti Juhani</FirstName>\r\n"
              "</IncomeEarnerBasic>\r\n<Employment>\r\n<EmploymentPeriods>\r\n<Period>\r\n"
              "<StartDate>2020-01-01</StartDate>\r\n</Period>\r\n"  // no end: no EndDate
              "</EmploymentPeriods>\r\n</Employment>\r\n<Professions>\r\n<Profession>\r\n"
              "<Type>1</Type>\r\n<Code>41100</Code>\r\n</Profession>\r\n</Professions>\r\n"
              "<PensionInsurance>\r\n<PensionActCode>1</PensionActCode>\r\n"
              "<PensionProvIdCode>54</PensionProvIdCode>\r\n"
              "<PensionPolicyNo>54-1234</PensionPolicyNo>\r\n</PensionInsurance>\r\n"
              "<IncomeEarnerOther>\r\n<IncomeEarnerTypes>\r\n"
              "<IncomeEarnerType>1</IncomeEarnerType>\r\n</IncomeEarnerTypes>\r\n"
              "</IncomeEarnerOther>\r\n</IncomeEarner>\r\n"_s);
}

// Every case changes the ordinary row and must pass without a question. For that reason the cases
// which alter the insurance also set the exception codes that go with it: without the "3 4 5" a
// YEL earner would no longer match what the flags give.
TEST_F(IncomeEarner, WritesWhatEachKindOfEarnerHas) {
    const struct {
        const char* name;
        std::function<void(EarnerRow&)> change;
        QDate paid;
        // Fragments that must and must not occur in the text. Those that span a line end also
        // check which element follows which.
        std::vector<const char*> present, absent;
    } cases[] = {
        {"one-word name", [](EarnerRow& r) { r.name = u"Virtanen"_s; }, QDate(2024, 3, 28),
         {"<LastName>Virtanen</LastName>"}, {"<FirstName>"}},
        {"YEL", [](EarnerRow& r) { r.elmPerinta = u"YEL"_s; r.vakPoikkeus = u"3 4 5"_s; },
         QDate(2024, 3, 28),
         {"<PensionActCode>3</PensionActCode>\r\n</PensionInsurance>"},
         {"<Employment>", "<Professions>", "<PensionProvIdCode>"}},
        {"Keva earner", [](EarnerRow& r) {
             // The leading digits are the code: "01 Kunta" is written as 01. The end reason
             // "3=..." likewise gives 3, under type 1.
             r.kevaRekPeruste = u"01 Kunta"_s;
             r.ammattikoodi2 = u"K1"_s;
             r.tyosuhteenPaatt = QDate(2024, 3, 31);
             r.paattSyy = u"3=Henkilöstä riippuva syy"_s;
         },
         QDate(2024, 3, 28),
         {"<Type>1</Type>\r\n<Code>3</Code>\r\n</EmploymentEnding>",
          "<Profession>\r\n<Type>2</Type>\r\n<Code>K1</Code>",
          "<EmploymentReg>\r\n<Type>1</Type>\r\n<Code>01</Code>",
          "<PensionProvIdCode>20</PensionProvIdCode>\r\n<PensionPolicyNo>20-999</PensionPolicyNo>"},
         {}},
        {"two-digit end reason", [](EarnerRow& r) {
             // A reason of two digits goes under type 3, where the single digit of the case before
             // went under type 1.
             r.tyosuhteenPaatt = QDate(2024, 3, 31);
             r.paattSyy = u"12 Muu"_s;
         },
         QDate(2024, 3, 28), {"<Type>3</Type>\r\n<Code>12</Code>"}, {}},
        {"work compensation", [](EarnerRow& r) {
             r.veromuoto = u"TYÖKORVAUS EI SOTUA"_s;
             r.vakPoikkeus = u"1"_s;
         },
         QDate(2024, 3, 28), {"<ExceptionCode>1</ExceptionCode>"}, {"<Employment>"}},
        {"below the lower limit", [](EarnerRow& r) {
             // 50 is below the limit of 60.57, which is what makes code 3 the expected one.
             r.verollinen = Money::fromUnits(50);
             r.vakPoikkeus = u"3"_s;
         },
         QDate(2024, 3, 28), {"<ExceptionCode>3</ExceptionCode>"}, {}},
        {"age 65", [](EarnerRow& r) {
             // Born on 1.1.1959, the earner is 65 on 28.3.2024. The check letter M still holds:
             // the number falls by 31000, a multiple of 31, so the remainder stays 20.
             r.sotu = u"010159-123M"_s;
             r.vakPoikkeus = u"5"_s;
         },
         QDate(2024, 3, 28), {"<ExceptionCode>5</ExceptionCode>"}, {}},
        {"no payment type", [](EarnerRow& r) { r.suorituslaji.clear(); }, QDate(2024, 3, 28), {},
         {"<IncomeEarnerOther>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EarnerRow r = row();
        c.change(r);
        prompts.clear();
        // The message guards against an empty list, as the writer may fail without having shown a
        // prompt.
        ASSERT_TRUE(write(r, c.paid)) << (prompts.shown().empty() ? "" : prompts.last().prompt.toStdString());
        // The text after << is evaluated only when the check fails, and then there is a last
        // prompt to read.
        EXPECT_TRUE(prompts.shown().empty()) << prompts.last().prompt.toStdString();
        for (const char* p : c.present)
            EXPECT_TRUE(out.text().contains(QString::fromUtf8(p))) << p << "\n" << out.text().toStdString();
        for (const char* a : c.absent) EXPECT_FALSE(out.text().contains(QString::fromUtf8(a))) << a;
    }
}

// The age is passed in, so the row's own identity code plays no part. The pairs sit on the edges:
// at 17 a pay on 31.7.2022 needs no code and one on 1.8.2022 needs 5.
TEST_F(IncomeEarner, TheInsuranceFlagsFollowAgeSystemAndDate) {
    EarnerRow r = row();
    const struct {
        int age;
        QDate paid;
        const char* system;
        // The codes expected, separated by blanks; empty when the insurance needs no exception.
        const char* codes;
    } cases[] = {{65, QDate(2024, 3, 28), "TYEL", "5"},   {17, QDate(2022, 7, 31), "TYEL", ""},
                 {17, QDate(2022, 8, 1), "TYEL", "5"},    {15, QDate(2024, 3, 28), "TYEL", "2 3 5"},
                 {68, QDate(2024, 3, 28), "TYEL", "2 3 5"}, {40, QDate(2024, 3, 28), "MYEL", "3 4 5"},
                 {40, QDate(2024, 3, 28), "TEL", ""}};
    for (const auto& c : cases) {
        r.elmPerinta = QString::fromLatin1(c.system);
        EXPECT_EQ(expectedExceptionCodes(insuranceFlags(r, company, c.paid, c.age)),
                  QString::fromLatin1(c.codes))
            << c.age << " " << c.system;
    }
    // With no pension system on the row the payment date decides: the same row and age give 1 at
    // the start of 2020 and 3 4 5 a year earlier.
    r.elmPerinta.clear();
    r.tyoaikamuoto = u"1"_s;
    EXPECT_EQ(expectedExceptionCodes(insuranceFlags(r, company, QDate(2020, 1, 1), 40)), u"1"_s);
    EXPECT_EQ(expectedExceptionCodes(insuranceFlags(r, company, QDate(2019, 1, 1), 40)),
              u"3 4 5"_s);
}

// The texts are compared in full and in order, so a reworded question or a changed sequence fails
// here.
TEST_F(IncomeEarner, AsksAndStopsWithItsTextsAndLogLines) {
    // A stop that is logged leaves three lines, the last of them empty.
    const QStringList logLines{u"Palkkailmoituksen luonti."_s,
                               u"Palkkailmoituksen luonti keskeytyi."_s, QString()};
    const QString keva = u"Palkansaajalle on merkitty Keva rekisteröinnin peruste, mutta "_s;
    const struct {
        const char* name;
        std::function<void(EarnerRow&, CompanyValues&)> change;
        // The method matters for a missing earning period: under Totals the user may go on, under
        // IncomeTypes the writer stops without offering a choice.
        ReportingMethod method;
        std::vector<int> answers;
        // The return value expected from the writer: false when the delivery must not be made.
        bool goesOn;
        QStringList questions;
        // Kept apart from goesOn because a stop does not always reach the log: a No to the faulty
        // identity code ends the work with the log still empty.
        bool logged;
    } cases[] = {
        // The missing occupation code is asked of the whole delivery at
        // once (earnersWithoutOccupation), not here.
        {"keva and provider all asked before the stop",
         [](EarnerRow& r, CompanyValues& c) {
             // The No comes first and two Yes answers follow, yet all three questions are shown
             // and the result is a stop. The refusal is thus kept until the group has been gone
             // through, and a later Yes does not undo it.
             r.ammattikoodi.clear();
             r.kevaRekPeruste = u"01"_s;
             c.kevaSubOrg.clear();
             // 54 is not among the providers allowed with a Keva sub-organisation, which are 20,
             // 25 and 30.
             c.provider2 = u"54"_s;
         },
         ReportingMethod::Totals,
         {ui::answer::No, ui::answer::Yes, ui::answer::Yes},
         false,
         {keva + u"Ammattikoodi Keva puuttuu. Virtanen Matti Juhani."_s + kGo,
          keva + u"yhtiön Keva-aliorganisaatiotunnus puuttuu. Virtanen Matti Juhani."_s + kGo,
          u"Tarkista yhtiön TyEL-nro 2. Kun yhtiölle on merkitty Keva aliorganisaatiotunniste, "
          "niin kyseessä on julkinen ala ja työeläkelaitoksen tunniste on oltava joko 20 - "
          "Kunta-ala, 25 - Kirkko tai 30 - Valtio."_s +
              kGo},
         true},
        {"earning period, method 1 goes on after Yes",
         [](EarnerRow& r, CompanyValues&) { r.ajaltaPv2 = QDate(); },
         ReportingMethod::Totals,
         {ui::answer::Yes},
         true,
         {u"Palkansaaja: Virtanen Matti Juhani - Ansaintakauden alku ja/tai päättymispäivä "
          "puuttuu tai on virheellinen."_s +
          kGo},
         false},
        {"earning period, method 2 stops",
         [](EarnerRow& r, CompanyValues&) { r.ajaltaPv1 = QDate(); },
         ReportingMethod::IncomeTypes,
         {},
         false,
         {u"Palkansaaja: Virtanen Matti Juhani - Ansaintakauden alku ja/tai päättymispäivä "
          "puuttuu tai on virheellinen. Tiedot on korjattava ennen palkkatietoilmoituksen "
          "muodostamista."_s},
         true},
        {"a date of birth alone is asked about",
         [](EarnerRow& r, CompanyValues&) { r.sotu = u"010190"_s; },
         ReportingMethod::Totals,
         {ui::answer::No},
         false,
         {u"Henkilötunnus: 010190 ei kelpaa. Käytä vain suomalaista henkilötunnusta. Korjaa "
          "tunnus palkansaajatiedoissa ennen palkkatietoilmoituksen lähetystä."_s +
          kGo},
         false},
        {"exception codes of a pensioned pay",
         [](EarnerRow& r, CompanyValues&) { r.vakPoikkeus = u"2"_s; },
         ReportingMethod::Totals,
         {ui::answer::No},
         false,
         {u"Palkansaaja Virtanen Matti Juhani. Palkka on merkitty eläkkeen alaiseksi, mutta "
          "vakuuttamisen poikkeustilanteen tyyppikoodit voivat olla virheelliset. Tarkista palkan "
          "eläkejärjestelmää koskeva merkintä tai poikkeustilanteen tyyppikoodit.\r\n\r\n"
          "Palkkaan on tallennettu vakuuttamisen poikkeustilanteen tyyppikoodit: 2"_s +
          kGo},
         true},
        {"exception codes of another system",
         [](EarnerRow& r, CompanyValues&) {
             // For TEL the flags give no codes, so the stored 2 is questioned, and the text names
             // the empty entry as the likely one.
             r.elmPerinta = u"TEL"_s;
             r.vakPoikkeus = u"2"_s;
         },
         ReportingMethod::Totals,
         {ui::answer::Yes},
         true,
         {u"Palkansaaja Virtanen Matti Juhani. Tarkista ja muuta tarvittaessa laskentaikkunalla "
          "vakuuttamisen poikkeustilanteen tyypikoodit.\r\n\r\nPalkkaan on tallennettu: 2\r\n"
          "Mahdollisesti tarvittava merkintä: Tyhjä / ei koodia"_s +
          kGo},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EarnerRow r = row();
        CompanyValues saved = company;
        c.change(r, company);
        prompts.clear();
        log.clear();
        // Queued before the call, in the order of the questions; an order mismatch would give the
        // No to the wrong question.
        for (int a : c.answers) prompts.answer(a);
        EXPECT_EQ(write(r, QDate(2024, 3, 28), c.method), c.goesOn);
        EXPECT_EQ(asked(), c.questions);
        EXPECT_EQ(log, c.logged ? logLines : QStringList());
        // The company belongs to the fixture and some cases alter it, so it is put back; otherwise
        // the missing sub-organisation would carry over into the next case.
        company = saved;
    }
}

// Three writes in a row: faulty code, the same faulty code again, then a valid one. The acceptance
// silences the question about exception codes for its own pay and must leave no trace in the next.
TEST_F(IncomeEarner, AYesToAFaultyCodeHoldsForThatPayOnly) {
    EarnerRow faulty = row();
    // The right letter for this number is M, so the X makes the code faulty.
    faulty.sotu = u"010190-123X"_s;
    faulty.vakPoikkeus = u"2"_s;  // not what the flags give
    // Looks through all the prompts, since this question may come after another one.
    const auto exceptionAsked = [this] {
        for (const auto& shown : prompts.shown())
            if (shown.prompt.startsWith(u"Palkansaaja Virtanen Matti Juhani. Palkka on"_s))
                return true;
        return false;
    };
    // The code has to be the very first question. The test for an empty list stands before
    // front(), which needs at least one element.
    const auto codeAsked = [this] {
        return !prompts.shown().empty() &&
               prompts.shown().front().prompt.startsWith(u"Henkilötunnus: 010190-123X ei kelpaa."_s);
    };
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(write(faulty));
    EXPECT_TRUE(codeAsked());
    EXPECT_FALSE(exceptionAsked());  // accepted with the code, for this pay
    EXPECT_TRUE(out.text().contains(u"<Code>010190-123X</Code>"_s));
    // The next pay's faulty code is asked again.
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    // The same row as before. Were the earlier Yes remembered, no question about the code would
    // appear.
    ASSERT_TRUE(write(faulty));
    EXPECT_TRUE(codeAsked());
    // A pay with a valid code is asked about its exception codes.
    faulty.sotu = u"010190-123M"_s;
    prompts.clear();
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(write(faulty));
    EXPECT_TRUE(exceptionAsked());
    // The valid code raises no question of its own, so the one about the exception codes stands
    // alone.
    EXPECT_EQ(prompts.shown().size(), 1u);
}

// The schema describes a whole message, not a lone earner, so each earner is wrapped in a report
// with one transaction and the three go into one delivery.
TEST_F(IncomeEarner, EveryKindOfEarnerValidatesInAMessage) {
    XmlLines reports;
    int n = 0;
    for (const auto& change : std::vector<std::function<void(EarnerRow&)>>{
             [](EarnerRow&) {},
             [](EarnerRow& r) {
                 r.kevaRekPeruste = u"01"_s;
                 r.ammattikoodi2 = u"K1"_s;
                 r.tyosuhteenPaatt = QDate(2024, 3, 31);
                 r.paattSyy = u"3=x"_s;
                 // These codes are not what the flags give for this earner, so they are asked
                 // about and accepted with Yes. The comma and the blank test the splitting.
                 r.vakPoikkeus = u"2, 5"_s;
             },
             [](EarnerRow& r) {
                 r.elmPerinta = u"YEL"_s;
                 r.vakPoikkeus = u"3 4 5"_s;
                 // The name is split at its first blank, which leaves "& <Poika>" as a first name
                 // made of characters that need escaping.
                 r.name = u"Äijä & <Poika>"_s;
             }}) {
        EarnerRow r = row();
        change(r);
        // Enough answers for any of the earners. Those left unused stay in the queue, which does
        // no harm as all of them are Yes.
        for (int i = 0; i < 3; ++i) prompts.answer(ui::answer::Yes);
        ASSERT_TRUE(write(r));
        reports.row(u"<Report>"_s);
        reports.row(u"<ReportData>"_s);
        reports.row(u"<ActionCode>"_s, u"1"_s);
        // The number keeps the report ids apart within the delivery: D_1, D_2 and D_3.
        reports.row(u"<ReportId>"_s, QStringLiteral("D_%1").arg(++n));
        reports.row(u"</ReportData>"_s);
        // The earner goes between the report data and the transactions. append copies the lines in
        // now, before the next write() clears out.
        reports.append(out);
        reports.row(u"<Transactions>"_s);
        reports.row(u"<Transaction>"_s);
        reports.row(u"<TransactionBasic>"_s);
        reports.row(u"<TransactionCode>"_s, u"201"_s);
        reports.row(u"<Amount>"_s, u"3000.00"_s);
        reports.row(u"</TransactionBasic>"_s);
        reports.row(u"</Transaction>"_s);
        reports.row(u"</Transactions>"_s);
        reports.row(u"</Report>"_s);
    }
    DeliveryRequest request;
    request.deliveryId = u"D"_s;
    request.paymentDate = QDate(2024, 3, 28);
    request.periodStart = QDate(2024, 3, 1);
    request.periodEnd = QDate(2024, 3, 31);
    request.senderId = u"1234567-1"_s;
    // A fixed time in UTC, so the message is the same on every run and in every time zone.
    request.now = QDateTime(QDate(2024, 3, 28), QTime(10, 0), Qt::UTC);
    const QString message =
        core::PoistaTyhjatXmlKentat(deliveryMessage(request, company, reports, true));
    EXPECT_EQ(schemaProblemsAt(message.toUtf8(), dataPath("tulorekisteri/WageReportsToIR.xsd")),
              QString());
    // Codes stored with a comma and a blank go in bare.
    EXPECT_TRUE(message.contains(
        u"<ExceptionCode>2</ExceptionCode>\r\n<ExceptionCode>5</ExceptionCode>"_s));
    // The special characters come out escaped once, while the letters Ä and ä stay as they are.
    EXPECT_TRUE(message.contains(u"<LastName>Äijä</LastName>\r\n<FirstName>&amp; &lt;Poika&gt;</FirstName>"_s));
}

}  // namespace
}  // namespace kx::test
