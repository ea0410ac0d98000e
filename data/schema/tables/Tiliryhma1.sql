-- The groups of level 1 of the chart of accounts, with the flag that hides a
-- group's title line.
CREATE TABLE [Tiliryhmä1] (
  [Tiliryhmä] TEXT(10) NOT NULL PRIMARY KEY,
  [Tiliryhmän nimi] TEXT(70),
  [Piilotettu] TEXT(1)
);
