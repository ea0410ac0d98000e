#include "filings/efiling/efiling_openers.h"

#include "filings/efiling/frmLahetetyt.h"
#include "filings/efiling/frmTyvi.h"
#include "shell/shell_hooks.h"

namespace kx::filings::efiling {

void installEfilingWindows() {
    shell::shellHooks().efilingTransfer = &avaaTyviLahetys;
    shell::shellHooks().sentItems = &naytaLahetetyt;
}

}  // namespace kx::filings::efiling
