-- The English bookkeeping edition's settings row.
CREATE TABLE [Company] (
  [ID] COUNTER PRIMARY KEY,
  [CompanyName] TEXT(100),
  [CompanyID] TEXT(11),
  [ContactName] TEXT(36),
  [Phone] TEXT(36),
  [Fax] TEXT(36),
  [Period] TEXT(10),
  [PeriodTitle] TEXT(50),
  [AccPeriod1] DATETIME,
  [AccPeriod2] DATETIME,
  [JournalYear] TEXT(10),
  [PeriodDate1] DATETIME,
  [PeriodDate2] DATETIME,
  [Version] TEXT(20)
);
