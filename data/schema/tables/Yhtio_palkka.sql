-- The payroll company's yearly rates and totals in its company row. Null
-- reads as 0; Vuosi is the first year the pay slip window shows (Null: 2000).
ALTER TABLE [Yhtio] ADD COLUMN [Vuosi] INTEGER;
ALTER TABLE [Yhtio] ADD COLUMN [TELRaja] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [SotuMaksuPros] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [TelPros] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [TelPros53] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [TyottVakuutuspros] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [TyonantTELPros] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [TyottVakPros] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [KTA1_Laskenta] TEXT(30);
ALTER TABLE [Yhtio] ADD COLUMN [paivitys] INTEGER;
ALTER TABLE [Yhtio] ADD COLUMN [Brutto] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [Luontaisetu] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [Verollinen] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [VahEnnenEnnPid] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [Ennakonpidatys] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [AYJasenmaksu] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [Paivaraha] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [KmKorvaus] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [MuuVeroton] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [Elakevakuutus] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [LisaElakevakuutus] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [TyonantLisaElvakuutus] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [TyottVakuutus] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [MuuPidatys] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [Maksetaan] CURRENCY;
ALTER TABLE [Yhtio] ADD COLUMN [SotuMaksu] DOUBLE;
-- The daily-allowance contributions under TyEL and YEL, percent, brought in
-- with the other yearly rates.
ALTER TABLE [Yhtio] ADD COLUMN [PVRahaMaksu] DOUBLE;
ALTER TABLE [Yhtio] ADD COLUMN [PVRahaMaksuYEL] DOUBLE;
