-- The payroll company's data of the income register's earnings payment
-- reports: the pension insurance numbers (provider code, "-", policy), the
-- Keva sub-organisation and the payer types ("Y": a temporary or a
-- household employer).
ALTER TABLE [Yhtio] ADD COLUMN [TELVakuutus] TEXT(30);
ALTER TABLE [Yhtio] ADD COLUMN [LELTunnus] TEXT(30);
ALTER TABLE [Yhtio] ADD COLUMN [KVTELTunnus] TEXT(20);
ALTER TABLE [Yhtio] ADD COLUMN [TilapTA] TEXT(1);
ALTER TABLE [Yhtio] ADD COLUMN [KotitalousTA] TEXT(1);
