-- Work table of the cost-centre report, rewritten by every distribution;
-- PalkkaId -1 marks a free row. Mk is kept unrounded.
CREATE TABLE [KpErittely] (
  [PalkkaId] LONG,
  [PalkkalajiId] LONG,
  [Selitys] TEXT(50),
  [Tili] TEXT(16),
  [Kustpaikka] TEXT(10),
  [Mk] DOUBLE
);
