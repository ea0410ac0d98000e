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
  -- The bookkeeping account of the sales receivables: the counter account of
  -- the sales and their payments posted into bookkeeping. Empty: not set.
  [Myyntisaatavatili] TEXT(16),
  [Maksuehto] TEXT(28),
  -- The penalty interest of the company's invoices, a percentage; new
  -- invoices and batches start with it. Null: none set.
  [Viivastyskorko] DOUBLE,
  [Versio] TEXT(20),
  -- The seller of e-invoices: names, contacts, the bank account with its BIC,
  -- the e-invoice address with its intermediator, and where batches are written.
  [NIMI_2] TEXT(60),
  [OSOITE] TEXT(60),
  [PUHELIN] TEXT(60),
  [WEBOSOITE] TEXT(100),
  [ALVTEKSTI] TEXT(60),
  [YHTEYSHENKILO] TEXT(60),
  [IBAN1] TEXT(40),
  [BIC1] TEXT(20),
  [IBAN6] TEXT(40),
  [BIC6] TEXT(20),
  [Verkkolaskukansio] TEXT(255),
  [LASKUTUSAIHE] TEXT(60),
  [TILIOINTIEHDOTUS] TEXT(10),
  -- The invoice's free text: the e-invoice carries up to 512 characters of
  -- it, more than a text column holds.
  [LASKUN_TEKSTI1] MEMO
);
