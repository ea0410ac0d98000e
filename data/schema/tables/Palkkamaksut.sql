-- What each salary payment file paid of a pay: one row a pay and file, so
-- that a pay corrected after it was paid is paid only its difference. Maksupv
-- and Kuukausi are the pay date and batch the file was made for (Kuukausi 0:
-- every batch of the date): a file saved again under its name replaces only
-- its own rows of that date and batch. A row without them (recorded before
-- they were kept) counts as of its pay's date and batch.
CREATE TABLE [Palkkamaksut] (
  [PalkkamaksuId] COUNTER NOT NULL PRIMARY KEY,
  [PalkkaId] LONG,
  [Tiedosto] TEXT(255),
  [Summa] CURRENCY,
  [Tallennettu] DATETIME,
  [Maksupv] DATETIME,
  [Kuukausi] INTEGER
);
CREATE INDEX [Palkkamaksut_palkka] ON [Palkkamaksut] ([PalkkaId]);
