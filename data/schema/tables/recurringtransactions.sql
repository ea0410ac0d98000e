-- The rows of the recurring-transaction templates.
CREATE TABLE [recurringtransactions] (
  [transactionno] LONG NOT NULL,
  [row] LONG NOT NULL,
  [type] TEXT(8),
  [account] TEXT(8),
  [description] TEXT(70),
  [department] TEXT(8),
  [vatcode] TEXT(8),
  [debit] CURRENCY,
  [credit] CURRENCY,
  CONSTRAINT [recurringtransactions_key] PRIMARY KEY ([transactionno], [row])
);
