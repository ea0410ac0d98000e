#pragma once

// The report road's screen and printer: the preview windows (at most five
// open), the copies on the program's one printer, and the printer choice.

#include "platform/report/report.h"

#include <QString>
#include <memory>

namespace kx::dispatch {

// While five previews are open, the oldest is closed.
void makeRoomForReportPreview();
// A new preview window (Crpe32) with the caption; its print button asks
// ValitseTulostin and prints the copies chosen. Saving as PDF is not offered
// in remote-service mode. False when no window opened.
bool showReportPreview(std::shared_ptr<const platform::report::Document> document,
                       const QString& caption);
// Prints the copies on the current printer, one job each; a failure is told
// ("Error 20545: ...") and the rest are not printed. False on a failure.
bool printReportCopies(const platform::report::Document& document, int copies);

// The printer dialog on the program's printer, without printing to a file,
// a selection or a page range, one copy preset. True when the user
// confirmed: the printer is left as chosen and TulostusKopiot holds the
// copies. Cancel answers False and changes nothing.
bool ValitseTulostin();

}  // namespace kx::dispatch
