-- The code lists a new company of water or district heating billing starts
-- with: the payment terms, billing methods, payment methods and units its
-- forms offer, and its customer and product groups. The entries of a list
-- are lines.
-- The metered run bills the fee types by the groups PERUSMAKSU, ARVIO,
-- TASAUS and MUU.
-- A meter in the billing group EI LASKUTETA is left out of the run.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUEHTO', '7 pv netto' & Chr(13) & Chr(10) & '14 pv netto' & Chr(13) & Chr(10) & '30 pv netto');
-- POSTITUSPALVELU and APIX are the methods 'Laskujen postitus' and 'Laskujen
-- lähetys Apixiin' send the invoices of.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKUTUSTAPA', 'PAPERILASKU' & Chr(13) & Chr(10) & 'SÄHKÖPOSTI' & Chr(13) & Chr(10) & 'VERKKOLASKU' & Chr(13) & Chr(10) & 'SUORAMAKSU' & Chr(13) & Chr(10) & 'POSTITUSPALVELU' & Chr(13) & Chr(10) & 'APIX');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUTAPA', 'Tilisiirto' & Chr(13) & Chr(10) & 'Käteinen');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('YKSIKKO', 'kpl' & Chr(13) & Chr(10) & 'kk' & Chr(13) & Chr(10) & 'v' & Chr(13) & Chr(10) & 'm3' & Chr(13) & Chr(10) & 'MWh' & Chr(13) & Chr(10) & 'h');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('ASIAKASRYHMA', 'Omakotitalot' & Chr(13) & Chr(10) & 'Rivitalot' & Chr(13) & Chr(10) & 'Yritykset');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('TUOTERYHMA', 'MAKSUT');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSULAJIRYHMA', 'PERUSMAKSU' & Chr(13) & Chr(10) & 'ARVIO' & Chr(13) & Chr(10) & 'TASAUS' & Chr(13) & Chr(10) & 'MUU');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKUTUSRYHMA', 'Normaali' & Chr(13) & Chr(10) & 'EI LASKUTETA');
