// The band rows of a document as one HTML table, every text escaped.

#include "platform/report/report.h"
#include "platform/report/target_file.h"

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
    const auto out = openTarget(file);
    out->write(html.toUtf8());  // a failed write makes the commit fail
    commitTarget(*out, file);
}

}  // namespace kx::platform::report
