#include "invoicing/einvoice/vat_breakdown.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Rounding;

namespace kx::invoicing {

std::vector<VatRateTotal> vatByRate(const std::vector<VatRowAmounts>& rows) {
    std::vector<VatRateTotal> out;
    for (const VatRowAmounts& row : rows) {
        const Money net = row.net.rounded(2, Rounding::HalfEven);
        if (net.isZero()) continue;
        const Money vat = row.vat.rounded(2, Rounding::HalfEven);
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const VatRateTotal& e) { return e.rate == row.rate; });
        if (it != out.end()) {
            it->net += net;
            it->vat += vat;
        } else {
            out.push_back({row.rate, net, vat});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const VatRateTotal& a, const VatRateTotal& b) { return a.rate < b.rate; });
    return out;
}

ZeroVatReason zeroVatReason(const QString& buyerVatNumber, const QString& invoiceType) {
    // The member states' VAT number prefixes other than Finland's.
    static const QStringList otherMemberStates{
        u"AT"_s, u"BE"_s, u"BG"_s, u"CY"_s, u"CZ"_s, u"DE"_s, u"DK"_s, u"EE"_s, u"EL"_s,
        u"ES"_s, u"FR"_s, u"HR"_s, u"HU"_s, u"IE"_s, u"IT"_s, u"LT"_s, u"LU"_s, u"LV"_s,
        u"MT"_s, u"NL"_s, u"PL"_s, u"PT"_s, u"RO"_s, u"SE"_s, u"SI"_s, u"SK"_s};
    if (otherMemberStates.contains(buyerVatNumber.left(2).toUpper()))
        return invoiceType.trimmed().toUpper() == u"EU-PALVELU"_s
                   ? ZeroVatReason::IntraCommunityServices
                   : ZeroVatReason::IntraCommunitySupply;
    if (invoiceType.toUpper() == u"KÄÄNNETTY"_s)
        return buyerVatNumber.trimmed().isEmpty() ? ZeroVatReason::Unknown
                                                  : ZeroVatReason::ReverseCharge;
    return ZeroVatReason::ExemptSale;
}

QString zeroVatCode(ZeroVatReason reason) {
    switch (reason) {
        // The e-invoice's code K is the intra-Community supply of goods and
        // of services alike; only the texts tell them apart.
        case ZeroVatReason::IntraCommunitySupply:
        case ZeroVatReason::IntraCommunityServices:
            return u"K"_s;
        case ZeroVatReason::ReverseCharge:
            return u"AE"_s;
        case ZeroVatReason::ExemptSale:
            return u"E"_s;
        case ZeroVatReason::Unknown:
            break;
    }
    return {};
}

QStringList zeroVatTexts(ZeroVatReason reason) {
    switch (reason) {
        case ZeroVatReason::IntraCommunitySupply:
            return {u"Yhteisömyynti, AVL 72 a §"_s,
                    u"Käännetty verovelvollisuus, ostaja suorittaa veron (AVL 2 a §)"_s,
                    u"Intra-Community supply of goods (2006/112/EC 138)"_s};
        // The articles as in Council Directive 2006/112/EC (OJ L 347,
        // 11.12.2006): 44 the place of a service sold to a taxable person,
        // 196 the buyer's liability for its tax, 138 the exempt supply of
        // goods to another member state.
        case ZeroVatReason::IntraCommunityServices:
            return {u"Palvelun myynti toiseen EU-maahan (AVL 65 §)"_s,
                    u"Käännetty verovelvollisuus, ostaja suorittaa veron"_s,
                    u"Reverse charge (2006/112/EC 44, 196)"_s};
        case ZeroVatReason::ReverseCharge:
            return {u"Käännetty verovelvollisuus, ostaja suorittaa veron (AVL 8 c §)"_s,
                    u"Reverse charge"_s};
        case ZeroVatReason::ExemptSale:
            return {u"Arvonlisäverolain mukaan veroton myynti (AVL 4 luku)"_s};
        case ZeroVatReason::Unknown:
            break;
    }
    return {};
}

}  // namespace kx::invoicing
