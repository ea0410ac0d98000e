// One printed copy of a document, painted as the PDF is: the page's
// top-left corner is the origin and text is drawn at the size it was
// measured at, 1200 dpi, so paper breaks lines as the preview and PDF do.

#include "platform/report/layout.h"

#include <QLoggingCategory>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

Q_DECLARE_LOGGING_CATEGORY(lcReport)

namespace kx::platform::report {

bool printCopy(const Document& document, QPrinter& printer) {
    // The printer's own copy count would multiply every call of a caller
    // that repeats this once per copy.
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFullPage(true);
    printer.setDocName(document.title());
    const QSizeF size = document.pageSizeMm();
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(lcReport, "the printer '%s' refused the job '%s'",
                  qUtf8Printable(printer.printerName()), qUtf8Printable(document.title()));
        return false;
    }
    const bool painted = paintPages(document, printer, painter);
    const bool ended = painter.end();
    if (!painted || !ended || printer.printerState() == QPrinter::Error ||
        printer.printerState() == QPrinter::Aborted) {
        qCWarning(lcReport, "printing '%s' on '%s' failed", qUtf8Printable(document.title()),
                  qUtf8Printable(printer.printerName()));
        return false;
    }
    return true;
}

}  // namespace kx::platform::report
