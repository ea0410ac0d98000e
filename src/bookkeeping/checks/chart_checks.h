#pragma once

// The checks of a bookkeeping company's chart of accounts that a database
// passes before it goes to the web programs: the numbering of the account
// groups against the account numbers, its correction, and the accounts whose
// next-level group is missing. Each works on a database file named by its
// path (a bare name lies in the current folder), opens it itself and closes
// it when done; the chart is the Finnish one, "Tilit" with the group columns
// "Tiliryhmä1" (top) to "Tiliryhmä6" and a group table of the same name per
// level. Numbers are compared as texts, character by character. A level-6
// value "0" is a chart heading's key, not a group, unless the level-6 table
// holds a group "0": all three checks pass over it.

#include <QString>

namespace kx::bookkeeping::checks {

// True when at every level, from 6 down to 1, each run of accounts with the
// same group starts with a group number that sorts after both the previous
// account's number and the previous account's group. Reads only; a group
// number without a row in its table throws the engine's no-current-record
// error (3021), and every other database error reaches the caller too.
bool TarkistaTiliryhmienJarjestys(const QString& databasePath);

// Works out the right number of every run's group (the first L characters of
// the run's first account at level L, lengthened up to four characters while
// it sorts before the previous account, the whole account number when the
// level already has that group) and, with fix, renumbers the group row and
// the run's accounts. A new number that another group already has asks
// "Jatketaanko tilikartan tarkistusta?": Yes leaves that run, No stops; so
// does a group number that labels two runs of one level, whose runs are then
// all left as they are. True
// when every level was walked; False when the user stopped, here or in the
// central error handler. The writes of one correction are one transaction:
// a stopped correction leaves the database as it was.
bool TilikartanTarkistus(const QString& databasePath, bool fix);

// Accounts that follow an account of the same group at level L (1 to 5)
// which has no group at level L + 1, while they have one: the group's first
// accounts lack their next-level group. Without fix: False when any is
// found, True otherwise. With fix: each such group's leading accounts get a
// new next-level group numbered by the first of them, named like the parent
// group and shown ("Piilotettu" "0"), and the answer is True. Any database
// error makes the answer False (after the central error handler).
bool TarkistaOrpotilit(const QString& databasePath, bool fix);

}  // namespace kx::bookkeeping::checks
