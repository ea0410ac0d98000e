-- Invoice headers of rent billing, whose customers are the tenants.
CREATE TABLE [Laskut] (
  [ID] COUNTER,
  [Laskunro] LONG NOT NULL PRIMARY KEY,
  [As_nro] TEXT(20),
  [Paivays] DATETIME,
  [Erapv] DATETIME,
  [Toimituspv] DATETIME,
  [Maksuehto] TEXT(28),
  [Viitteemme2] TEXT(28),
  [Viitteenne2] TEXT(28),
  [Viiv_korko] DOUBLE,
  [Pankkiviite] TEXT(23),
  [Viivakoodi] TEXT(60),
  [AL-veroton] CURRENCY,
  [Alv mk] CURRENCY,
  [Yht_mk] CURRENCY,
  [Maksut_mk] CURRENCY,
  [Maksamatta] CURRENCY,
  [MAKSUTILANNE] CURRENCY,
  [Lahetystapa] TEXT(128),
  [Laskun tila] TEXT(1)
);
