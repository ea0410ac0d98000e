// Amounts of a Finvoice message that are no amounts. "4e22" or twenty digits
// in RowAmount or EpiInstructedAmount used to throw Error 6 out of the
// reader, past the import window's open button, and end the program. Now
// each is a problem naming the file, the line and the element, the grid
// takes nothing of the file, and nothing can be booked from it.

#include "finvoice_messages.h"
#include "purchase_fixture.h"
#include "purchases/import.h"

using namespace Qt::StringLiterals;
using kx::purchases::ImportGrid;
using kx::purchases::readFinvoiceText;
namespace p = kx::purchases;

namespace {

class FinvoiceAmounts : public kx::test::PurchaseCompany {};

struct BadAmount {
    const char* element;
    const char* value;
};

const BadAmount kBad[] = {
    {"EpiInstructedAmount", "4e22"},
    {"EpiInstructedAmount", "12345678901234567890"},
    {"EpiInstructedAmount", "1e30"},
    {"RowAmount", "4e22"},
    {"RowAmount", "12345678901234567890,00"},
    {"RowAmount", "1٣,00"},              // an Arabic-Indic digit
    {"RowVatAmount", "１２,００"},       // fullwidth digits
    {"RowVatExcludedAmount", "12,5,0"},  // two decimal commas
    {"RowVatRatePercent", "24%"},
    {"CashDiscountPercent", "2e400"},
};

// The message with the one bad value in its element, three lines into the file.
QString fileWith(const BadAmount& bad) {
    const QString element = QString::fromUtf8(bad.element);
    const QString value = QString::fromUtf8(bad.value);
    std::vector<std::pair<QString, QString>> row = kx::test::kRow100;
    QString toPay = u"124,00"_s;
    QString extra;
    if (element == u"EpiInstructedAmount")
        toPay = value;
    else if (element == u"CashDiscountPercent")
        extra = u"<PaymentTermsDetails><PaymentOverDueFineDetails/><CashDiscountPercent>"_s +
                value + u"</CashDiscountPercent></PaymentTermsDetails>"_s;
    else
        for (auto& [name, text] : row)
            if (name == element) text = value;
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- lasku -->\n\n"_s +
           kx::test::message(u"V-1"_s, toPay, {row, kx::test::kRow24}, extra);
}

}  // namespace

TEST_F(FinvoiceAmounts, EachBadAmountIsAProblemWithItsPlaceAndNothingIsBooked) {
    open({});
    for (const BadAmount& bad : kBad) {
        SCOPED_TRACE(std::string(bad.element) + " " + bad.value);
        ImportGrid grid;
        const p::ReadOutcome outcome = readFinvoiceText(fileWith(bad), grid, u"/tmp/lasku.xml"_s);
        EXPECT_TRUE(outcome.amountRefused);
        EXPECT_EQ(outcome.invoicesAdded, 0);
        EXPECT_EQ(outcome.problem,
                  u"Verkkolaskua ei voi lukea: tiedosto /tmp/lasku.xml, rivi 4, "
                  "kenttä %1: '%2' ei ole kelvollinen summa."_s.arg(QString::fromUtf8(bad.element),
                                                                    QString::fromUtf8(bad.value)));
        EXPECT_TRUE(grid.invoices.empty());
        EXPECT_TRUE(grid.lines.empty());
        // With nothing in the grid the save books nothing.
        prompts.clear();
        EXPECT_FALSE(p::saveImportedInvoices(db, grid).saved);
        EXPECT_EQ(count("OSTOLASK"), 0);
        EXPECT_EQ(count("ORIVIT"), 0);
    }
}

TEST_F(FinvoiceAmounts, AmountsAsTheMessagesWriteThemStillRead) {
    for (const char* good : {"124,00", "-100,00", "1.5", "1 000,00", "0", ",50", "+3,10"})
        EXPECT_TRUE(p::isFinvoiceAmount(QString::fromUtf8(good))) << good;
    for (const BadAmount& bad : kBad)
        EXPECT_FALSE(p::isFinvoiceAmount(QString::fromUtf8(bad.value))) << bad.value;
    // The reader's own amount never throws, whatever a grid cell was typed over with.
    EXPECT_TRUE(p::finvoiceAmount(u"99999999999999999999"_s).isZero());
}
