-- The English invoicing edition's company row.
CREATE TABLE [company] (
  [ID] COUNTER PRIMARY KEY,
  [Name] TEXT(100),
  [currency_code] TEXT(3),
  [vat_calculation] TEXT(50),
  [delivery_addresses] TEXT(10),
  [Sahkoposti] TEXT(100),
  [Sahkoposti2] TEXT(100),
  [reference_1] TEXT(20),
  [reference_2] TEXT(20),
  [reference_length] INTEGER,
  [bank_ref_calc] TEXT(10),
  [default_language] TEXT(3),
  [Version] TEXT(20)
);
