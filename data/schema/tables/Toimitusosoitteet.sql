-- Delivery addresses of customers; an invoice names one by its number.
CREATE TABLE [Toimitusosoitteet] (
  [Numero] COUNTER,
  [Asiakasnumero] LONG,
  [Nimi] TEXT(60),
  [Katuosoite] TEXT(60),
  [Postinumero] TEXT(10),
  [Postitoimipaikka] TEXT(60),
  [Puhelin] TEXT(60),
  [Yhteyshenkilo] TEXT(60)
);
CREATE INDEX [Toimitusosoitteet_asiakas] ON [Toimitusosoitteet] ([Asiakasnumero]);
