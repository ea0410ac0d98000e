-- The main groups of the chart of accounts; "0" is the chart's heading. The
-- chart save writes the columns by position.
CREATE TABLE [Pääryhmät] (
  [Pääryhmä] TEXT(10) NOT NULL PRIMARY KEY,
  [Pääryhmän nimi] TEXT(70),
  [Piilotettu] TEXT(1)
);
