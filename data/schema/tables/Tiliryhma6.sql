-- Groups of level 6, read by the reports and the chart checks; the chart
-- window keeps no groups of its own on this level.
CREATE TABLE [Tiliryhmä6] (
  [Tiliryhmä] TEXT(10) NOT NULL PRIMARY KEY,
  [Tiliryhmän nimi] TEXT(70),
  [Piilotettu] TEXT(1)
);
