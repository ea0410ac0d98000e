-- The code lists a new company of contract invoicing starts with: the payment terms,
-- billing methods, payment methods and units its forms offer, and its
-- customer and product groups. The entries of a list are lines.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUEHTO', '7 pv netto' & Chr(13) & Chr(10) & '14 pv netto' & Chr(13) & Chr(10) & '30 pv netto');
-- POSTITUSPALVELU and APIX are the methods 'Laskujen postitus' and 'Laskujen
-- lähetys Apixiin' send the invoices of.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKUTUSTAPA', 'PAPERILASKU' & Chr(13) & Chr(10) & 'SÄHKÖPOSTI' & Chr(13) & Chr(10) & 'VERKKOLASKU' & Chr(13) & Chr(10) & 'SUORAMAKSU' & Chr(13) & Chr(10) & 'POSTITUSPALVELU' & Chr(13) & Chr(10) & 'APIX');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUTAPA', 'Tilisiirto' & Chr(13) & Chr(10) & 'Käteinen');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('YKSIKKO', 'kpl' & Chr(13) & Chr(10) & 'kk' & Chr(13) & Chr(10) & 'v' & Chr(13) & Chr(10) & 'm3' & Chr(13) & Chr(10) & 'MWh' & Chr(13) & Chr(10) & 'h');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('ASIAKASRYHMA', 'Yritykset' & Chr(13) & Chr(10) & 'Taloyhtiöt' & Chr(13) & Chr(10) & '3 KK LASKUTUSJAKSO' & Chr(13) & Chr(10) & '12 KK LASKUTUSJAKSO' & Chr(13) & Chr(10) & '24 KK LASKUTUSJAKSO' & Chr(13) & Chr(10) & 'SOPIMUS PÄÄTTYNYT');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('TUOTERYHMA', 'SOPIMUKSET' & Chr(13) & Chr(10) & 'PALVELUT');
