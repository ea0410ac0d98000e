-- The rows of the voucher templates, read back in the order stored.
CREATE TABLE [Tositemallit] (
  [MALLIRIVI] COUNTER PRIMARY KEY,
  [TOSITEMALLINRO] LONG NOT NULL,
  [TILI] TEXT(16),
  [SELITE] TEXT(70),
  [KUSTANNUSPAIKKA] TEXT(8),
  [PROJEKTI] TEXT(8),
  [TYVIKOODI] TEXT(8),
  [DEBET] CURRENCY,
  [KREDIT] CURRENCY
);
CREATE INDEX [Tositemallit_malli] ON [Tositemallit] ([TOSITEMALLINRO], [MALLIRIVI]);
