-- Stored e-filing records, one row a field line: the annual wage return's
-- earner records (VSPSERIE) and payer summary (VSPSVYHT) of a pay year.
-- TunnusId runs on from the largest one in the table.
CREATE TABLE [TYVI] (
  [TunnusId] LONG NOT NULL PRIMARY KEY,
  [Tietuetunnus] TEXT(8),
  [Tunnus] TEXT(3),
  [Vuosi] INTEGER,
  [Kk] INTEGER,
  [Selite] TEXT(60),
  [Tieto] TEXT(60)
);
CREATE INDEX [TYVI_vuosi] ON [TYVI] ([Vuosi], [Tietuetunnus]);
