#pragma once

// What the pay import windows show besides the grid: window 2's six pay-type
// link rows with the pay types each may be linked to, its payment kinds, and
// the help texts of both windows.

#include "payroll/imports/import_reader.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace kx::payroll::imports {

// One link row: the import column it stands for, the taxability the
// messages name it by, the Verollisuus its pay types have, and its key in
// the window's settings text.
struct ImportLinkRow {
    QString column;
    QString label;
    QString verollisuus;
    QString settingsKey;
};
const std::array<ImportLinkRow, 6>& importLinkRows();

// A pay type a link row lists: "number  name" and the pay type's id.
struct LinkEntry {
    QString text;
    std::int64_t palkkalajiId = 0;
};
using LinkLists = std::array<std::vector<LinkEntry>, 6>;

// The six lists, each in PalkkalajiId order; a pay type goes to the row of
// its exact Verollisuus, and one without a name to none.
LinkLists importLinkLists(platform::db::Database& db);

// The payment kinds of the code list "SUORITUSLAJI", one per line of its
// text, each cleaned at both ends.
QStringList importPaymentKinds(platform::db::Database& db);

// The "Ohje" text of a window, and its title.
QString importHelpText(ImportKind kind);
inline constexpr const char* kImportHelpTitle = "Palkkojen tuonti";

// The company's settings text of a window ("PalkkojenTuonti1.fld" or
// "PalkkojenTuonti2.fld" in the working folder, under the company's name).
QString importSettingsFile(ImportKind kind);

}  // namespace kx::payroll::imports
