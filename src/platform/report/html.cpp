// The band rows of a document as one HTML table, every text escaped.

#include "platform/report/report.h"
#include "platform/atomic_file.h"

namespace kx::platform::report {

void writeHtml(const Document& document, const QString& file) {
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>%1</title>\n</head>\n<body>\n<table>\n")
                       .arg(document.title().toHtmlEscaped());
    for (const TabularRow& row : document.rows()) {
        html += QStringLiteral("<tr>");
        for (const TabularCell& c : row.cells)
            html += QStringLiteral("<td>") + c.text.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    writeFileAtomically(file, html.toUtf8());
}

}  // namespace kx::platform::report
