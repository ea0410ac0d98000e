#pragma once

// TulostaRaportti: the one routine through which every report is produced.
// It opens the report file of the program kind, gives it the caller's
// selection, sort fields and formula values, the logo and the translated
// texts, runs it on the current company database and sends the result to
// a preview window, the printer or a file.

#include <QString>
#include <QStringList>

namespace kx::dispatch {

// The copies chosen in the last confirmed printer dialog.
inline short TulostusKopiot = 0;

// Destinations: 1 printer; 2 or 22 a file; any other a preview window.
// Export formats: 31 PDF (also for 0; HTML for a ".htm" or ".html" name),
// 21 spreadsheet, 6 tab-separated text. Sort fields are read from entry 1,
// formula values from entry 0. A failed print says so and sets
// LatausKeskeytetty, so that the caller records no print. True when the
// output was made (the preview shown, every copy printed, the file written).
bool TulostaRaportti(const QString& reportFile, const QString& selection, int destination,
                     const QString& exportFile, int exportFormat, const QStringList& sortFields,
                     const QStringList& formulaValues, const QString& caption,
                     bool translateTexts = false);

// The folders a report file is looked up in: the program kind's folder
// under the shipped data, then its fall-back.
QStringList reportFolders();

// The copies a print makes: TulostusKopiot raised to 1, lowered to 1000.
int copiesToPrint();

}  // namespace kx::dispatch
