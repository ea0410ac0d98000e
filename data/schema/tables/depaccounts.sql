-- One row per department and profit-and-loss account, and one per account
-- without a department: budget, last period's and this period's amounts.
CREATE TABLE [depaccounts] (
  [id] LONG NOT NULL PRIMARY KEY,
  [department] TEXT(12),
  [account] TEXT(10),
  [account_name] TEXT(70),
  [budget] CURRENCY,
  [previous_amount] CURRENCY,
  [current_amount] CURRENCY
);
CREATE INDEX [depaccounts_dep_account] ON [depaccounts] ([department], [account]);
