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
// "OSTOT", the update check runs when the last one is over 30 days old.
// Failures go to the central error handler, and each part runs whatever the
// one before it did.
void saveSessionSettings(MDIForm1* window);
void runShutdown(MDIForm1* window);

// The update's stored days ("update_checked_date", "update_loaded_date",
// "update_installed_date") are day numbers: whole days from 30 December
// 1899, kept under the section "KX4700" for the kinds with an update check
// and under the kind's code for the others.
inline const QDate kUpdateDayZero{1899, 12, 30};
inline constexpr int kUpdateCheckIntervalDays = 30;
QString updateSettingsSection(const QString& kind);
int updateDayNumber(const QDate& day);
// The number at the start of the text; 0 when it begins with none.
int readUpdateDayNumber(const QString& stored);
// The stored day as a date: a day number, or the ISO date an earlier build
// wrote; invalid for anything else.
QDate storedUpdateDate(const QString& stored);

// Is the update check due: a kind that has one, and the last check (the
// setting "update_checked_date") missing or more than 30 days before today.
bool updateCheckDue(const QString& kind, const QString& lastChecked, const QDate& today);

}  // namespace kx::shell
