#pragma once

// The chart of accounts as the chart window's grid holds it: one row per
// main group, group and account in the order of the chart, nine texts each
// (number, name, opening balance, previous period, usage-code caption,
// account-code caption, row kind, VAT rate, and the hide-title mark of a
// group or the closed mark of an account). Loading merges the account table
// with the group tables into these rows; saving writes them back.

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <array>

namespace kx::bookkeeping {

struct ChartGridRow {
    std::array<QString, 10> cells;  // grid columns 1 to 9; 0 unused
    QString& operator[](int col) { return cells[static_cast<size_t>(col)]; }
    const QString& operator[](int col) const { return cells[static_cast<size_t>(col)]; }
    bool operator==(const ChartGridRow&) const = default;
};
using ChartRows = QList<ChartGridRow>;

inline constexpr int kGridColumns = 9;

// The rows of the chart in account-number order, each group row above the
// first account that belongs to it, a heading row first when the first
// account names one; the first row reads as a main group. An empty account
// table first gets its start account ("1" "VASTAAVAA", English "0"
// "Assets"), written at once. Groups are found in maps read once per table,
// never by criteria.
ChartRows loadChart(platform::db::Database& db, bool english);

// The position of a row's kind in the kind list (0 main group ... 6
// account); an empty or unknown kind counts as an account.
int rowKind(const ChartGridRow& row, const QStringList& kinds);

}  // namespace kx::bookkeeping
