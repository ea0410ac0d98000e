-- The chart of accounts of a bookkeeping database: one row per account, with
-- the keys of its main group and its groups on levels 1 to 5, its running
-- totals and, for profit-and-loss accounts, last period's figure of every
-- calendar month; AlkuSaldo and LoppuSaldo hold the balances at the start and
-- the end of the range a period report last computed, Ed_kausi_kkyht the sum of last
-- period's month columns over that range's months. Tiliryhmä6 holds the heading's main-group key "0".
CREATE TABLE [Tilit] (
  [Tilinumero] TEXT(10) NOT NULL PRIMARY KEY,
  [Tilin nimi] TEXT(70),
  [Tase/tulos] TEXT(1),
  [Avaussaldo] CURRENCY,
  [Debet] CURRENCY,
  [Kredit] CURRENCY,
  [Saldo] CURRENCY,
  [AlkuSaldo] CURRENCY,
  [LoppuSaldo] CURRENCY,
  [Ed_kausi] CURRENCY,
  [Ed_kausi_kkyht] CURRENCY,
  [Käyttökoodi] TEXT(1),
  [Tilikoodi] TEXT(10),
  [AlvPros] DOUBLE,
  [Suljettu] TEXT(1),
  [Pääryhmä] TEXT(10),
  [Tiliryhmä1] TEXT(10),
  [Tiliryhmä2] TEXT(10),
  [Tiliryhmä3] TEXT(10),
  [Tiliryhmä4] TEXT(10),
  [Tiliryhmä5] TEXT(10),
  [Tiliryhmä6] TEXT(10),
  [ED_TAMMI] CURRENCY,
  [ED_HELMI] CURRENCY,
  [ED_MAALIS] CURRENCY,
  [ED_HUHTI] CURRENCY,
  [ED_TOUKO] CURRENCY,
  [ED_KESA] CURRENCY,
  [ED_HEINA] CURRENCY,
  [ED_ELO] CURRENCY,
  [ED_SYYS] CURRENCY,
  [ED_LOKA] CURRENCY,
  [ED_MARRAS] CURRENCY,
  [ED_JOULU] CURRENCY
);
