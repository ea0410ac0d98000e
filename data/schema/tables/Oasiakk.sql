-- Billers of the purchase ledger; accounts are kept without blanks.
CREATE TABLE [OASIAKK] (
  [HAKUNRO] LONG NOT NULL PRIMARY KEY,
  [ASIAKASNUM] TEXT(30),
  [NIMI] TEXT(60),
  [KATUOSOITE] TEXT(60),
  [POSTINRO] TEXT(20),
  [POSTITMP] TEXT(40),
  [PUHELIN] TEXT(30),
  [FAX] TEXT(30),
  [YTUNNUS] TEXT(20),
  [PANKKITILI] TEXT(40),
  [BIC] TEXT(11),
  [K_AL_PROS] DOUBLE,
  [OSTOVELKATILI] LONG,
  [MENOTILI] TEXT(10),
  [MAKSUEHTO] LONG  -- payment term in days
);
