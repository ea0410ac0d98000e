#pragma once

// An e-invoice made readable: the standalone document rendered to HTML
// through the style sheet its folder holds.

#include <QString>

namespace kx::banking {

// The style sheet beside the document, found whatever the letter case of its
// name (the document names "Finvoice.xsl"); the shipped one when the folder
// has none.
QString styleSheetFor(const QString& documentPath);

// The HTML of the document at documentPath; the empty text, with the reason
// in problem, when it cannot be rendered.
QString renderFinvoiceHtml(const QString& documentPath, QString* problem = nullptr);

}  // namespace kx::banking
