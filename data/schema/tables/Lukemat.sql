-- Reading periods of the meters. Readings and consumption are kept to four
-- decimals exactly, so they are stored as fixed-point amounts.
CREATE TABLE [Lukemat] (
  [LukemaID] COUNTER,
  [MittariID] LONG,
  [Rivi] LONG,
  [EdPaivays] DATETIME,
  [EdLukema] CURRENCY,
  [Paivays] DATETIME,
  [Lukema] CURRENCY,
  [Kulutus] CURRENCY,
  [Laskutettu] LONG DEFAULT 0
);
CREATE INDEX [Lukemat_mittari] ON [Lukemat] ([MittariID]);
CREATE INDEX [Lukemat_laskutettu] ON [Lukemat] ([Laskutettu]);
