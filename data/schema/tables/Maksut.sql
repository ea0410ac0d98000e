-- Sales payments; an invoice's paid total is the sum of its payments.
CREATE TABLE [Maksut] (
  [ID] COUNTER,
  [Lasku_nro] LONG,
  [Maksupv] DATETIME,
  [Maksut_mk] CURRENCY,
  [Pankki] TEXT(60),
  [Ark_tunnus] LONG,
  [Selite] TEXT(60),
  -- The bank's own identity of a payment read from a bank file: the file's
  -- account, the bank's archive id of the entry, the reference and "+" for a
  -- payment or "-" for one taken back; a file read again books nothing twice.
  [Pankkitunnus] TEXT(120),
  -- A payment read from a bank file is dated by the day the payer paid it
  -- (Maksupv, as the file gives it); the day the bank booked it to the
  -- account is kept here beside it.
  [Kirjauspv] DATETIME
);
CREATE INDEX [Maksut_lasku] ON [Maksut] ([Lasku_nro]);
CREATE INDEX [Maksut_tosite] ON [Maksut] ([Ark_tunnus]);
