-- The demo company that the run command starts the program on.
-- include ../schema/LASKU.sql
INSERT INTO [Yhtio] ([Nimi], [Katuosoite], [Postinro], [Postitmp], [YTunnus], [Sahkoposti], [ALV_Laskenta], [RFviite], [P_tili_1], [Versio])
VALUES ('Demo Oy', 'Esimerkkikatu 1', '00100', 'HELSINKI', '0737546-2', 'laskutus@demo.invalid', '1', '0', 'FI2112345600000785', '0.1.0');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('ASIAKASRYHMA', 'Yritykset' & Chr(13) & Chr(10) & 'Yksityiset');
