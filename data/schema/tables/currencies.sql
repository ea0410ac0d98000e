-- Currency rates of the English invoicing edition.
CREATE TABLE [currencies] (
  [id] COUNTER,
  [code] TEXT(20) NOT NULL UNIQUE,
  [name] TEXT(50),
  [rate] DOUBLE
);
