-- The payroll company's own address and bank data for the salary payment
-- file: Maksatustunnus is the payer identifier the bank gave (the business
-- ID when none was given), Pankkitili the IBAN the pays are paid from and
-- BIC its bank.
ALTER TABLE [Yhtio] ADD COLUMN [YhtionLahiosoite] TEXT(100);
ALTER TABLE [Yhtio] ADD COLUMN [YhtionPostitmp] TEXT(60);
ALTER TABLE [Yhtio] ADD COLUMN [Maksatustunnus] TEXT(35);
ALTER TABLE [Yhtio] ADD COLUMN [Pankkitili] TEXT(40);
ALTER TABLE [Yhtio] ADD COLUMN [BIC] TEXT(11);
