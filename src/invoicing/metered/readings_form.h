#pragma once

// The meter readings form (its definition LUKEMAT.FLD in the register
// window): a reading below the last one is asked about where it is typed.

namespace kx::invoicing::metered {

void registerReadingsForm();

}  // namespace kx::invoicing::metered
