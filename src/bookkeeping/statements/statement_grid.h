#pragma once

// The posting row of an import grid (the statement and the receipt windows
// share columns 2 to 13): the texts of one grid row, the amount left to the
// window, whose amount rules differ.

#include "bookkeeping/statements/tito_statement.h"

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::bookkeeping::statements {

enum ImportColumn { IcDate = 2, IcVoucher, IcType, IcAccount, IcName, IcText, IcCentre,
                    IcCostType, IcProject, IcCode, IcDebit, IcCredit };

StatementRow rowTextsOf(const platform::grid::SpreadGrid& grid, int row);

}  // namespace kx::bookkeeping::statements

namespace kx::platform::db {
class Database;
}

class QDate;

namespace kx::bookkeeping::statements {

// The statement window's account pick list, in account order and never the
// period's result account ("T"). showAll lists every account as
// "number - name"; otherwise "number   name" and only the accounts with a
// figure this period or the last (the opening balance, debit, credit or
// balance, or last period's figure; Null counts as 0).
QStringList statementAccountItems(platform::db::Database& db, bool showAll);

// What a pick of that list writes into the row: the account as its first
// four characters (a shorter number keeps its blank, which the row check
// trims) and the name after them, without the full list's " - ".
struct AccountItemPick {
    QString account;
    QString name;
};
AccountItemPick accountItemPick(const QString& item);

// The code a cost-centre or project item writes: its text up to the first
// blank.
QString codeItemPick(const QString& item);

// The question when a typed entry date moves to another month or year than
// the last accepted one; empty when both are the same.
QString entryDateChangeQuestion(const QDate& lastAccepted, const QDate& date);

}  // namespace kx::bookkeeping::statements
