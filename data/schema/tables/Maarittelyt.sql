-- The bookkeeping company's settings row.
CREATE TABLE [Määrittelyt] (
  [ID] COUNTER PRIMARY KEY,
  [Yhtiön nimi] TEXT(100),
  [Kausi (Vuosi)] TEXT(50),
  [YTunnus] TEXT(20),
  [Sahkoposti] TEXT(100),
  [Sahkoposti2] TEXT(100),
  [Tilivuoden alkupv] DATETIME,
  [Tilivuoden päättpv] DATETIME,
  [Versio] TEXT(20)
);
