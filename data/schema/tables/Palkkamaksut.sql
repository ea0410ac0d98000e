-- What each salary payment file paid of a pay: one row a pay and file, so
-- that a pay corrected after it was paid is paid only its difference. A file
-- saved again under its name replaces its own rows.
CREATE TABLE [Palkkamaksut] (
  [PalkkamaksuId] COUNTER NOT NULL PRIMARY KEY,
  [PalkkaId] LONG,
  [Tiedosto] TEXT(255),
  [Summa] CURRENCY,
  [Tallennettu] DATETIME
);
CREATE INDEX [Palkkamaksut_palkka] ON [Palkkamaksut] ([PalkkaId]);
