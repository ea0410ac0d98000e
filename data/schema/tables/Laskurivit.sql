-- Invoice rows of rent billing.
CREATE TABLE [Laskurivit] (
  [Laskunumero] LONG NOT NULL,
  [Rivi] LONG NOT NULL,
  [Nimike] TEXT(100),
  [Yhteensä mk] CURRENCY,
  [Alv-%] DOUBLE,
  CONSTRAINT [Laskurivit_key] PRIMARY KEY ([Laskunumero], [Rivi])
);
