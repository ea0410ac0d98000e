-- Currency rates of the English invoicing edition.
CREATE TABLE [currencies] (
  [id] COUNTER,
  [code] TEXT(3) NOT NULL UNIQUE,
  [name] TEXT(50),
  [rate] DOUBLE
);
