-- Currency rates of the English invoicing edition.
CREATE TABLE [currencies] (
  [code] TEXT(3) NOT NULL PRIMARY KEY,
  [rate] DOUBLE
);
