-- The English edition's journal: one row per posting line, the amount debit
-- minus credit.
CREATE TABLE [journal] (
  [id] COUNTER PRIMARY KEY,
  [row] LONG,
  [receipt] LONG,
  [transactiondate] DATETIME,
  [receipttype] TEXT(8),
  [account] TEXT(10),
  [description] TEXT(70),
  [department] TEXT(12),
  [costtype] TEXT(12),
  [project] TEXT(12),
  [vatcode] TEXT(10),
  [debit_credit] CURRENCY,
  [vatrate] DOUBLE
);
CREATE INDEX [journal_receipt] ON [journal] ([receipt], [row]);
CREATE INDEX [journal_account] ON [journal] ([account]);
CREATE INDEX [journal_date] ON [journal] ([transactiondate]);
