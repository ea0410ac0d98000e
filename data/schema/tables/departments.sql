-- Departments of the English bookkeeping edition.
CREATE TABLE [departments] (
  [dep_no] TEXT(8) NOT NULL PRIMARY KEY,
  [name] TEXT(70)
);
