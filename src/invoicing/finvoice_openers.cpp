#include "invoicing/finvoice_openers.h"

#include "core/database.h"
#include "core/files.h"
#include "dispatch/openers.h"
#include "invoicing/feedback_window.h"
#include "invoicing/finvoice_settings.h"
#include "invoicing/finvoice_writer.h"
#include "invoicing/postitus_openers.h"
#include "invoicing/frm_elasku_vo_ilm.h"
#include "invoicing/frm_verkkolaskut.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

void settingsOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    loadFinvoiceSettings();
}

}  // namespace

bool runFinvoiceCommand(const std::optional<platform::report::SqlCondition>& condition,
                        int destinationCode) {
    settingsOnce();
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return false;
    platform::db::Recordset rs = db.openRecordset(u"SELECT Verkkolaskukansio FROM YHTIO"_s,
                                                  platform::db::RecordsetType::Snapshot);
    const QString folder = rs.eof() ? QString() : rs.value(0).toText().trimmed();
    rs.close();
    if (folder.isEmpty()) {
        platform::ui::MsgBox(
            u"Merkitse ensin verkkolaskukansion nimi laskuttajatietoihin kohdassa: Perustiedot/Laskuttajatiedot."_s,
            platform::ui::style::Information);
        return false;
    }
    int errorNumber = 0;
    core::TarkistaPolku(folder, errorNumber, true);
    FinvoiceRequest request;
    request.selection.condition = condition;
    const FinvoiceResult result = MuodostaFinvoice(db, request);
    if (!result.result) return false;
    if (destinationCode != 9) showBatchWindow(result);
    return true;
}

void registerFinvoiceOpeners() {
    registerPostitusOpeners();
    dispatch::registerOpener(u"frmGetFinvoicesFB"_s,
                             {[](const dispatch::OpenRequest& request) {
                                  settingsOnce();
                                  return openFeedbackWindow(request);
                              },
                              {}});
    dispatch::registerOpener(
        u"frmElaskuVOIlm"_s,
        {[](const dispatch::OpenRequest& request) {
             settingsOnce();
             static QPointer<frmElaskuVOIlm> window;
             if (!window) {
                 window = new frmElaskuVOIlm(QApplication::activeWindow());
                 window->setAttribute(Qt::WA_DeleteOnClose);
             }
             if (request.show == dispatch::ShowKind::Modal)
                 window->exec();
             else
                 window->show();
             return dispatch::OpenResult{};
         },
         {}});
}

}  // namespace kx::invoicing
