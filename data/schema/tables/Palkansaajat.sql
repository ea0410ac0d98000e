-- Employees (income earners). An employee whose TyosuhteenPaatt is empty is
-- employed; VerolaskAlkPv is the start of the year's tax calculation.
CREATE TABLE [Palkansaajat] (
  [HenkiloId] LONG NOT NULL PRIMARY KEY,
  [HenkiloNro] LONG,
  [Nimi] TEXT(60),
  [Sotu] TEXT(11),
  [Lahiosoite] TEXT(60),
  [Posti] TEXT(60),
  [Sahkoposti] TEXT(100),
  [Pankkiryhma] TEXT(20),
  [Pankkitili] TEXT(40),
  [Perusprosentti] DOUBLE,
  [Lisaprosentti] DOUBLE,
  [Tuloraja] CURRENCY,
  [Veromuoto] TEXT(20),
  [VerolaskAlkKk] INTEGER,
  [VerolaskAlkPv] DATETIME,
  [Elmperinta] TEXT(20),
  [Suorituslaji] TEXT(50),  -- holds a whole entry of the SUORITUSLAJI list
  [Lisaelakepros] DOUBLE,
  [Lisaelake_tapros] DOUBLE,
  [Lahdeverovahennys] CURRENCY,
  [AyJsm] CURRENCY,
  [AyJsmPros] DOUBLE,
  [Elakeprosentti] DOUBLE,
  [Tyoaikamuoto] TEXT(10),
  [TyosuhteenAlku] DATETIME,
  [TyosuhteenPaatt] DATETIME,
  [PaattSyy] TEXT(10),
  [Sivutoimi] TEXT(1),
  [Ammattikoodi] TEXT(10),
  [Ammattikoodi2] TEXT(10),
  [AutonKOVuosi] TEXT(4),
  [KevaRekPeruste] TEXT(10),
  [KollektLisaElake] TEXT(10),
  -- The default prices of rows paid by the month or the hour, and the
  -- protected share per day that a wage garnishment leaves the employee.
  [Kuukausipalkka] CURRENCY,
  [Tuntipalkka] CURRENCY,
  [Suojaosuus] CURRENCY
);
CREATE INDEX [Palkansaajat_nimi] ON [Palkansaajat] ([Nimi]);
