-- Invoice headers. The totals are the sums of the rows, the paid total that of the payments.
CREATE TABLE [Laskut] (
  [ID] COUNTER,
  [Laskunro] LONG NOT NULL PRIMARY KEY,
  [As_nro] LONG,
  [Paivays] DATETIME,
  [Erapv] DATETIME,
  [Toimituspv] DATETIME,
  [Maksuehto] TEXT(28),
  [Maksutapa] TEXT(20),
  [Myyja] TEXT(20),
  [Toimitus] TEXT(28),
  [Laskutyyppi] TEXT(20),
  [Laskutusaihe] TEXT(60),
  [ToimitusOsNro] LONG,  -- Null or 0: no delivery address
  [Viitteemme2] TEXT(28),
  [Viitteenne2] TEXT(28),
  [Viiv_korko] DOUBLE,
  [Pankkiviite] TEXT(23),
  [Viivakoodi] TEXT(60),
  [ALV_netto] CURRENCY,
  [Alv_mk] CURRENCY,
  [Yht_mk] CURRENCY,
  [Maksut_mk] CURRENCY,
  [Maksamatta] CURRENCY,
  [MAKSUTILANNE] CURRENCY,
  [Lahetystapa] TEXT(128),
  [Laskun tila] TEXT(1)
);
CREATE INDEX [Laskut_asiakas] ON [Laskut] ([As_nro]);
