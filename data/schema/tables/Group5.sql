-- The groups of level 5 of the English edition's chart of accounts.
CREATE TABLE [Group5] (
  [Group] TEXT(10) NOT NULL PRIMARY KEY,
  [GroupName] TEXT(70),
  [GroupTitleHidden] TEXT(1)
);
