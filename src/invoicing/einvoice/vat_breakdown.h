#pragma once

// The VAT breakdown of an invoice: its amounts per rate, and the reason
// the VAT law asks for on a 0 % sale.

#include "platform/money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kx::invoicing {

// A VAT rate with an amount without VAT and its VAT: one row's as stored,
// or a rate's total.
struct VatAmounts {
    platform::Money rate, net, vat;
};
using VatRowAmounts = VatAmounts;
using VatRateTotal = VatAmounts;

// The VAT per rate is the sum of the rows of the rate, each row to the cent
// as it prints (a half to the even cent), never the rate's base times the
// rate: the rows, the VAT breakdown and the ledger then show one amount.
// Rows without an amount are left out; rates ascend.
std::vector<VatRateTotal> vatByRate(const std::vector<VatRowAmounts>& rows);

// Why a sale carries 0 % VAT, from the buyer's VAT number and the invoice
// type, as the invoice form prints it: a buyer with another EU country's VAT
// number is an intra-Community supply of goods, or with the invoice type
// "EU-PALVELU" a sale of services whose tax the buyer pays, the invoice type
// "KÄÄNNETTY" a domestic reverse charge, any other sale an exempt one.
// Reverse charge makes the buyer pay the tax, so a buyer without a business
// ID or VAT number leaves the reason unknown.
enum class ZeroVatReason {
    IntraCommunitySupply,
    IntraCommunityServices,
    ReverseCharge,
    ExemptSale,
    Unknown
};
ZeroVatReason zeroVatReason(const QString& buyerVatNumber, const QString& invoiceType);

// The e-invoice's code of the reason (AE, K, E) and its texts of at most
// 70 characters each; empty for an unknown reason.
QString zeroVatCode(ZeroVatReason reason);
QStringList zeroVatTexts(ZeroVatReason reason);

}  // namespace kx::invoicing
