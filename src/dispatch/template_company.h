#pragma once

#include <QString>

namespace kx::dispatch {

// Is the company database a template? Its file name (what follows the last
// "/") holds "malli" or "template" in any letter case; the folder and the
// company name do not count.
bool isTemplateCompany(const QString& databasePath);

}  // namespace kx::dispatch
