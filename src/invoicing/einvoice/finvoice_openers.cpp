/*
 * Connects command words of the dispatcher to the e-invoice batch and its windows.
 * registerFinvoiceOpeners hands over the handlers; the report commands take their criteria and
 * output code from the current report run and pass them to runFinvoiceCommand, which checks the
 * folder, has MuodostaFinvoice write the batch and then shows the batch window. The handlers shown
 * here go through settingsOnce first, so the e-invoice settings are loaded when the first of them
 * is used and not at registration.
 */
#include "invoicing/einvoice/finvoice_openers.h"

#include "core/database.h"
#include "core/files.h"
#include "dispatch/delivery_commands.h"
#include "dispatch/openers.h"
#include "invoicing/delivery/postitus_openers.h"
#include "invoicing/einvoice/feedback_window.h"
#include "invoicing/einvoice/finvoice_settings.h"
#include "invoicing/einvoice/finvoice_writer.h"
#include "invoicing/einvoice/frm_elasku_vo_ilm.h"
#include "invoicing/einvoice/frm_verkkolaskut.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"
#include "runtime/service_settings.h"

#include <QApplication>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace kx::invoicing {

namespace {

// The flag keeps the listener from being added a second time: each further registration would
// reload the settings once more at every save. It is set before the load.
void settingsOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    loadFinvoiceSettings();
    // The send compares the batch's sender with what the settings window
    // saved last, not with what stood there when the first batch was made.
    runtime::addServiceSettingsListener([] { loadFinvoiceSettings(); });
}

}  // namespace

bool runFinvoiceCommand(const std::optional<platform::report::SqlCondition>& condition,
                        int destinationCode, QString* writtenFile) {
    settingsOnce();
    platform::db::Database db;
    core::AvaaTietokanta(db);
    if (!db.isOpen()) return false;
    platform::db::Recordset rs = db.openRecordset(u"SELECT Verkkolaskukansio FROM YHTIO"_s,
                                                  platform::db::RecordsetType::Snapshot);
    // A missing company row and a blank folder name both end as empty text and meet the same
    // message below.
    const QString folder = rs.eof() ? QString() : rs.value(0).toText().trimmed();
    rs.close();
    if (folder.isEmpty()) {
        platform::ui::MsgBox(
            u"Merkitse ensin verkkolaskukansion nimi laskuttajatietoihin kohdassa: Perustiedot/Laskuttajatiedot."_s,
            platform::ui::style::Information);
        return false;
    }
    // The batch is written into the folder: one that is missing, a plain
    // file or closed to the user stops the command before anything is
    // written.
    if (!dispatch::eInvoiceFolderUsable(folder)) return false;
    FinvoiceRequest request;
    request.selection.condition = condition;
    const FinvoiceResult result = MuodostaFinvoice(db, request);
    // Handed over before the result is tested: a batch can be on disk while its findings make the
    // result false, and the caller still learns the file's name.
    if (writtenFile) *writtenFile = result.writtenFile;
    if (!result.result) return false;
    if (destinationCode != 9) showBatchWindow(result);
    return true;
}

void registerFinvoiceOpeners() {
    // The delivery step of the e-invoice commands of the report road.
    for (const QString& word : {u"REPORT FINVOICE"_s, u"REPORT FINVOICE-SVEA"_s})
        dispatch::registerOpener(word, {[](const dispatch::OpenRequest&) {
                                            dispatch::OpenResult result;
                                            const dispatch::ReportRun* run =
                                                dispatch::currentReportRun();
                                            // Outside a report run there are no criteria to work
                                            // from, so the untouched result goes back.
                                            if (!run) return result;
                                            const platform::report::SqlCondition condition =
                                                dispatch::deliveryCondition(*run);
                                            // Flag 1 tells that the command ended without success.
                                            // With output code 9 a successful run sets neither the
                                            // flag nor accepted; the file name in answer is then
                                            // what the handler passes on.
                                            if (!runFinvoiceCommand(condition, run->tulostuskohde,
                                                                    &result.answer))
                                                result.flag = 1;
                                            else
                                                result.accepted = run->tulostuskohde != 9;
                                            return result;
                                        },
                                        {}});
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
             // The window deletes itself when closed and QPointer then turns null, so the next
             // request builds a new one. While it is open, a further request brings up the same
             // window instead of a second.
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
