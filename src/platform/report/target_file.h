#pragma once

// The file a writer produces: written beside the target and renamed over
// it only when complete, so a failed export leaves no half-written file.
// Failures are the run-time errors of the platform, naming the file.

#include <QSaveFile>
#include <QString>
#include <memory>

namespace kx::platform::report {

std::unique_ptr<QSaveFile> openTarget(const QString& file);
void commitTarget(QSaveFile& out, const QString& file);

}  // namespace kx::platform::report
