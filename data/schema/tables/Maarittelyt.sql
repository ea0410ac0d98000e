-- The bookkeeping company's settings row.
CREATE TABLE [Määrittelyt] (
  [ID] COUNTER PRIMARY KEY,
  [Yhtiön nimi] TEXT(100),
  [Kausi (Vuosi)] TEXT(50),
  [Kausi otsikoissa] TEXT(50),
  [Kirjausvuosi] TEXT(10),
  [YTunnus] TEXT(20),
  [Sahkoposti] TEXT(100),
  [Sahkoposti2] TEXT(100),
  [Tilivuoden alkupv] DATETIME,
  [Tilivuoden päättpv] DATETIME,
  [KpPvm1] DATETIME,
  [KpPvm2] DATETIME,
  [Jakson alkupv] TEXT(20),
  [Jakson loppupv] TEXT(20),
  [Versio] TEXT(20),
  [Yhteyshenkilo] TEXT(60),
  [Puhelin] TEXT(60),
  [Saldoreskontra] INTEGER  -- 1: VAT on a cash basis
);
