-- The margin material: every sales row ("M") followed by every purchase row
-- ("O"), rebuilt by the margin calculation for the margin reports.
CREATE TABLE [kate] (
  [ID] COUNTER PRIMARY KEY,
  [tuotekoodi] TEXT(30),
  [maara] DOUBLE,
  [hinta] CURRENCY,
  [pvm] DATETIME,
  [lasku_nro] LONG,
  [ostolaskunro] LONG,
  [OstoVaiMyynti] TEXT(1),
  [yhteensa] CURRENCY,
  [alv_pros] DOUBLE,
  [alv_mk] CURRENCY,
  [al_veroton] CURRENCY
);
CREATE INDEX [kate_tuote] ON [kate] ([tuotekoodi]);
