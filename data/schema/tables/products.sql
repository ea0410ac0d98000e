-- Products of the English invoicing edition.
CREATE TABLE [products] (
  [product_id] TEXT(16) NOT NULL PRIMARY KEY,
  [product_group] TEXT(20),
  [name] TEXT(100),
  [sales_account] TEXT(10),
  [unit] TEXT(10),
  [price_excl_vat] CURRENCY,
  [vat_percent] DOUBLE,
  [price_incl_vat] CURRENCY,
  [purchase_account] TEXT(10),
  [discount_percent] DOUBLE,
  [purchase_price] CURRENCY,
  [inventory_date] DATETIME,
  [inventory_amount] DOUBLE
);
