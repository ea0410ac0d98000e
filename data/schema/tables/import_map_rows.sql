-- The column pairs of an import definition.
CREATE TABLE [import_map_rows] (
  [id] COUNTER,
  [import_map_id] LONG,
  [column_from_nr] LONG,
  [column_from_name] TEXT(24),
  [column_to_name] TEXT(24),
  [conversion_type] TEXT(16)
);
CREATE INDEX [import_map_rows_map] ON [import_map_rows] ([import_map_id]);
