#include "bookkeeping/journal/voucher_layout.h"

#include <QStringList>

#include "bookkeeping/journal/journal_names.h"
#include "core/files.h"
#include "platform/grid/spread_grid.h"

#include <QFile>
#include <QPalette>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::grid::CharSet;
using kx::platform::grid::SpreadGrid;

namespace kx::bookkeeping {

namespace {

constexpr ColumnWidthArray kDesigned = {0, 8, 7, 6, 6, 6, 20.12, 8, 8, 8, 8, 10, 10};

void amountCells(SpreadGrid& grid, int col) {
    grid.setNumberCell(col, -1, 2, Money::fromUnits(-99999999), Money::fromUnits(99999999), true);
}

}  // namespace

void designVoucherGrid(SpreadGrid& grid) {
    grid.setColumnCount(kVoucherColumns);
    for (int c = 1; c <= kVoucherColumns; ++c) grid.setColumnWidthChars(c, kDesigned[c]);
    grid.setNumberCell(VcId, -1, 0, Money::fromUnits(-99999999), Money::fromUnits(99999999));
    grid.setTextCell(VcDate, -1, 10);
    grid.setNumberCell(VcVoucher, -1, 0, Money::fromUnits(-99999999), Money::fromUnits(99999999));
    amountCells(grid, VcDebit);
    amountCells(grid, VcCredit);
}

QStringList voucherGridHeadings(bool english) {
    static const QStringList fi = {u"Vienti nro"_s, u"Päiväys"_s,     u"Tosite"_s,
                                   u"Tositelaji"_s, u"Tili"_s,        u"Selite"_s,
                                   u"Kust.paikka"_s, u"Kust.laji"_s,  u"Projekti"_s,
                                   u"Tilitys"_s,    u"Debet e"_s,     u"Kredit e"_s};
    static const QStringList en = {u"Entry no"_s, u"Date"_s,       u"No"_s,   u"Type"_s,
                                   u"Account"_s,  u"Description"_s, u"Department"_s, QString(),
                                   QString(),     u"VAT Code"_s,   u"Debit"_s, u"Credit"_s};
    return english ? en : fi;
}

ColumnWidthArray defaultWidths(const SpreadGrid& grid) {
    ColumnWidthArray w{};
    for (int c : {VcAccount, VcDescription, VcCostCentre, VcCode, VcDebit, VcCredit})
        w[c] = grid.columnWidthChars(c);
    return w;
}

bool applyVoucherLayout(SpreadGrid& grid, const QString& path, bool english,
                        const ColumnWidthArray& defaults) {
    bool ok = true;
    const bool exists = core::TiedostoOlemassa(path);
    if (exists) {
        try {
            grid.loadLayout(path);
        } catch (const std::exception&) {
            ok = false;  // a file the grid cannot read is as unusable as a wrong one
        }
        grid.setRowCount(0);
        grid.setRowCount(5000);
    }
    if (grid.columnCount() != kVoucherColumns) ok = false;
    if (!ok) {
        if (exists) QFile::remove(path);
        return false;
    }
    for (int c = 1; c <= kVoucherColumns; ++c) {
        if (c <= VcType) grid.setColumnWidthChars(c, 0);
        if ((c == VcAccount || c == VcDescription) && grid.columnWidthChars(c) < 4)
            grid.setColumnWidthChars(c, defaults[c]);
        if ((c == VcDebit || c == VcCredit) && grid.columnWidthChars(c) < 8)
            grid.setColumnWidthChars(c, 8);
    }
    for (int c : {VcType, VcCostCentre, VcCostType, VcProject, VcCode})
        grid.setTextCell(c, -1, 8, CharSet::LettersAndDigits);
    grid.setTextCell(VcAccount, -1, 16, CharSet::LettersAndDigits);
    grid.setTextCell(VcDescription, -1, 70);
    amountCells(grid, VcDebit);
    amountCells(grid, VcCredit);
    const QStringList headers = voucherGridHeadings(english);
    for (int c = 1; c <= kVoucherColumns; ++c) grid.setText(c, 0, headers.at(c - 1));
    grid.setColumnVisible(VcCostType, !english);
    grid.setColumnVisible(VcProject, !english);
    grid.setLockColors(QColor(255, 255, 232), grid.palette().color(QPalette::WindowText));
    return true;
}

}  // namespace kx::bookkeeping
