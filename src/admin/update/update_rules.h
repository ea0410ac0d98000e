#pragma once

// The update's small rules as plain functions: the version the host offers
// and how versions compare, the progress bar of the download, the names of
// the files an install leaves.

#include <QDateTime>
#include <QString>

namespace kx::admin::update {

// The result tokens of the window's message line.
inline constexpr char kTokenNewVersion[] = "UPDATE CHECKED - NEW VERSION AVAILABLE";
inline constexpr char kTokenUpToDate[] = "UPDATE CHECKED - OK";
inline constexpr char kTokenDownloaded[] = "UPDATE DOWNLOAD OK";

// The version in the host's answer to "versio_nro.php": from its 8th
// character, at most 8 characters, blanks and control characters trimmed.
QString availableVersion(const QString& answer);

// Compares two versions part by part as numbers ("5.9.9" before "5.10.0");
// a missing part counts as 0, a part that is no number as its leading
// digits. Negative, 0 or positive.
int compareVersions(const QString& a, const QString& b);
// Whether the host offers a version newer than the running one; an empty
// offer is none.
bool newerVersionOffered(const QString& running, const QString& available);

// The download's progress bar: its maximum (509) and first value (40), and
// one step per read. A step adds 1 while the value is below maximum − 1 and
// answers whether the event loop is to be served then (a value that is a
// multiple of 10).
int downloadProgressMaximum();
inline constexpr int kDownloadProgressStart = 40;
bool progressStep(int& value, int maximum);

// The name the running executable is kept under by an install:
// name + "_" + yyyymmdd + "_" + hhmmss + ".ex_".
QString previousExecutableName(const QString& executableName, const QDateTime& now);

// Whether a stored day number is shown as a date (40000 < day < 60000).
bool dayNumberShown(int day);

}  // namespace kx::admin::update
