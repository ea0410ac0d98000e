-- The groups of level 2 of the English edition's chart of accounts.
CREATE TABLE [Group2] (
  [Group] TEXT(10) NOT NULL PRIMARY KEY,
  [GroupName] TEXT(70),
  [GroupTitleHidden] TEXT(1)
);
