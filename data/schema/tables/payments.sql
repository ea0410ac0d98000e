-- Sales payments of the English invoicing edition.
CREATE TABLE [payments] (
  [id] COUNTER,
  [invoice_id] LONG,
  [date] DATETIME,
  [payment] CURRENCY,
  [account] TEXT(60),
  [receipt] LONG,
  [description] TEXT(60)
);
CREATE INDEX [payments_invoice] ON [payments] ([invoice_id]);
CREATE INDEX [payments_receipt] ON [payments] ([receipt]);
