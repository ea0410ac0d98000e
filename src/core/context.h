#pragma once

#include <QString>

namespace kx::core {

// The run-time context every routine of the program reads: which edition
// runs, in which language the user works, where the program and the company
// files live. The start-up fills these once; tests set what they need and
// call resetContext() afterwards. They are plain process-wide values because
// the program reads them everywhere, on the window thread only.

// Edition code: "FI" for the Finnish edition, "UK" for the English one.
inline QString KieliKoodi = QStringLiteral("FI");
// The user's interface language in the English edition: "ENG", "DEU", "FIN",
// "FRA", "ITA", "SPA" or "SVE".
inline QString KayttoKieli = QStringLiteral("ENG");
// The company's default document language in the English edition (same codes
// as KayttoKieli); set from the company row when a company is opened.
inline QString YhtionKieli;
// The program kind's code (for instance "BOOKK", "INVOI").
inline QString OhjelmaKoodi;
// The working folder (company databases, settings texts) and the program
// folder (the shipped data beside the executable). Both end with "/".
inline QString TyoKansio;
inline QString SovellusKansio;
// The per-user window file (window placement, report selections) and the
// program's INI file, both full paths in the working folder; set at start-up.
inline QString IkkunaTiedosto;
inline QString IniTiedosto;
// The current company database file (empty for the server kinds).
inline QString TietokantaPolku;
// Hosted remote-service mode, and the folder where the remote-desktop client's
// drives are mounted (each drive a folder below it); ends with "/".
inline bool EtaPalvelu = false;
inline QString EtaAsemaPolku;

// True in the English edition.
bool englishEdition();

// Sets the edition and tells the lower layers in which language their error
// texts should be.
void setEdition(const QString& kieliKoodi);

// The program folder: SovellusKansio when set, otherwise the folder of the
// running executable; ends with "/".
QString programFolder();
// The shipped data folder: programFolder() + "data/".
QString shippedDataFolder();

// Back to the values a fresh process starts with (for tests).
void resetContext();

}  // namespace kx::core
