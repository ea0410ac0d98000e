-- The start data of pay runs: a new pay takes the current row's values.
CREATE TABLE [Maksutiedot] (
  [Maksupv] DATETIME,
  [Kuukausi] INTEGER,
  [Veropaivia] INTEGER,
  [Tyopaivia] INTEGER,
  [Ajalta] TEXT(100),
  [Ajalta_pv1] DATETIME,
  [Ajalta_pv2] DATETIME,
  [Kausi_pv1] DATETIME,
  [Kausi_pv2] DATETIME
);
