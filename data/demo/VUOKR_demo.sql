-- The demo company of rent billing: tenants (one with housing allowance),
-- the February rent invoices with their rows, paid, part-paid and unpaid.
-- Every name, address, business ID, account and e-mail address is invented.
-- include ../schema/VUOKR.sql
INSERT INTO [Yhtio] ([Nimi], [Katuosoite], [Postinro], [Postitmp], [YTunnus], [Sahkoposti], [PUHELIN], [YHTEYSHENKILO], [ALV_Laskenta], [Toimitusosoitteet], [RFviite], [ViiteLaskuNroPituus], [P_tili_1], [BIC1], [MaksujenKPTili], [Maksuehto], [Viivastyskorko], [LASKUTUSAIHE], [Versio]) VALUES ('Vuokratalot Oy', 'Asuntokatu 1', '15100', 'LAHTI', '1928374-1', 'laskutus@vuokratalot.invalid', '09 000 0000', 'Laskutus', '1', '0', '0', 0, 'FI2112345600000785', 'NDEAFIHH', '1900', '14 pv netto', 8, 'Vuokra', '0.1.0');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUEHTO', '7 pv netto' & Chr(13) & Chr(10) & '14 pv netto' & Chr(13) & Chr(10) & '30 pv netto');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKUTUSTAPA', 'PAPERILASKU' & Chr(13) & Chr(10) & 'SÄHKÖPOSTI' & Chr(13) & Chr(10) & 'VERKKOLASKU' & Chr(13) & Chr(10) & 'SUORAMAKSU');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('YKSIKKO', 'kpl' & Chr(13) & Chr(10) & 'kk' & Chr(13) & Chr(10) & 'v' & Chr(13) & Chr(10) & 'm3' & Chr(13) & Chr(10) & 'MWh' & Chr(13) & Chr(10) & 'h');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUTAPA', 'Tilisiirto' & Chr(13) & Chr(10) & 'Käteinen');
INSERT INTO [Vuokralaiset] ([Asiakasnumero], [Nimi], [Asumistuki]) VALUES ('A1', 'Liisa Lahtinen', 0.00);
INSERT INTO [Vuokralaiset] ([Asiakasnumero], [Nimi], [Asumistuki]) VALUES ('A2', 'Matti Meikäläinen', 150.00);
INSERT INTO [Vuokralaiset] ([Asiakasnumero], [Nimi], [Asumistuki]) VALUES ('B3', 'Kirjakahvila Sivu Oy', 0.00);
INSERT INTO [Laskurivit] ([Laskunumero], [Rivi], [Nimike], [Yhteensä mk], [Alv-%]) VALUES (1001, 1, 'Vuokra, helmikuu 2026', 720.00, 0);
INSERT INTO [Laskurivit] ([Laskunumero], [Rivi], [Nimike], [Yhteensä mk], [Alv-%]) VALUES (1001, 2, 'Vesimaksu', 25.00, 0);
INSERT INTO [Maksut] ([Lasku_nro], [Maksupv], [Maksut_mk], [Pankki], [Ark_tunnus], [Selite]) VALUES (1001, #02/01/2026#, 745.00, '1910', 1, 'Tilisiirto');
INSERT INTO [Laskut] ([Laskunro], [As_nro], [Paivays], [Erapv], [Toimituspv], [Maksuehto], [Viitteemme2], [Viiv_korko], [Pankkiviite], [AL-veroton], [Alv mk], [Yht_mk], [Maksut_mk], [Maksamatta], [Laskun tila]) VALUES (1001, 'A1', #01/25/2026#, #02/02/2026#, #01/25/2026#, '14 pv netto', 'Helmikuu 2026', 8, '10016', 745.00, 0.00, 745.00, 745.00, 0.00, '0');
INSERT INTO [Laskurivit] ([Laskunumero], [Rivi], [Nimike], [Yhteensä mk], [Alv-%]) VALUES (1002, 1, 'Vuokra, helmikuu 2026', 640.00, 0);
INSERT INTO [Laskurivit] ([Laskunumero], [Rivi], [Nimike], [Yhteensä mk], [Alv-%]) VALUES (1002, 2, 'Autopaikka', 30.00, 25.5);
INSERT INTO [Maksut] ([Lasku_nro], [Maksupv], [Maksut_mk], [Pankki], [Ark_tunnus], [Selite]) VALUES (1002, #02/02/2026#, 300.00, '1910', 2, 'Tilisiirto');
INSERT INTO [Laskut] ([Laskunro], [As_nro], [Paivays], [Erapv], [Toimituspv], [Maksuehto], [Viitteemme2], [Viiv_korko], [Pankkiviite], [AL-veroton], [Alv mk], [Yht_mk], [Maksut_mk], [Maksamatta], [Laskun tila]) VALUES (1002, 'A2', #01/25/2026#, #02/02/2026#, #01/25/2026#, '14 pv netto', 'Helmikuu 2026', 8, '10029', 663.90, 6.10, 670.00, 300.00, 370.00, '0');
INSERT INTO [Laskurivit] ([Laskunumero], [Rivi], [Nimike], [Yhteensä mk], [Alv-%]) VALUES (1003, 1, 'Liiketilan vuokra, helmikuu 2026', 1255.00, 25.5);
INSERT INTO [Laskut] ([Laskunro], [As_nro], [Paivays], [Erapv], [Toimituspv], [Maksuehto], [Viitteemme2], [Viiv_korko], [Pankkiviite], [AL-veroton], [Alv mk], [Yht_mk], [Maksut_mk], [Maksamatta], [Laskun tila]) VALUES (1003, 'B3', #01/25/2026#, #02/02/2026#, #01/25/2026#, '14 pv netto', 'Helmikuu 2026', 8, '10032', 1000.00, 255.00, 1255.00, 0, 1255.00, '0');
