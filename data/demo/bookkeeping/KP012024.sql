-- Demo Oy's accounting year 2024: the demo chart with its opening balances.
-- include ../KIRJA_demo.sql
UPDATE [Määrittelyt] SET [Kausi (Vuosi)] = '2024', [Kausi otsikoissa] = '2024', [Kirjausvuosi] = '2024', [Tilivuoden alkupv] = #01/01/2024#, [Tilivuoden päättpv] = #12/31/2024#;
