-- The pay rows, read in RiviNro order within their pay. Mk is Kpl times Amk
-- as the pay-row grid computes it.
CREATE TABLE [Erittely] (
  [ErittelyId] COUNTER NOT NULL PRIMARY KEY,
  [RiviNro] INTEGER,
  [PalkkaId] LONG,
  [PalkkalajiId] LONG,
  [Selitys] TEXT(50),
  [Tulolaji] TEXT(6),
  [Tili] TEXT(16),
  [Kp] TEXT(10),
  [Kpl] DOUBLE,
  [Amk] DOUBLE,
  [Mk] CURRENCY,
  [laskukentta] TEXT(50)
);
CREATE INDEX [Erittely_palkka_rivi] ON [Erittely] ([PalkkaId], [RiviNro]);
