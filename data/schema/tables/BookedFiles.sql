-- Bank-file runs whose bookings are committed and whose file may still wait
-- under its temporary name: the run's id and the file's full path. A row
-- lives from the bookings' commit until the file is in place.
CREATE TABLE [BookedFiles] (
  [RunId] TEXT(32) NOT NULL PRIMARY KEY,
  [Target] MEMO NOT NULL
);
