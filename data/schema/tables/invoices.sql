-- Invoice headers of the English invoicing edition.
CREATE TABLE [invoices] (
  [invoice_id] LONG NOT NULL PRIMARY KEY,
  [date] DATETIME,
  [customer_id] LONG,
  [delivery_address_id] LONG,
  [payment_terms] TEXT(28),
  [due_date] DATETIME,
  [delivery_date] DATETIME,
  [delivery_info] TEXT(28),
  [customer_reference] TEXT(28),
  [our_reference] TEXT(28),
  [interest_rate] DOUBLE,
  [payment_method] TEXT(20),
  [seller] TEXT(20),
  [bank_reference] TEXT(23),
  [total_excl_vat] CURRENCY,
  [vat] CURRENCY,
  [total_incl_vat] CURRENCY,
  [currency_code] TEXT(3),
  [currency_rate] DOUBLE,
  [currency_value] CURRENCY,
  [payments_total] CURRENCY,
  [unpaid] CURRENCY,
  [unpaid_calculated] CURRENCY
);
CREATE INDEX [invoices_customer] ON [invoices] ([customer_id]);
