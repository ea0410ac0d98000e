-- The journal: one row per posting line, the amount debit minus credit.
-- Vouchers are numbered from 1 in each database; -1 marks the period
-- figures' placeholder rows.
CREATE TABLE [Päiväkirja] (
  [Vienti nro] COUNTER PRIMARY KEY,
  [Rivi] LONG,
  [Tosite] LONG,
  [Päiväys] DATETIME,
  [Tositelaji] TEXT(8),
  [Tili] TEXT(10),
  [Selite] TEXT(70),
  [Kustannuspaikka] TEXT(12),
  [Kustannuslaji] TEXT(12),
  [Projekti] TEXT(12),
  [Tyvikoodi] TEXT(10),
  [Vienti mk] CURRENCY,
  [Veroprosentti] DOUBLE
);
CREATE INDEX [Päiväkirja_tosite] ON [Päiväkirja] ([Tosite], [Rivi]);
CREATE INDEX [Päiväkirja_tili] ON [Päiväkirja] ([Tili]);
CREATE INDEX [Päiväkirja_päiväys] ON [Päiväkirja] ([Päiväys]);
