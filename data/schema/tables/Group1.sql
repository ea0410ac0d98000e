-- The groups of level 1 of the English edition's chart of accounts.
CREATE TABLE [Group1] (
  [Group] TEXT(10) NOT NULL PRIMARY KEY,
  [GroupName] TEXT(70),
  [GroupTitleHidden] TEXT(1)
);
