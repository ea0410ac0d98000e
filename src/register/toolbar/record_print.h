#pragma once

// The print, preview and e-mail of the register window's record: the
// entries of the definition's report list, the stored PDF of a received
// invoice and the date stamp of a printed or e-mailed invoice.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::reg {

// The entries of a report list ("A,-,B": A, a separator "-" and B).
QStringList reportEntries(const QString& list);
// Whether the list is the stored-PDF display ("PDF" in any case).
bool isStoredPdfList(const QString& list);
// The entries whose commands write their own delivery mark into the
// invoices, after which the window reloads the record.
bool writesOwnDeliveryMark(const QString& entry);

// The stored PDF of a received invoice: the file's name is the base name
// of Tiedosto with ".zip" turned into ".pdf", looked up without regard to
// case in the working folder's "pdf" folder.
struct StoredPdf {
    enum class Outcome { NoName, Refused, Missing, Found };
    Outcome outcome = Outcome::NoName;
    QString shownPath;  // "pdf/" and the name, for the message
    QString path;       // Found: the file's canonical path
};
// A name with "/", "\" or ".." in it is refused, and so is a file whose
// canonical path leaves the pdf folder (a link pointing out of it). An
// empty file counts as missing and is deleted.
StoredPdf findStoredPdf(const QString& workFolder, const QString& tiedosto);
// "Laskutiedostoa pdf/… ei löytynyt".
QString storedPdfMissingMessage(const QString& shownPath);

// The delivery text after the stamp of today: the date "dd.MM.yyyy", a
// blank and the old text, trimmed and cut to 128 characters; nullopt when
// the text already holds today's date (one stamp a day).
std::optional<QString> stampedDeliveryText(const QString& text, const QDate& today);

}  // namespace kx::reg
