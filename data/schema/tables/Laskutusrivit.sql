-- Standing billing rows, billed again in every batch while they are valid.
CREATE TABLE [Laskutusrivit] (
  [ID] COUNTER,
  [Asiakasnum] LONG,
  [Rivi] LONG,
  [Tuotekoodi] TEXT(16),
  [Nimike] TEXT(100),
  [Yksikko] TEXT(10),
  [Maara] DOUBLE,
  [Yksikkohinta] CURRENCY,
  [Alvprosentti] DOUBLE,
  [Al_veroton] CURRENCY,
  [Alv] CURRENCY,
  [Yhteensa] CURRENCY,
  [Paiva1] DATETIME,
  [Paiva2] DATETIME,
  [MittariID] LONG,
  [MaksulajiID] TEXT(16)
);
CREATE INDEX [Laskutusrivit_asiakas] ON [Laskutusrivit] ([Asiakasnum]);
