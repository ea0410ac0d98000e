-- The groups of level 4 of the chart of accounts, with the flag that hides a
-- group's title line.
CREATE TABLE [Tiliryhmä4] (
  [Tiliryhmä] TEXT(10) NOT NULL PRIMARY KEY,
  [Tiliryhmän nimi] TEXT(70),
  [Piilotettu] TEXT(1)
);
