#pragma once

#include <QDate>
#include <QString>

namespace kx::shell {

class MDIForm1;

// The shut-down, once every other window has closed: the main window's
// placement is saved; the current database's file name ("Tietokanta", in
// the English kinds "Database") and the schema are saved to the settings and
// the server connection is released; the working folder is made current
// again; for the kinds "KIRJA", "LASKU", "PALKA" and "OSTOT" the update check
// runs, at most once a day. Failures go to the central error handler, and
// each part runs whatever the one before it did.
void runShutdown(MDIForm1* window);

// Is the update check due: a kind that has one, not yet checked today
// (the setting "update_checked_date" holds the day of the last check).
bool updateCheckDue(const QString& kind, const QString& lastChecked, const QDate& today);

}  // namespace kx::shell
