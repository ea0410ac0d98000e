-- The English bookkeeping template: a small chart with the three main
-- groups, the previous periods' and the period's result accounts, every
-- balance 0, and a template record without a period.
-- include ../../schema/BOOKK.sql
INSERT INTO [Company] ([CompanyName]) VALUES ('Template 001');
INSERT INTO [accounts] ([account], [accountname], [balance_or_pl], [openingbalance], [debit], [credit], [balance], [previousperiod], [usagecode], [maingroup]) VALUES ('1910', 'Bank', '1', 0, 0, 0, 0, 0, '0', '1');
INSERT INTO [accounts] ([account], [accountname], [balance_or_pl], [openingbalance], [debit], [credit], [balance], [previousperiod], [usagecode], [maingroup]) VALUES ('1700', 'Receivables', '1', 0, 0, 0, 0, 0, '0', '1');
INSERT INTO [accounts] ([account], [accountname], [balance_or_pl], [openingbalance], [debit], [credit], [balance], [previousperiod], [usagecode], [maingroup]) VALUES ('2250', 'Retained earnings', '1', 0, 0, 0, 0, 0, 'E', '2');
INSERT INTO [accounts] ([account], [accountname], [balance_or_pl], [openingbalance], [debit], [credit], [balance], [previousperiod], [usagecode], [maingroup]) VALUES ('2370', 'Profit for the period', '1', 0, 0, 0, 0, 0, 'T', '2');
INSERT INTO [accounts] ([account], [accountname], [balance_or_pl], [openingbalance], [debit], [credit], [balance], [previousperiod], [usagecode], [maingroup]) VALUES ('3000', 'Sales', '2', 0, 0, 0, 0, 0, '0', '3');
INSERT INTO [accounts] ([account], [accountname], [balance_or_pl], [openingbalance], [debit], [credit], [balance], [previousperiod], [usagecode], [maingroup]) VALUES ('4000', 'Purchases', '2', 0, 0, 0, 0, 0, '0', '3');
