#include "dispatch/report_output.h"

#include "core/context.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/report_runner.h"
#include "platform/report/preview_window.h"
#include "platform/ui/printer.h"
#include "platform/ui/prompt.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace report = platform::report;
namespace style = platform::ui::style;

void makeRoomForReportPreview() { report::makeRoomForPreview(); }

bool showReportPreview(std::shared_ptr<const report::Document> document, const QString& caption) {
    report::PreviewOptions options;
    options.allowSave = !core::EtaPalvelu;
    options.choosePrinter = [](QPrinter&) { return ValitseTulostin() ? copiesToPrint() : 0; };
    report::PreviewWindow* window = report::showPreview(std::move(document), caption, options);
    if (!window) return false;
    window->setObjectName(u"Crpe32"_s);
    return true;
}

bool printReportCopies(const report::Document& document, int copies) {
    QPrinter& printer = platform::ui::currentPrinter();
    for (int i = 0; i < copies; ++i) {
        if (report::printCopy(document, printer)) continue;
        restoreDefaultPointer();
        platform::ui::MsgBox(
            u"Error "_s + QString::number(report::reporterr::PrinterFailed) + u": "_s +
                (core::englishEdition()
                     ? u"Printing was interrupted. Check that the printer is available and that "
                       "its settings are right."_s
                     : u"Tulostustoiminta keskeytyi. Tarkista onko tulostuslaite käytettävissä "
                       "ja/tai onko tulostuksen asetukset määritelty oikein."_s),
            style::Information);
        return false;
    }
    return true;
}

bool ValitseTulostin() {
    QPrinter& printer = platform::ui::currentPrinter();
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer);
    dialog.setObjectName(u"CMDialog1"_s);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    TulostusKopiot = short(std::clamp(printer.copyCount(), 0, 32767));
    return true;
}

}  // namespace kx::dispatch
