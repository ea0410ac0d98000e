-- The chart of accounts of the English edition: one row per account with the
-- keys of its main group and groups, its running totals and the closed flag.
CREATE TABLE [Accounts] (
  [Account] TEXT(10) NOT NULL PRIMARY KEY,
  [AccountName] TEXT(70),
  [Balance_Or_PL] TEXT(1),
  [OpeningBalance] CURRENCY,
  [Debit] CURRENCY,
  [Credit] CURRENCY,
  [Balance] CURRENCY,
  [balance1] CURRENCY,
  [balance2] CURRENCY,
  [PreviousPeriod] CURRENCY,
  [usagecode] TEXT(1),
  [AccountCode] TEXT(10),
  [VATRate] DOUBLE,
  [Closed] TEXT(1),
  [MainGroup] TEXT(10),
  [Group1] TEXT(10),
  [Group2] TEXT(10),
  [Group3] TEXT(10),
  [Group4] TEXT(10),
  [Group5] TEXT(10),
  [Group6] TEXT(10)
);
