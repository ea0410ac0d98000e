-- Projects, a posting dimension of journal rows.
CREATE TABLE [Projektit] (
  [Projekti] TEXT(12) NOT NULL PRIMARY KEY,
  [Nimi] TEXT(70)
);
