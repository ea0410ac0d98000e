#pragma once

// The meters' billing-basis form (its definition MITTARIRIVIT.FLD in the
// register window): a new basis row for the meter on screen, the meter and
// fee type checked where they are typed, the fee type's name, unit, price
// and VAT copied from the product, and the row's amounts by the company's
// way of pricing. The customers' standing rows (LASKUTUSRIVIT.FLD) are the
// same rows keyed by customer, and get the same entry.

namespace kx::invoicing::metered {

void registerBillingBasisForm();

}  // namespace kx::invoicing::metered
