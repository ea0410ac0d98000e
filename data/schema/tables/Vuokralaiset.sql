-- Tenants of rent billing, the customers of that kind.
CREATE TABLE [Vuokralaiset] (
  [Asiakasnumero] TEXT(20) NOT NULL PRIMARY KEY,
  [Nimi] TEXT(60),
  [Asumistuki] CURRENCY
);
