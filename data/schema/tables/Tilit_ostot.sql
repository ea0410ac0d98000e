-- The purchase ledger's accounts: the expense accounts its invoice rows are
-- posted to, with their VAT percentage.
CREATE TABLE [Tilit] (
  [Tilinro] TEXT(10) NOT NULL PRIMARY KEY,
  [Tilin_nimi] TEXT(70),
  [Alv_pros] DOUBLE
);
