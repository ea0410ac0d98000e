#include "invoicing/imports/import_openers.h"

#include "dispatch/openers.h"
#include "invoicing/imports/frm_import.h"
#include "invoicing/imports/frm_import_data.h"
#include "invoicing/imports/frm_import_inv.h"
#include "invoicing/single_window_opener.h"

using namespace Qt::StringLiterals;

namespace kx::invoicing::imports {

void registerImportWindows() {
    dispatch::registerOpener(u"frmImportInv"_s, singleWindowOpener(&frmImportInvWindow));
    dispatch::registerOpener(u"frmImport"_s, singleWindowOpener(&frmImportWindow));
    dispatch::registerOpener(u"frmImportData"_s, singleWindowOpener(&frmImportDataWindow));
}

}  // namespace kx::invoicing::imports
