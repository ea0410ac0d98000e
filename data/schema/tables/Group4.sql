-- The groups of level 4 of the English edition's chart of accounts.
CREATE TABLE [Group4] (
  [Group] TEXT(10) NOT NULL PRIMARY KEY,
  [GroupName] TEXT(70),
  [GroupTitleHidden] TEXT(1)
);
