#pragma once

// An e-invoice made readable: the standalone document rendered to HTML
// through the style sheet its folder holds.

#include <QString>

#include <functional>

namespace kx::banking {

// The style sheet beside the document, found whatever the letter case of its
// name (the document names "Finvoice.xsl"); the shipped one when the folder
// has none.
QString styleSheetFor(const QString& documentPath);

// The style sheet files a Finvoice document is shown with, copied into the
// folder from shippedPath(name) where the folder lacks them. The XSL goes
// under the name the documents reference, "Finvoice.xsl": copied as shipped
// ("finvoice.xsl"), a viewer on a case-sensitive file system found none.
void copyStyleSheetsBeside(const QString& folder,
                           const std::function<QString(const QString& name)>& shippedPath);

// The HTML of the document at documentPath; the empty text, with the reason
// in problem, when it cannot be rendered.
QString renderFinvoiceHtml(const QString& documentPath, QString* problem = nullptr);

}  // namespace kx::banking
