#pragma once

// Small Finvoice messages for the import tests.

#include <QString>
#include <utility>
#include <vector>

namespace kx::test {

using namespace Qt::StringLiterals;

// A small message: the header values, then the given rows (each a list of
// element, value pairs).
inline QString message(const QString& number, const QString& toPay,
                const std::vector<std::vector<std::pair<QString, QString>>>& rows,
                const QString& extra = QString(), bool amountFirst = true,
                       const QString& account = u"FI21 1234 5600 0007 85"_s) {
    QString text = u"<Finvoice Version=\"2.01\"><SellerPartyDetails>"
                   u"<SellerOrganisationName>Äänekosken Kärry Oy</SellerOrganisationName>"
                   u"</SellerPartyDetails><InvoiceDetails><InvoiceTypeText>HYVITYSLASKU</InvoiceTypeText>"
                   u"<InvoiceNumber>"_s + number +
                   u"</InvoiceNumber><InvoiceDate Format=\"CCYYMMDD\">20240105</InvoiceDate>"
                   u"<InvoiceTotalVatAmount AmountCurrencyIdentifier=\"EUR\">24,00</InvoiceTotalVatAmount>"
                   u"<InvoiceTotalVatIncludedAmount AmountCurrencyIdentifier=\"EUR\">124,00"
                   u"</InvoiceTotalVatIncludedAmount></InvoiceDetails>"_s + extra;
    const QString pay = u"<EpiDetails><EpiPartyDetails><EpiBeneficiaryPartyDetails>"
                        u"<EpiAccountID IdentificationSchemeName=\"IBAN\">"_s + account +
                        u"</EpiAccountID></EpiBeneficiaryPartyDetails></EpiPartyDetails>"
                        u"<EpiPaymentInstructionDetails><EpiInstructedAmount>"_s +
                        toPay + u"</EpiInstructedAmount></EpiPaymentInstructionDetails></EpiDetails>"_s;
    if (amountFirst) text += pay;
    for (const auto& row : rows) {
        text += u"<InvoiceRow>"_s;
        for (const auto& [element, value] : row)
            text += u"<"_s + element + u">"_s + value + u"</"_s + element + u">"_s;
        text += u"</InvoiceRow>"_s;
    }
    if (!amountFirst) text += pay;
    return text + u"</Finvoice>"_s;
}

inline const std::vector<std::pair<QString, QString>> kRow100 = {
    {u"ArticleName"_s, u"Kärry"_s}, {u"RowVatRatePercent"_s, u"24"_s},
    {u"RowVatAmount"_s, u"19,35"_s}, {u"RowVatExcludedAmount"_s, u"80,65"_s},
    {u"RowAmount"_s, u"100,00"_s}, {u"RowAccountDimensionText"_s, u"1;2"_s},
    {u"RowShortProposedAccountIdentifier"_s, u"4000"_s}};
inline const std::vector<std::pair<QString, QString>> kRow24 = {
    {u"ArticleName"_s, u"Rahti"_s}, {u"RowAmount"_s, u"24,00"_s}};

}  // namespace kx::test
