#pragma once

// The dispatcher's targets of the order, product and customer imports.

namespace kx::invoicing::imports {

void registerImportWindows();

}  // namespace kx::invoicing::imports
