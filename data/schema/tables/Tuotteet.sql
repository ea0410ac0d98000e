-- Products, which are also the fee types of contract, membership and metered billing.
CREATE TABLE [Tuotteet] (
  [Tuotekoodi] TEXT(16) NOT NULL PRIMARY KEY,
  [Nimike] TEXT(100),
  [Yks] TEXT(10),
  [Yks_hinta] CURRENCY,  -- with VAT
  [Yks_hinta_netto] CURRENCY,  -- without VAT
  [Alv_pros] DOUBLE,
  [Tuoteryhm] TEXT(20),
  [Ryhma] TEXT(20),
  [Alennusryhma] TEXT(20),
  [AL_PROS] DOUBLE,  -- the basic discount, then those of discount groups 1 to 4
  [AL_PROS2] DOUBLE,
  [AL_PROS3] DOUBLE,
  [AL_PROS4] DOUBLE,
  [AL_PROS5] DOUBLE,
  [ostohinta] CURRENCY,  -- pricing from the latest purchases
  [kateprosentti] DOUBLE,
  [kate] CURRENCY,
  [entostohinta] CURRENCY,
  [entmyyntihinta] CURRENCY,
  [laskentapv] DATETIME
);
