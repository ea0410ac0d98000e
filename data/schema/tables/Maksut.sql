-- Sales payments; an invoice's paid total is the sum of its payments.
CREATE TABLE [Maksut] (
  [ID] COUNTER,
  [Lasku_nro] LONG,
  [Maksupv] DATETIME,
  [Maksut_mk] CURRENCY,
  [Pankki] TEXT(60),
  [Ark_tunnus] LONG,
  [Selite] TEXT(60)
);
CREATE INDEX [Maksut_lasku] ON [Maksut] ([Lasku_nro]);
CREATE INDEX [Maksut_tosite] ON [Maksut] ([Ark_tunnus]);
