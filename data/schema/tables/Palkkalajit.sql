-- The pay types. PalkkalajiNro is the number typed in a pay row, compared as
-- text; Verollisuus decides which pay sum a row reaches.
CREATE TABLE [Palkkalajit] (
  [PalkkalajiId] COUNTER NOT NULL PRIMARY KEY,
  [PalkkalajiNro] TEXT(4),
  [Palkkalaji] TEXT(50),
  [Verollisuus] TEXT(30),
  [Laskentatapa] TEXT(30),
  [Laskentaperuste] DOUBLE,
  [KTA1] TEXT(30),
  [Tulolaji] TEXT(100)
);
CREATE INDEX [Palkkalajit_nro] ON [Palkkalajit] ([PalkkalajiNro]);
