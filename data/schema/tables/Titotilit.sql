-- The ledger account of each bank account whose statements are posted: the
-- bank account as the user wrote it (domestic form or IBAN); it is brought
-- to its machine form only when a statement is read. One bank account per
-- ledger account.
CREATE TABLE [Titotilit] (
  [Tilinumero] TEXT(10) NOT NULL PRIMARY KEY,
  [Pankkitilinumero] TEXT(40)
);
