-- Named definitions of the data import.
CREATE TABLE [import_maps] (
  [id] LONG NOT NULL PRIMARY KEY,
  [name] TEXT(100)
);
