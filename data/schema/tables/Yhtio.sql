-- The own-company row of the invoicing, payroll, purchase and billing kinds.
CREATE TABLE [Yhtio] (
  [ID] COUNTER PRIMARY KEY,
  [Nimi] TEXT(100),
  [Katuosoite] TEXT(100),
  [Postinro] TEXT(20),
  [Postitmp] TEXT(50),
  [YTunnus] TEXT(20),
  [LYTunnus] TEXT(20),
  [Sahkoposti] TEXT(100),
  [Sahkoposti2] TEXT(100),
  [ALV_Laskenta] TEXT(50),
  [Toimitusosoitteet] TEXT(10),
  [RFviite] TEXT(10),
  [ViiteAlkuosa] TEXT(20),
  [ViiteLoppuosa] TEXT(20),
  [ViiteLaskuNroPituus] INTEGER,
  [P_tili_1] TEXT(50),
  [MaksujenKPTili] TEXT(16),  -- bookkeeping account of cash payments; empty: not set
  [Maksuehto] TEXT(28),
  [Versio] TEXT(20)
);
