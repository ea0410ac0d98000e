-- Named code lists that fill the windows' choice lists, one row per list.
CREATE TABLE [Koodit] (
  [KoodiNimi] TEXT(50) NOT NULL PRIMARY KEY,
  [KoodiTeksti] MEMO
);
