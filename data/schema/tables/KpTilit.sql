-- One row per cost centre and profit-and-loss account: its budget, last
-- period's amount and this period's amount.
CREATE TABLE [KpTilit] (
  [ID] LONG NOT NULL PRIMARY KEY,
  [Kustannuspaikka] TEXT(12),
  [Tili] TEXT(10),
  [Tilin nimi] TEXT(70),
  [Talousarvio] CURRENCY,
  [Ed_kausi] CURRENCY,
  [Viennit] CURRENCY
);
CREATE INDEX [KpTilit_kp_tili] ON [KpTilit] ([Kustannuspaikka], [Tili]);
