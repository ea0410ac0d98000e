-- Payments of purchase invoices, one row per payment and one more for each
-- cash discount taken; the rows of one payment batch share TOSITE.
CREATE TABLE [OMAKSUT] (
  [ID] COUNTER PRIMARY KEY,
  [LASKU_NRO] LONG,
  [LASKUNRO] TEXT(30),
  [MAKSUPV] DATETIME,
  [MAKSUT_MK] CURRENCY,
  [PANKKI] TEXT(40),
  [TOSITE] LONG,
  [SELITE] TEXT(60)
);
CREATE INDEX [LASKU_NRO] ON [OMAKSUT] ([LASKU_NRO]);
CREATE INDEX [TOSITE] ON [OMAKSUT] ([TOSITE]);
