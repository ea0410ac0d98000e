-- Delivery addresses of the English invoicing edition.
CREATE TABLE [delivery_addresses] (
  [delivery_address_id] LONG NOT NULL PRIMARY KEY,
  [name] TEXT(60),
  [name_2] TEXT(60),
  [street_address] TEXT(60),
  [post_code] TEXT(10),
  [post_town] TEXT(60),
  [contact_person] TEXT(60),
  [contact_person_info] TEXT(60),
  [phone] TEXT(60),
  [fax] TEXT(60),
  [language_code] TEXT(50),
  [customer_id] LONG
);
CREATE INDEX [delivery_addresses_customer] ON [delivery_addresses] ([customer_id]);
