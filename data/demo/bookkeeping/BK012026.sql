-- Demo Ltd, the English bookkeeping edition's demo company, accounting year
-- 2026: the standard chart, the share capital paid in, two sales and a
-- purchase at 25,5 % with their VAT rows, the office rent, the customer's and
-- the supplier's payments and a bank charge in January and February. Every
-- voucher balances, and the chart's Debit, Credit and Balance are the totals
-- those rows give, the result account carrying the profit-and-loss
-- accounts'. Every name is invented.
-- include ../../schema/standard/BOOKK/TEMPLATE001.sql
UPDATE [Company] SET [CompanyName] = 'Demo Ltd', [CompanyID] = '0737546-2', [Period] = '2026', [PeriodTitle] = '2026', [JournalYear] = '2026', [AccPeriod1] = #01/01/2025#, [AccPeriod2] = #12/31/2025#, [PeriodDate1] = #01/01/2026#, [PeriodDate2] = #12/31/2026#, [Version] = '0.2.0';
-- A saved chart marks its profit-and-loss accounts '5'.
UPDATE [Accounts] SET [Balance_Or_PL] = '5' WHERE [Balance_Or_PL] = '2';
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 1, #01/02/2026#, '1910', 'Share capital paid in', Null, 5000.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 1, #01/02/2026#, '2000', 'Share capital paid in', Null, -5000.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 2, #01/12/2026#, '1700', 'Invoice 1001 Northwind Ltd', Null, 1255.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 2, #01/12/2026#, '3000', 'Invoice 1001 Northwind Ltd', 'S1', -1000.00, 25.5);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (3, 2, #01/12/2026#, '2939', 'Invoice 1001 Northwind Ltd', 'VO1', -255.00, 25.5);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 3, #01/15/2026#, '7000', 'Office rent January', Null, 700.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 3, #01/15/2026#, '1910', 'Office rent January', Null, -700.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 4, #01/20/2026#, '4000', 'Supplies, Harbour Wholesale', 'P1', 500.00, 25.5);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 4, #01/20/2026#, '1763', 'Supplies, Harbour Wholesale', 'VI1', 127.50, 25.5);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (3, 4, #01/20/2026#, '2871', 'Supplies, Harbour Wholesale', Null, -627.50, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 5, #02/05/2026#, '1910', 'Payment of invoice 1001', Null, 1255.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 5, #02/05/2026#, '1700', 'Payment of invoice 1001', Null, -1255.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 6, #02/10/2026#, '2871', 'Payment to Harbour Wholesale', Null, 627.50, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 6, #02/10/2026#, '1910', 'Payment to Harbour Wholesale', Null, -627.50, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 7, #02/16/2026#, '7600', 'Bank charges February', Null, 12.50, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 7, #02/16/2026#, '1910', 'Bank charges February', Null, -12.50, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (1, 8, #02/18/2026#, '1700', 'Invoice 1002 Northwind Ltd', Null, 2510.00, 0);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (2, 8, #02/18/2026#, '3000', 'Invoice 1002 Northwind Ltd', 'S1', -2000.00, 25.5);
INSERT INTO [journal] ([row], [receipt], [transactiondate], [account], [description], [vatcode], [debit_credit], [vatrate]) VALUES (3, 8, #02/18/2026#, '2939', 'Invoice 1002 Northwind Ltd', 'VO1', -510.00, 25.5);
-- The totals of those rows; the result account carries the profit-and-loss
-- accounts' debits and credits.
UPDATE [Accounts] SET [Debit] = 6255.00, [Credit] = -1340.00, [Balance] = 4915.00 WHERE [Account] = '1910';
UPDATE [Accounts] SET [Debit] = 0, [Credit] = -5000.00, [Balance] = -5000.00 WHERE [Account] = '2000';
UPDATE [Accounts] SET [Debit] = 3765.00, [Credit] = -1255.00, [Balance] = 2510.00 WHERE [Account] = '1700';
UPDATE [Accounts] SET [Debit] = 0, [Credit] = -3000.00, [Balance] = -3000.00 WHERE [Account] = '3000';
UPDATE [Accounts] SET [Debit] = 0, [Credit] = -765.00, [Balance] = -765.00 WHERE [Account] = '2939';
UPDATE [Accounts] SET [Debit] = 700.00, [Credit] = 0, [Balance] = 700.00 WHERE [Account] = '7000';
UPDATE [Accounts] SET [Debit] = 500.00, [Credit] = 0, [Balance] = 500.00 WHERE [Account] = '4000';
UPDATE [Accounts] SET [Debit] = 127.50, [Credit] = 0, [Balance] = 127.50 WHERE [Account] = '1763';
UPDATE [Accounts] SET [Debit] = 627.50, [Credit] = -627.50, [Balance] = 0 WHERE [Account] = '2871';
UPDATE [Accounts] SET [Debit] = 12.50, [Credit] = 0, [Balance] = 12.50 WHERE [Account] = '7600';
UPDATE [Accounts] SET [Debit] = 1212.50, [Credit] = -3000.00, [Balance] = -1787.50 WHERE [Account] = '2370';
