-- The cost centres of a payroll company. The shares divide the pay rows
-- coded 91 to 94 among them; a centre without a code takes no part.
CREATE TABLE [Kustannuspaikat] (
  [KpNro] TEXT(10),
  [KpNimi] TEXT(50),
  [JakoOsuus91] DOUBLE,
  [JakoOsuus92] DOUBLE,
  [JakoOsuus93] DOUBLE,
  [JakoOsuus94] DOUBLE
);
