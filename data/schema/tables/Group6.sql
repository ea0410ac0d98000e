-- Groups of level 6 of the English edition, read by the reports and the
-- chart checks.
CREATE TABLE [Group6] (
  [Group] TEXT(10) NOT NULL PRIMARY KEY,
  [GroupName] TEXT(70),
  [GroupTitleHidden] TEXT(1)
);
