-- The English editions' code lists.
CREATE TABLE [codes] (
  [code_name] TEXT(50) NOT NULL PRIMARY KEY,
  [code_text] MEMO
);
