-- The employees' pension events for the pension reports.
CREATE TABLE [Elaketapahtumat] (
  [HenkiloId] LONG,
  [Elakejarjestelma] TEXT(16),
  [ElTapahtumakoodi] TEXT(10),
  [AlkPv] DATETIME,
  [PaattPv] DATETIME,
  [Vuosi] INTEGER
);
