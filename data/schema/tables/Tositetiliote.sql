-- Rows of the bank statement window kept in the company: Tosite 0 is the
-- statement kept for later completion (every keep replaces them all); a
-- greater Tosite is a learning row of a posted statement (the last voucher
-- number of its posting), one per account and description. A newly read
-- statement takes its accounts from the latest row of the same description.
CREATE TABLE [Tositetiliote] (
  [Rivi] INTEGER,
  [Päiväys] DATETIME,
  [Tosite] INTEGER,
  [Tositelaji] TEXT(10),
  [Tili] TEXT(10),
  [Tilinimi] TEXT(70),
  [Selite] TEXT(70),
  [Kustannuspaikka] TEXT(10),
  [Kustannuslaji] TEXT(10),
  [Projekti] TEXT(10),
  [Tyvikoodi] TEXT(8),
  [Vienti mk] CURRENCY
);
