-- Templates of recurring transactions.
CREATE TABLE [recurringnames] (
  [transactionno] LONG NOT NULL PRIMARY KEY,
  [name] TEXT(70)
);
