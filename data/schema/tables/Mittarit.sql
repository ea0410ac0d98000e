-- Meters of the metered-billing kinds; the totals are the sums of the meter's
-- standing billing rows.
CREATE TABLE [Mittarit] (
  [MittariID] COUNTER,
  [Mittarinumero] TEXT(20),
  [Mittarinimi] TEXT(60),
  [Laskutusryhma] TEXT(30),
  [Asiakasnumero] LONG,
  [Katuosoite] TEXT(60),
  [Postinumero] TEXT(10),
  [Postitoimipaikka] TEXT(60),
  [Al_veroton] CURRENCY,
  [Alv] CURRENCY,
  [Yhteensa] CURRENCY
);
CREATE INDEX [Mittarit_numero] ON [Mittarit] ([Mittarinumero]);
CREATE INDEX [Mittarit_asiakas] ON [Mittarit] ([Asiakasnumero]);
