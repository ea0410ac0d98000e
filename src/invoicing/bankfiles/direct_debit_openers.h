#pragma once

namespace kx::invoicing {

// The dispatcher's targets "SVELFRM" and "LaSaatavaRah": the window of the
// bank file, given the invoice selection and the range texts, shown modally
// and unloaded when it closes.
void registerDirectDebitAndFactoringWindows();

}  // namespace kx::invoicing
