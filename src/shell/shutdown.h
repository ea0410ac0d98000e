#pragma once

#include <QDate>
#include <QString>

namespace kx::shell {

class MDIForm1;

// The shut-down comes in this order. First saveSessionSettings: the main
// window's placement, and the current database's file name ("Tietokanta",
// in the English kinds "Database") and the schema saved to the settings, so
// they are kept whatever the closing of the other windows then does. Then
// the other windows are closed (one may refuse, and the program goes on).
// Then runShutdown: the server connection is released, the working folder
// made current again and, for the kinds "KIRJA", "LASKU", "PALKA" and
// "OSTOT", the update check runs, at most once a day. Failures go to the
// central error handler, and each part runs whatever the one before it did.
void saveSessionSettings(MDIForm1* window);
void runShutdown(MDIForm1* window);

// Is the update check due: a kind that has one, not yet checked today
// (the setting "update_checked_date" holds the day of the last check).
bool updateCheckDue(const QString& kind, const QString& lastChecked, const QDate& today);

}  // namespace kx::shell
