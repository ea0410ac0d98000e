// The tab-separated text of a document, as the file-transfer command writes it.

#include "platform/report/report.h"
#include "platform/report/report_errors.h"
#include "platform/atomic_file.h"
#include "platform/windows1252.h"

namespace kx::platform::report {

void writeTabText(const Document& document, const QString& file) {
    QByteArray bytes;
    for (const TabularRow& row : document.rows()) {
        QStringList cells;
        for (const TabularCell& c : row.cells) {
            QString t = c.text;
            // A TAB or line break inside a value would start a new cell or row.
            for (QChar& ch : t)
                if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
            cells << t;
        }
        bytes += encodeWindows1252(cells.join(u'\t'));
        bytes += "\r\n";
    }
    writeFileAtomically(file, bytes);
}

}  // namespace kx::platform::report
