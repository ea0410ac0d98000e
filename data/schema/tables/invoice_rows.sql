-- Invoice rows of the English invoicing edition.
CREATE TABLE [invoice_rows] (
  [invoice_id] LONG NOT NULL,
  [row] LONG NOT NULL,
  [product_id] TEXT(16),
  [product_name] TEXT(100),
  [sales_account] TEXT(10),
  [cost_account] TEXT(16),
  [unit] TEXT(10),
  [unit_price] CURRENCY,
  [amount] DOUBLE,
  [discount_percent] DOUBLE,
  [discount] CURRENCY,
  [total_excl_vat] CURRENCY,
  [vat_percent] DOUBLE,
  [vat] CURRENCY,
  [total_incl_vat] CURRENCY,
  CONSTRAINT [invoice_rows_key] PRIMARY KEY ([invoice_id], [row])
);
