-- Cost centres, a posting dimension of journal rows.
CREATE TABLE [Kustannuspaikat] (
  [K-paikka] TEXT(12) NOT NULL PRIMARY KEY,
  [Nimi] TEXT(70)
);
