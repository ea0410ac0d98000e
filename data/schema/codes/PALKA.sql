-- The payroll code lists of new and updated PALKA companies: bank groups,
-- withholding methods, pension systems and the income earner's kinds of
-- payment (their first two characters are the code; "3 " a part-owner), the
-- income register's reasons for the end of an employment, and the words the
-- pay types' taxability, calculation method and average-earnings marking
-- accept. The entries of a list are lines.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('PANKIT', 'NORDEA' & Chr(13) & Chr(10) & 'OSUUSPANKKI' & Chr(13) & Chr(10) & 'DANSKE BANK' & Chr(13) & Chr(10) & 'SÄÄSTÖPANKKI' & Chr(13) & Chr(10) & 'POP PANKKI' & Chr(13) & Chr(10) & 'AKTIA' & Chr(13) & Chr(10) & 'OMASP' & Chr(13) & Chr(10) & 'S-PANKKI' & Chr(13) & Chr(10) & 'HANDELSBANKEN' & Chr(13) & Chr(10) & 'ÅLANDSBANKEN');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('VEROLASKENTATAPA', 'KUMULATIIVINEN' & Chr(13) & Chr(10) & 'KIINTEÄ TULORAJA' & Chr(13) & Chr(10) & 'TYÖKORVAUS EI SOTUA' & Chr(13) & Chr(10) & 'LÄHDEVERO EI SOTUA' & Chr(13) & Chr(10) & 'LÄHDEVERO JA SOTU' & Chr(13) & Chr(10) & 'KAUSITTAINEN');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('ELÄKEJÄRJESTELMÄ', 'TYEL' & Chr(13) & Chr(10) & 'YEL' & Chr(13) & Chr(10) & 'MYEL');
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('SUORITUSLAJI', '3 = Osaomistaja' & Chr(13) & Chr(10) & '4 = Avainhenkilö' & Chr(13) & Chr(10) & '5 = Ulkomailla asuva vuokratyöntekijä' & Chr(13) & Chr(10) & '6 = Rajakunnassa työskentelevä' & Chr(13) & Chr(10) & '7 = Ulkomailla työskentelevä' & Chr(13) & Chr(10) & '8 = Urheilija' & Chr(13) & Chr(10) & '9 = Esiintyvä taiteilija' & Chr(13) & Chr(10) & '10 = Suomessa enintään 183 päivää');
-- The reference periods of the average hourly earnings of the company record.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('KTA1LASKENTA', 'EDELLINEN NELJÄNNES' & Chr(13) & Chr(10) & 'EDELLINEN MAKSUPÄIVÄ' & Chr(13) & Chr(10) & 'MAKSUPÄIVÄ');
-- The income register's reasons for the end of an employment, one a line
-- after an empty first line.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('PAATTYMISSYY', Chr(13) & Chr(10) & '1 Oma irtisanoutuminen' & Chr(13) & Chr(10) & '2 Muu syy' & Chr(13) & Chr(10) & '3 Henkilöstä riippuva syy' & Chr(13) & Chr(10) & '4 Tuotannolliset ja taloudelliset syyt' & Chr(13) & Chr(10) & '5 Työsuhteen päättyminen yhteisestä sopimuksesta' & Chr(13) & Chr(10) & '6 Eläkkeelle siirtyminen' & Chr(13) & Chr(10) & '7 Määräaikaisen palvelussuhteen päättyminen');
-- The taxability of a pay type decides which sum of the pay a row reaches;
-- the calculation compares these words exactly.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('VEROLLISUUS', 'RAHAPALKKA' & Chr(13) & Chr(10) & 'ASUNTOETU' & Chr(13) & Chr(10) & 'VAPAA AUTOETU' & Chr(13) & Chr(10) & 'AUTON KÄYTTÖETU' & Chr(13) & Chr(10) & 'RAVINTOETU' & Chr(13) & Chr(10) & 'PUHELINETU' & Chr(13) & Chr(10) & 'MUU LUONTOISETU' & Chr(13) & Chr(10) & 'VÄH.ENNEN ENN.PID' & Chr(13) & Chr(10) & 'MATKAKORVAUS' & Chr(13) & Chr(10) & 'KILOMETRIKORVAUS' & Chr(13) & Chr(10) & 'KOKOPÄIVÄRAHA' & Chr(13) & Chr(10) & 'OSAPÄIVÄRAHA' & Chr(13) & Chr(10) & 'ULKOMAAN PÄIVÄRAHA' & Chr(13) & Chr(10) & 'ATERIAKORVAUS' & Chr(13) & Chr(10) & 'MUU VEROTON' & Chr(13) & Chr(10) & 'VERONAL KUST KORVAUS' & Chr(13) & Chr(10) & 'MUU PIDÄTYS' & Chr(13) & Chr(10) & 'SAATU PÄIVÄRAHA');
-- The calculation method gives a new row its quantity and unit price.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('LASKENTATAPA', 'TUNTIPALKKA' & Chr(13) & Chr(10) & 'KUUKAUSIPALKKA' & Chr(13) & Chr(10) & 'PROSLISÄ' & Chr(13) & Chr(10) & 'KIINTEÄ' & Chr(13) & Chr(10) & 'LOMAPALKKA' & Chr(13) & Chr(10) & 'LOMARAHA' & Chr(13) & Chr(10) & 'LOMAKORVAUS' & Chr(13) & Chr(10) & 'ULOSOTTO' & Chr(13) & Chr(10) & 'VEROTON LUONTOISETU');
-- The average hourly earnings' marking of a pay type; most have none.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('KTA1', Chr(13) & Chr(10) & 'KTA TUNTIPALKKA' & Chr(13) & Chr(10) & 'KTA OLOSUHDELISÄ' & Chr(13) & Chr(10) & 'KTA' & Chr(13) & Chr(10) & 'KTA/VUOSILOMA');
