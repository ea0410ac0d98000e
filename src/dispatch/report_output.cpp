#include "dispatch/report_output.h"

#include "dispatch/command_call.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

// The preview window and the printer of the report engine are not in the
// program yet: the user is told so, and nothing stands in for them.

void makeRoomForReportPreview() {}

bool showReportPreview(std::shared_ptr<const platform::report::Document>, const QString& caption) {
    showNotBuilt(caption, u"PreviewWindow"_s);
    return false;
}

bool printReportCopies(const platform::report::Document& document, int) {
    showNotBuilt(document.title(), u"printCopy"_s);
    return false;
}

}  // namespace kx::dispatch
