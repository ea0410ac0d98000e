-- Template invoices, one per customer: the header columns of Laskut under
-- their own number series (from 1001), and the rows of each template under
-- its number. Dates are never kept in a template.
CREATE TABLE [LASKUT_MALLI] (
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
CREATE UNIQUE INDEX [LASKUT_MALLI_asiakas] ON [LASKUT_MALLI] ([As_nro]);
CREATE TABLE [AJORIVIT_MALLI] (
  [Lasku_nro] LONG NOT NULL,
  [Rivi] LONG,
  [Tuotekoodi] TEXT(16),
  [Nimike] TEXT(100),
  [Yks] TEXT(8),
  [Maara] DOUBLE,
  [Yks_hinta] CURRENCY,
  [Al_pros] DOUBLE,
  [Al_mk] CURRENCY,
  [Al_veroton] CURRENCY,
  [Alv_pros] DOUBLE,
  [Alv_mk] CURRENCY,
  [Yht_mk] CURRENCY,
  [TILI] TEXT(10),
  [AUTO] TEXT(16),
  [MittariId] LONG,
  [Tilityslaji] TEXT(20),
  [Paiva1] DATETIME,
  [Paiva2] DATETIME,
  [EntinenLukema] DOUBLE,
  [UusiLukema] DOUBLE,
  [TOIMITUSPAIVA] DATETIME,  -- delivery marks: date and quantity, then those of the back order
  [TOIMITETTU] DOUBLE,
  [JTOIMITUSPAIVA] DATETIME,
  [JTOIMITETTU] DOUBLE,
  [TOIM_LASKUNRO] LONG,
  [JTOIM_LASKUNRO] LONG
);
CREATE INDEX [AJORIVIT_MALLI_lasku] ON [AJORIVIT_MALLI] ([Lasku_nro]);
