-- The fields that imported data can go to.
CREATE TABLE [import_to_fields] (
  [id] LONG NOT NULL PRIMARY KEY,
  [field_name] TEXT(100)
);
