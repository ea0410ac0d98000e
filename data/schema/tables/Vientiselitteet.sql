-- Descriptions of the VAT return codes on the month-end VAT postings: a
-- non-empty Selite replaces the code's own description.
CREATE TABLE [Vientiselitteet] (
  [Koodi] TEXT(10) NOT NULL PRIMARY KEY,
  [Selite] TEXT(70)
);
