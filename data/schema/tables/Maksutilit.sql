-- The company's own paying bank accounts, with the bookkeeping accounts
-- their payments and cash discounts are posted to.
CREATE TABLE [MAKSUTILIT] (
  [ID] COUNTER PRIMARY KEY,
  [Pankkitili] TEXT(40),
  [BIC] TEXT(11),
  [Liiketunnus] TEXT(20),
  [Kirjanpitotili] TEXT(20),
  [Kateisal_tili] TEXT(20),
  [Tiedostonimi] TEXT(200)
);
