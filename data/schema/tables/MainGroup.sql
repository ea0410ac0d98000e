-- The main groups of the English edition's chart; "0" is the heading.
CREATE TABLE [MainGroup] (
  [MainGroup] TEXT(10) NOT NULL PRIMARY KEY,
  [MainGroupName] TEXT(70),
  [GroupTitleHidden] TEXT(1)
);
