-- The code lists a new company of sales invoicing starts with: the payment terms,
-- billing methods, payment methods and units its forms offer, and its
-- customer and product groups. The entries of a list are lines.
-- The metered run bills the fee types by the groups PERUSMAKSU, ARVIO,
-- TASAUS and MUU.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUEHTO', '7 pv netto' & Chr(13) & Chr(10) & '14 pv netto' & Chr(13) & Chr(10) & '30 pv netto' & Chr(13) & Chr(10) & '0 käteinen');
-- POSTITUSPALVELU and APIX are the methods 'Laskujen postitus' and 'Laskujen
-- lähetys Apixiin' send the invoices of.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKUTUSTAPA', 'PAPERILASKU' & Chr(13) & Chr(10) & 'SÄHKÖPOSTI' & Chr(13) & Chr(10) & 'VERKKOLASKU' & Chr(13) & Chr(10) & 'SUORAMAKSU' & Chr(13) & Chr(10) & 'POSTITUSPALVELU' & Chr(13) & Chr(10) & 'APIX');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUTAPA', 'Tilisiirto' & Chr(13) & Chr(10) & 'Käteinen' & Chr(13) & Chr(10) & 'Kortti');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('TOIMITUSTAPA', 'Nouto' & Chr(13) & Chr(10) & 'Posti' & Chr(13) & Chr(10) & 'Kuljetusliike');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('YKSIKKO', 'kpl' & Chr(13) & Chr(10) & 'h' & Chr(13) & Chr(10) & 'kg' & Chr(13) & Chr(10) & 'kk');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('ASIAKASRYHMA', 'Yritykset' & Chr(13) & Chr(10) & 'Yksityiset' & Chr(13) & Chr(10) & 'Yhdistykset' & Chr(13) & Chr(10) & '12 KK LASKUTUSJAKSO');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('TUOTERYHMA', 'PALVELUT' & Chr(13) & Chr(10) & 'TARVIKKEET');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSULAJIRYHMA', 'PERUSMAKSU' & Chr(13) & Chr(10) & 'ARVIO' & Chr(13) & Chr(10) & 'TASAUS' & Chr(13) & Chr(10) & 'MUU');
