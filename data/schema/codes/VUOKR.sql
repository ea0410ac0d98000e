-- The code lists a new company of rent billing starts with: the payment terms,
-- billing methods, payment methods and units its forms offer. The entries of
-- a list are lines.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUEHTO', '7 pv netto' & Chr(13) & Chr(10) & '14 pv netto' & Chr(13) & Chr(10) & '30 pv netto');
-- POSTITUSPALVELU is the method 'Laskujen postitus' sends by, as in every
-- billing kind's list; the rent sending window chooses the invoices by their
-- numbers and dates, since a tenant has no billing method of its own.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKUTUSTAPA', 'PAPERILASKU' & Chr(13) & Chr(10) & 'SÄHKÖPOSTI' & Chr(13) & Chr(10) & 'VERKKOLASKU' & Chr(13) & Chr(10) & 'SUORAMAKSU' & Chr(13) & Chr(10) & 'POSTITUSPALVELU' & Chr(13) & Chr(10) & 'APIX');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('MAKSUTAPA', 'Tilisiirto' & Chr(13) & Chr(10) & 'Käteinen');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('YKSIKKO', 'kpl' & Chr(13) & Chr(10) & 'kk' & Chr(13) & Chr(10) & 'v' & Chr(13) & Chr(10) & 'm3' & Chr(13) & Chr(10) & 'MWh' & Chr(13) & Chr(10) & 'h');
