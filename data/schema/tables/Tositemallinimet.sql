-- Voucher templates: one row per template, numbered from 1.
CREATE TABLE [Tositemallinimet] (
  [TOSITEMALLINRO] LONG NOT NULL PRIMARY KEY,
  [NIMI] TEXT(70)
);
