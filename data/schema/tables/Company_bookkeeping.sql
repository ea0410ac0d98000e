-- The English bookkeeping edition's settings row.
CREATE TABLE [Company] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyName] TEXT(100),
  [PeriodTitle] TEXT(50),
  [Version] TEXT(20)
);
