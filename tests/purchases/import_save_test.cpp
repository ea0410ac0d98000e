// Marking imported invoices against the ledger and saving them with their
// billers and account rows, in one transaction.

#include "finvoice_messages.h"
#include "purchase_fixture.h"
#include "purchases/import.h"

using namespace Qt::StringLiterals;
using kx::test::kRow100;
using kx::test::kRow24;
using kx::test::message;
namespace p = kx::purchases;
namespace ui = kx::platform::ui;

namespace {

class ImportSave : public kx::test::PurchaseCompany {
  protected:
    void SetUp() override {
        PurchaseCompany::SetUp();
        open(QString());
    }
    p::ImportGrid read(const QString& text) {
        p::ImportGrid grid;
        EXPECT_EQ(p::readFinvoiceText(text, grid).problem, QString());
        return grid;
    }
    // Every row of a query, its values joined with "|".
    QStringList table(const QString& sql) {
        QStringList out;
        for (kx::platform::db::Recordset rs =
                 db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.fieldCount(); ++i) values << rs.value(i).toText();
            out << values.join(u'|');
        }
        return out;
    }
};

}  // namespace

TEST_F(ImportSave, TwoInvoicesOfOneNewBillerMakeOneBillerWithTheirRows) {
    // The second writes the account without blanks; the first with them.
    p::ImportGrid grid =
        read(message(u"A-1"_s, u"124,00"_s, {kRow100, kRow24}) +
             message(u"A-2"_s, u"24,00"_s, {kRow24}, QString(), true, u"FI2112345600000785"_s));
    prompts.answer(ui::answer::Yes);
    const p::SaveOutcome outcome = p::saveImportedInvoices(db, grid);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(outcome.newBillers, 1);
    EXPECT_EQ(outcome.storedInvoices, 2);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt, u"Uusia laskuja 2 kpl.\n\nTallennetaanko?"_s);
    EXPECT_EQ(
        prompts.last().prompt,
        u"Uusia laskuttajatietoja tallennettiin 1 kpl.\nUusia laskuja tallennettiin 2 kpl."_s);

    EXPECT_EQ(table(u"SELECT HAKUNRO, NIMI, PANKKITILI FROM OASIAKK"_s),
              QStringList{u"1|Äänekosken Kärry Oy|FI2112345600000785"_s});
    EXPECT_EQ(
        table(u"SELECT NRO, LASKUNRO, AS_NRO_HAK, LASKU_MK, "
              u"MAKSAMATTA, KIRJAUS_MK, KIRJAUSERO, "
              u"PAIVAYS FROM OSTOLASK ORDER BY NRO"_s),
        (QStringList{u"1|A-1|1|124|124|124|0|2024-01-05"_s, u"2|A-2|1|24|24|24|0|2024-01-05"_s}));
    EXPECT_EQ(table(u"SELECT LASKU_NRO, RIVI, KP, NIMIKE, ALV_PROS, "
                    u"ALV, KIRJAUS_MK, YHTEENSA FROM ORIVIT "
                    u"ORDER BY LASKU_NRO, RIVI"_s),
              (QStringList{u"1|1|12|Kärry|24|19.35|80.65|100"_s, u"1|2||Rahti||0|24|24"_s,
                           u"2|1||Rahti||0|24|24"_s}));
    // The rows of 24,00 give only their total (no VAT percent, so no VAT):
    // they are stored too, so the rows total their invoices (they used to
    // be left out, their cost never reaching the books).
    EXPECT_EQ(grid.invoices[0].cell[p::kColStatus], u"Tallennettu"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColInvoiceId], u"2"_s);
    EXPECT_EQ(grid.invoices[1].cell[p::kColBillerNo], u"1"_s);
}

TEST_F(ImportSave, StoredBillerWithBlanksIsFoundAndItsAccountsFlowIntoTheGrid) {
    run(u"INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI, OSTOVELKATILI, MENOTILI) "
        u"VALUES (7, 'Vanha', 'FI21 1234 5600 0007 85', 2871, '4000')"_s);
    p::ImportGrid grid = read(message(u"B-1"_s, u"124,00"_s, {kRow100}));
    prompts.answer(ui::answer::Yes);
    EXPECT_EQ(p::saveImportedInvoices(db, grid).newBillers, 0);
    EXPECT_EQ(table(u"SELECT HAKUNRO, NIMI, PANKKITILI FROM OASIAKK"_s),
              QStringList{u"7|Äänekosken Kärry Oy|FI2112345600000785"_s});
    EXPECT_EQ(table(u"SELECT AS_NRO_HAK, OSTOV_TILI FROM OSTOLASK"_s), QStringList{u"7|2871"_s});
    EXPECT_EQ(table(u"SELECT TILI FROM ORIVIT"_s), QStringList{u"4000"_s});
    EXPECT_EQ(grid.invoices[0].cell[p::kColBalanceAccount], u"2871"_s);
    EXPECT_EQ(grid.invoices[0].cell[p::kColExpenseAccount], u"4000"_s);
}

TEST_F(ImportSave, DuplicatesAskAndOnlyYesStoresThemAgain) {
    const QString text = message(u"D-1"_s, u"124,00"_s, {kRow100});
    p::ImportGrid grid = read(text);
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(p::saveImportedInvoices(db, grid).saved);

    struct Case {
        int answer;
        int stored;
    };
    for (const Case c :
         {Case{ui::answer::No, 0}, Case{ui::answer::Cancel, 0}, Case{ui::answer::Yes, 1}}) {
        SCOPED_TRACE(c.answer);
        prompts.clear();
        p::ImportGrid again = read(text);
        prompts.answer(c.answer);
        const p::SaveOutcome outcome = p::saveImportedInvoices(db, again);
        EXPECT_EQ(outcome.storedInvoices, c.stored);
        EXPECT_EQ(prompts.shown()[0].prompt,
                  u"Laskuista 1 kpl on jo tallennettu ostoreskontraan samalla laskuttajanumerolla "
                  u"ja samalla laskunumerolla.\n\nTallennetaanko tuplat?"_s);
        EXPECT_EQ(prompts.shown()[0].style,
                  ui::style::Information | ui::style::YesNoCancel | ui::style::DefaultButton2);
        EXPECT_EQ(again.invoices[0].cell[p::kColStatus],
                  c.stored ? u"Tallennettu"_s : u"Tuplalasku"_s);
    }
    EXPECT_EQ(count(u"OSTOLASK"_s), 2);
    EXPECT_EQ(table(u"SELECT LASKU_NRO FROM ORIVIT ORDER BY LASKU_NRO"_s),
              (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(ImportSave, MarkingByNumberAndBillerOrByFileName) {
    run(u"INSERT INTO OSTOLASK (NRO, LASKUNRO, AS_NRO_HAK, Tiedosto) VALUES "
        u"(1, 'O''Neil', 3, 'x.pdf'), (2, 'Z-9', 0, 'MSG_1.pdf'), (3, 'Y', 5, 'KUVA.PDF')"_s);
    p::ImportGrid grid;
    for (int i = 0; i < 6; ++i) grid.invoices.emplace_back();
    auto set = [&](int row, const QString& number, const QString& biller, const QString& file,
                   const QString& account) {
        auto& c = grid.invoices[row].cell;
        c[p::kColInvoiceNo] = number;
        c[p::kColBillerNo] = biller;
        c[p::kColFile] = file;
        c[p::kColAccount] = account;
    };
    set(0, u"O'Neil"_s, u"3"_s, QString(), u"FI1"_s);   // number and biller
    set(1, u"O'Neil"_s, u"4"_s, QString(), u"FI1"_s);   // another biller
    set(2, u"Z-9"_s, QString(), u"x"_s, u"FI1"_s);      // empty biller is 0
    set(3, u"N"_s, u"1"_s, u"MSG_1"_s, u"FI1"_s);       // file name with ".pdf" added
    set(4, u"N"_s, u"1"_s, u"KUVA.PDF"_s, u"FI1"_s);    // looked up unchanged
    set(5, u"O'Neil"_s, u"3"_s, QString(), QString());  // no account
    grid.invoices[2].mark = false;
    EXPECT_EQ(p::markImportRows(db, grid), 3);
    const QStringList expected = {u"Tuplalasku"_s, u"Uusi lasku"_s, u"Tuplalasku"_s,
                                  u"Tuplalasku"_s, u"Tuplalasku"_s, u"Pankkitili puuttuu"_s};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(grid.invoices[i].cell[p::kColStatus], expected[i]) << i;
    EXPECT_FALSE(grid.invoices[5].mark);
    // One row alone.
    grid.invoices[1].cell[p::kColStatus].clear();
    EXPECT_EQ(p::markImportRows(db, grid, 2), 0);
    EXPECT_EQ(grid.invoices[1].cell[p::kColStatus], u"Uusi lasku"_s);
}

TEST_F(ImportSave, DecliningLeavesBillersInvoicesAndGridAsTheyWere) {
    run(u"INSERT INTO OASIAKK (HAKUNRO, PANKKITILI) VALUES (1, 'FI99 1')"_s);
    struct Case {
        const char* what;
        QString text;
        QString question;
    };
    const Case cases[] = {
        {"no account",
         message(u"N-1"_s, u"1,00"_s, {kRow24}) +
             message(u"N-2"_s, u"1,00"_s, {kRow24}, QString(), true, QString()),
         u"Kaikissa laskuissa ei ole pankkitilejä. Ko. laskuja ei tallenneta.\r\n\r\nJatketaanko?"_s},
        {"new invoices", message(u"N-3"_s, u"1,00"_s, {kRow24}),
         u"Uusia laskuja 1 kpl.\n\nTallennetaanko?"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        p::ImportGrid grid = read(c.text);
        const p::ImportGrid before = grid;
        prompts.answer(ui::answer::No);
        EXPECT_FALSE(p::saveImportedInvoices(db, grid).saved);
        EXPECT_EQ(prompts.last().prompt, c.question);
        EXPECT_EQ(table(u"SELECT HAKUNRO, PANKKITILI FROM OASIAKK"_s), QStringList{u"1|FI99 1"_s});
        EXPECT_EQ(count(u"OSTOLASK"_s), 0);
        EXPECT_EQ(grid.invoices[0].cell, before.invoices[0].cell);
    }
}

TEST_F(ImportSave, CreditNoteRowsAreStoredAndZeroRowsKeepTheirNumber) {
    const std::vector<std::pair<QString, QString>> credit = {
        {u"ArticleName"_s, u"Hyvitys"_s},
        {u"RowVatAmount"_s, u"-19,35"_s},
        {u"RowVatExcludedAmount"_s, u"-80,65"_s},
        {u"RowAmount"_s, u"-100,00"_s}};
    p::ImportGrid grid = read(message(u"H-1"_s, u"-76,00"_s, {credit, kRow24}));
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(p::saveImportedInvoices(db, grid).saved);
    // The freight row of 24,00 gives only its total: it is stored too, so the
    // rows total the invoice's -76,00 (it used to be left out).
    EXPECT_EQ(table(u"SELECT RIVI, KIRJAUS_MK, YHTEENSA FROM ORIVIT"_s),
              (QStringList{u"1|-80.65|-100"_s, u"2|24|24"_s}));
    EXPECT_EQ(table(u"SELECT LASKU_MK, MAKSAMATTA, KIRJAUSERO FROM OSTOLASK"_s),
              QStringList{u"-76|-76|0"_s});
}

TEST_F(ImportSave, NothingToSaveSaysSo) {
    p::ImportGrid empty;
    EXPECT_FALSE(p::saveImportedInvoices(db, empty).saved);
    EXPECT_EQ(prompts.last().prompt, u"Hae ensin laskuja"_s);
    p::ImportGrid grid = read(message(u"U-1"_s, u"1,00"_s, {kRow24}));
    grid.invoices[0].mark = false;
    EXPECT_FALSE(p::saveImportedInvoices(db, grid).saved);
    EXPECT_EQ(prompts.last().prompt, u"Laskuja ei ole valittuna."_s);
}

TEST_F(ImportSave, TheSameInvoiceTwiceInOneImportIsAskedAboutAsADuplicate) {
    // A file holding one message twice (or an operator's resend) used to be
    // saved twice, so it could be paid twice.
    const QString once = message(u"T-1"_s, u"124,00"_s, {kRow100, kRow24});
    struct Case {
        int answer;
        qint64 stored;
    };
    for (const Case c : {Case{ui::answer::No, 1}, Case{ui::answer::Yes, 2}}) {
        SCOPED_TRACE(c.answer);
        run(u"DELETE FROM ORIVIT"_s);
        run(u"DELETE FROM OSTOLASK"_s);
        prompts.clear();
        p::ImportGrid grid = read(once + once);
        ASSERT_EQ(grid.invoices.size(), 2u);
        prompts.answer(c.answer);
        EXPECT_EQ(p::saveImportedInvoices(db, grid).storedInvoices, c.stored);
        EXPECT_EQ(prompts.shown()[0].prompt,
                  u"Laskuista 1 kpl on jo tallennettu ostoreskontraan tai on tässä tuonnissa "
                  u"useammin kuin kerran samalla laskuttajanumerolla ja samalla laskunumerolla."
                  u"\n\nTallennetaanko tuplat?"_s);
        EXPECT_EQ(count(u"OSTOLASK"_s), c.stored);
        EXPECT_EQ(grid.invoices[0].cell[p::kColStatus], u"Tallennettu"_s);
        EXPECT_EQ(grid.invoices[1].cell[p::kColStatus],
                  c.stored == 2 ? u"Tallennettu"_s : u"Tuplalasku"_s);
    }
}

TEST_F(ImportSave, TheBillersBusinessIdComesFromItsIdentifierNeverFromItsVatNumber) {
    // The business ID used to be read from SellerOrganisationTaxCode, so an
    // import overwrote a biller's business ID with its VAT number.
    const auto seller = [](const QString& inner) {
        return u"<SellerPartyDetails>"_s + inner + u"</SellerPartyDetails>"_s;
    };
    struct Case {
        const char* what;
        QString seller;
        const char* stored;    // the biller's business ID before, "" for none
        const char* expected;  // after the import
    };
    const Case cases[] = {
        {"identifier",
         seller(u"<SellerPartyIdentifier>6666666-5</SellerPartyIdentifier>"
                u"<SellerOrganisationTaxCode>FI66666665</SellerOrganisationTaxCode>"_s),
         "", "6666666-5"},
        {"the VAT number alone names the ID",
         seller(u"<SellerOrganisationTaxCode>FI66666665"
                u"</SellerOrganisationTaxCode>"_s),
         "", "6666666-5"},
        {"a VAT number as identifier gives its ID",
         seller(u"<SellerPartyIdentifier>FI66666665</SellerPartyIdentifier>"_s), "", "6666666-5"},
        {"a foreign VAT number as identifier keeps the stored ID",
         seller(u"<SellerPartyIdentifier>SE556677889901</SellerPartyIdentifier>"_s), "6666666-5",
         "6666666-5"},
        {"a foreign VAT number keeps the stored ID",
         seller(u"<SellerOrganisationTaxCode>SE556677889901</SellerOrganisationTaxCode>"_s),
         "6666666-5", "6666666-5"},
        // The biller form refuses a wrong check digit; a biller made from a
        // file is not given one either.
        {"a business ID with a wrong check digit is not stored",
         seller(u"<SellerPartyIdentifier>6666666-4</SellerPartyIdentifier>"_s), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"DELETE FROM ORIVIT"_s);
        run(u"DELETE FROM OSTOLASK"_s);
        run(u"DELETE FROM OASIAKK"_s);
        if (*c.stored)
            run(u"INSERT INTO OASIAKK (HAKUNRO, PANKKITILI, YTUNNUS) VALUES "
                u"(1, 'FI2112345600000785', '"_s +
                QString::fromUtf8(c.stored) + u"')"_s);
        prompts.clear();
        p::ImportGrid grid = read(message(u"Y-1"_s, u"124,00"_s, {kRow100, kRow24}, c.seller));
        prompts.answer(ui::answer::Yes);
        ASSERT_TRUE(p::saveImportedInvoices(db, grid).saved);
        EXPECT_EQ(table(u"SELECT YTUNNUS FROM OASIAKK"_s),
                  QStringList{QString::fromUtf8(c.expected)});
    }
}

// Two sellers paid through one collection account sent invoices with the
// same number: both were taken for one biller, the second seller's invoice
// for a duplicate of the first, and with the question's default neither
// copy of it was stored. A duplicate is the same seller's (its business ID,
// or its name and account where it gives none) same invoice number.
TEST_F(ImportSave, InvoicesOfTwoSellersThroughOneAccountAreNoDuplicates) {
    const auto seller = [](const char* name, const char* id) {
        QString inner = u"<SellerOrganisationName>"_s + QString::fromUtf8(name) +
                        u"</SellerOrganisationName>"_s;
        if (*id)
            inner = u"<SellerPartyIdentifier>"_s + QString::fromUtf8(id) +
                    u"</SellerPartyIdentifier>"_s + inner;
        return u"<SellerPartyDetails>"_s + inner + u"</SellerPartyDetails>"_s;
    };
    struct Case {
        const char* what;
        const char *firstName, *firstId, *secondName, *secondId;
        qint64 billers, stored;
        bool asked;
    };
    const Case cases[] = {
        {"two business IDs", "Kivi Oy", "1572860-0", "Puu Oy", "6666666-5", 2, 2, false},
        {"two names, no business ID", "Kivi Oy", "", "Puu Oy", "", 2, 2, false},
        {"one seller twice", "Kivi Oy", "1572860-0", "Kivi Oy", "1572860-0", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"DELETE FROM ORIVIT"_s);
        run(u"DELETE FROM OSTOLASK"_s);
        run(u"DELETE FROM OASIAKK"_s);
        prompts.clear();
        // The message's own seller element comes first and is the one read.
        p::ImportGrid grid =
            read(message(u"F-77"_s, u"124,00"_s, {kRow100})
                     .replace(u"<SellerPartyDetails>"_s,
                              seller(c.firstName, c.firstId) + u"<SellerPartyDetails>"_s) +
                 message(u"F-77"_s, u"124,00"_s, {kRow100})
                     .replace(u"<SellerPartyDetails>"_s,
                              seller(c.secondName, c.secondId) + u"<SellerPartyDetails>"_s));
        ASSERT_EQ(grid.invoices.size(), 2u);
        // The question's default, "Ei", for a duplicate; "Kyllä" to store new ones.
        prompts.answer(c.asked ? ui::answer::No : ui::answer::Yes);
        EXPECT_EQ(p::saveImportedInvoices(db, grid).storedInvoices, c.stored);
        EXPECT_EQ(prompts.shown()[0].prompt.startsWith(u"Laskuista 1 kpl"_s), c.asked)
            << prompts.shown()[0].prompt.toStdString();
        EXPECT_EQ(count(u"OASIAKK"_s), c.billers);
        EXPECT_EQ(count(u"OSTOLASK"_s), c.stored);
        if (c.billers == 2)
            EXPECT_EQ(table(u"SELECT O.LASKUNRO, A.NIMI FROM OSTOLASK O, OASIAKK A WHERE "
                            u"A.HAKUNRO = O.AS_NRO_HAK ORDER BY O.NRO"_s),
                      (QStringList{u"F-77|"_s + QString::fromUtf8(c.firstName),
                                   u"F-77|"_s + QString::fromUtf8(c.secondName)}));
    }
}

// An e-invoice whose account had a wrong Finnish check digit made a new
// biller with it without a word, and the file's BIC was left out. A biller
// made from a file is checked as a typed one: the invoice of a wrong account
// is told of and not stored, and a biller takes the file's BIC.
TEST_F(ImportSave, AWrongAccountMakesNoBillerAndABillerTakesTheFilesBic) {
    const QString bic =
        u"<EpiBfiPartyDetails><EpiBfiIdentifier IdentificationSchemeName=\"BIC\">"
        u"ndeafihh</EpiBfiIdentifier></EpiBfiPartyDetails>"_s;
    const auto withBic = [&](QString text) {
        return text.replace(u"<EpiBeneficiaryPartyDetails>"_s,
                            bic + u"<EpiBeneficiaryPartyDetails>"_s);
    };
    p::ImportGrid grid = read(withBic(message(u"W-1"_s, u"124,00"_s, {kRow100}, QString(), true,
                                              u"FI2112345600000786"_s)) +
                              withBic(message(u"W-2"_s, u"124,00"_s, {kRow100})));
    ASSERT_EQ(grid.invoices.size(), 2u);
    EXPECT_EQ(grid.invoices[0].bic, u"ndeafihh"_s);
    prompts.answer(ui::answer::Yes);  // go on without the wrong one
    prompts.answer(ui::answer::Yes);  // store the new ones
    const p::SaveOutcome outcome = p::saveImportedInvoices(db, grid);
    ASSERT_GE(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.shown()[0].prompt.startsWith(
        u"Lasku W-1 (Äänekosken Kärry Oy): Pankkitili FI2112345600000786 virheellinen"_s))
        << prompts.shown()[0].prompt.toStdString();
    EXPECT_TRUE(prompts.shown()[0].prompt.endsWith(u"Jatketaanko?"_s));
    EXPECT_EQ(outcome.storedInvoices, 1);
    EXPECT_EQ(table(u"SELECT PANKKITILI, BIC FROM OASIAKK"_s),
              QStringList{u"FI2112345600000785|NDEAFIHH"_s});
    EXPECT_EQ(table(u"SELECT LASKUNRO FROM OSTOLASK"_s), QStringList{u"W-2"_s});
    EXPECT_EQ(grid.invoices[0].cell[p::kColStatus], u"Pankkitili virheellinen"_s);

    // Declined, the question leaves everything as it was.
    prompts.clear();
    p::ImportGrid again =
        read(message(u"W-3"_s, u"1,00"_s, {kRow24}, QString(), true, u"FI2112345600000786"_s));
    prompts.answer(ui::answer::No);
    EXPECT_FALSE(p::saveImportedInvoices(db, again).saved);
    EXPECT_EQ(count(u"OASIAKK"_s), 1);
    EXPECT_EQ(count(u"OSTOLASK"_s), 1);
}

// An e-invoice naming a stored biller's business ID with another name and
// account overwrote that biller's name, address, account and BIC without a
// word, so the biller's older invoices were paid to the file's account, and
// the invoices were stored without the name and account they came with. A
// stored biller is taken only with its own account; a file of another
// account gets a biller of its own, the user is told, and every invoice
// keeps the account it was received with.
TEST_F(ImportSave, AStoredBillersBusinessIdWithAnotherAccountNeverChangesTheBiller) {
    const QString seller =
        u"<SellerPartyDetails><SellerPartyIdentifier>1572860-0</SellerPartyIdentifier>"
        u"<SellerOrganisationName>Uusi Nimi Oy</SellerOrganisationName></SellerPartyDetails>"_s;
    struct Case {
        const char* what;
        const char* account;  // the file's
        const char* billers;  // after the save
        const char* invoice;  // AS_NRO_HAK|NIMI|PANKKITILI
        bool told;
    };
    const Case cases[] = {
        {"the stored account", "FI21 1234 5600 0007 85",
         "1001|Uusi Nimi Oy|FI2112345600000785|NDEAFIHH", "1001|Uusi Nimi Oy|FI2112345600000785",
         false},
        {"another account", "FI5640061000001234",
         "1001|Kivi Oy|FI2112345600000785|NDEAFIHH;1002|Uusi Nimi Oy|FI5640061000001234|",
         "1002|Uusi Nimi Oy|FI5640061000001234", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(u"DELETE FROM ORIVIT"_s);
        run(u"DELETE FROM OSTOLASK"_s);
        run(u"DELETE FROM OASIAKK"_s);
        run(u"INSERT INTO OASIAKK (HAKUNRO, NIMI, PANKKITILI, BIC, YTUNNUS) VALUES "
            u"(1001, 'Kivi Oy', 'FI2112345600000785', 'NDEAFIHH', '1572860-0')"_s);
        prompts.clear();
        p::ImportGrid grid = read(
            message(u"S-1"_s, u"124,00"_s, {kRow100}, QString(), true, QString::fromUtf8(c.account))
                .replace(u"<SellerPartyDetails>"_s, seller + u"<SellerPartyDetails>"_s));
        prompts.answer(ui::answer::Yes);
        ASSERT_TRUE(p::saveImportedInvoices(db, grid).saved);
        EXPECT_EQ(table(u"SELECT HAKUNRO, NIMI, PANKKITILI, BIC FROM OASIAKK ORDER BY HAKUNRO"_s)
                      .join(u';'),
                  QString::fromUtf8(c.billers));
        EXPECT_EQ(table(u"SELECT AS_NRO_HAK, NIMI, PANKKITILI FROM OSTOLASK"_s),
                  QStringList{QString::fromUtf8(c.invoice)});
        EXPECT_EQ(prompts.last().prompt.contains(
                      u"Lasku S-1 (Uusi Nimi Oy): laskuttajan 1001 y-tunnus, mutta eri pankkitili "
                      u"FI5640061000001234. Laskulle tehtiin uusi laskuttaja 1002, laskuttajan "
                      u"1001 tietoja ei muutettu."_s),
                  c.told)
            << prompts.last().prompt.toStdString();
    }
}

// The file's BIC went to the biller as it came ("NDEAFIH"), and the next
// SEPA file was refused by the bank's schema for it. A BIC the biller form
// would refuse is not stored, and the closing message names it.
TEST_F(ImportSave, ABicTheBillerFormRefusesIsLeftOutAndNamed) {
    const QString bic =
        u"<EpiBfiPartyDetails><EpiBfiIdentifier IdentificationSchemeName=\"BIC\">"
        u"NDEAFIH</EpiBfiIdentifier></EpiBfiPartyDetails>"_s;
    p::ImportGrid grid = read(
        message(u"B-1"_s, u"124,00"_s, {kRow100})
            .replace(u"<EpiBeneficiaryPartyDetails>"_s, bic + u"<EpiBeneficiaryPartyDetails>"_s));
    ASSERT_EQ(grid.invoices.size(), 1u);
    prompts.answer(ui::answer::Yes);
    ASSERT_TRUE(p::saveImportedInvoices(db, grid).saved);
    EXPECT_EQ(table(u"SELECT PANKKITILI, BIC FROM OASIAKK"_s),
              QStringList{u"FI2112345600000785|"_s});
    EXPECT_EQ(table(u"SELECT LASKUNRO FROM OSTOLASK"_s), QStringList{u"B-1"_s});
    EXPECT_TRUE(prompts.last().prompt.contains(
        u"Lasku B-1 (Äänekosken Kärry Oy): BIC-tunnus NDEAFIH on virheellinen, eikä sitä "
        u"tallennettu laskuttajalle."_s))
        << prompts.last().prompt.toStdString();
}
