-- Transaction types of the English bookkeeping edition.
CREATE TABLE [transactiontypes] (
  [type] TEXT(8) NOT NULL PRIMARY KEY,
  [name] TEXT(24)
);
