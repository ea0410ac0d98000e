-- The company's bank accounts whose reference-payment files are booked
-- against sales invoices: the account, the file (a name or a pattern with
-- "*") and the bookkeeping account stored with each payment.
CREATE TABLE [Viitetapahtumat] (
  [ID] COUNTER,
  [Pankkitili] TEXT(40),
  [Tiedostonimi] TEXT(255),
  [Kirjanpitotili] TEXT(12)
);
