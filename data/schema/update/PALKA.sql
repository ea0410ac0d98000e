-- The reference structure of the PALKA kind: its starter's tables, which the
-- structure update and the repair bring company databases to, and the code
-- lists a payroll company gets when it lacks them.
-- include ../PALKA.sql
-- The income register's reasons for the end of an employment, one a line
-- after an empty first line.
INSERT INTO [Koodit] ([KoodiNimi], [KoodiTeksti]) VALUES ('PAATTYMISSYY', Chr(13) & Chr(10) & '1 Oma irtisanoutuminen' & Chr(13) & Chr(10) & '2 Muu syy' & Chr(13) & Chr(10) & '3 Henkilöstä riippuva syy' & Chr(13) & Chr(10) & '4 Tuotannolliset ja taloudelliset syyt' & Chr(13) & Chr(10) & '5 Työsuhteen päättyminen yhteisestä sopimuksesta' & Chr(13) & Chr(10) & '6 Eläkkeelle siirtyminen' & Chr(13) & Chr(10) & '7 Määräaikaisen palvelussuhteen päättyminen');
-- include codes/PALKA_payroll.sql
