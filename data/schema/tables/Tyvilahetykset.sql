-- The tax returns accepted by the e-filing transfer, one row a return with
-- the text that was sent; the sent-items window lists them by form number.
CREATE TABLE [Tyvilahetykset] (
  [Id] COUNTER NOT NULL PRIMARY KEY,
  [Kohdekausi] TEXT(50),
  [Ilmoitusjakso] TEXT(50),
  [Lomakenumero] TEXT(20),
  [Lomake] TEXT(50),
  [Lahetysaika] DATETIME,
  [Lahettaja] TEXT(50),
  [Lahetysosoite] TEXT(255),
  [Tiedosto] MEMO
);
CREATE INDEX [Tyvilahetykset_lomakenumero] ON [Tyvilahetykset] ([Lomakenumero]);
