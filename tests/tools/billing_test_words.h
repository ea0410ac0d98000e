#pragma once

// Made-up words of the same lengths as the vendor's, for the annual-fee line
// texts, so that the 100-character fall-backs fall at the same codes.

#include "tools/billing/billing_settings.h"

namespace kx::test {

inline tools::billing::BillingSettings billingTestWords() {
    using namespace Qt::Literals::StringLiterals;
    tools::billing::BillingSettings s = tools::billing::defaultBillingSettings();
    s.programsWord = u"Mabrinto ohjelmis"_s;
    s.annualFeeWord = u"vuosihinta"_s;
    s.editionP = u"ALFA-MAXI-painos"_s;
    s.editionQ = u"BETAS-painos"_s;
    s.editionT = u"Toimistopaino"_s;
    s.modules = {{u'K', u"Tilinpitoa"_s}, {u'L', u"Myyntiää"_s},       {u'P', u"Palkka"_s},
                 {u'O', u"Hanki"_s},      {u'V', u"Hyllyjä"_s},        {u'W', u"Vesilaskutus"_s},
                 {u'J', u"Jäsenluettelot"_s}, {u'S', u"Sopimuslaskenta"_s}};
    return s;
}

}  // namespace kx::test
