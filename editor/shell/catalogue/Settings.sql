-- The editor's installed catalogue: item types with the fields each uses,
-- and the file categories that the media file picker filters by.
-- Booleans are -1 (true) and 0 (false), as in every database of the suite.

CREATE TABLE ItemTypes (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  ItemType TEXT,
  WordingOpt INTEGER DEFAULT 0,
  BackGroundOpt INTEGER DEFAULT 0,
  BackSoundOpt INTEGER DEFAULT 0,
  BackVideoOpt INTEGER DEFAULT 0,
  FileNameOpt INTEGER DEFAULT 0,
  WriteasNumOpt INTEGER DEFAULT 0,
  ScaleOpt INTEGER DEFAULT 0,
  FileNameReq INTEGER DEFAULT 0,
  ParValReq INTEGER DEFAULT 0,
  WriteDataDef INTEGER DEFAULT 0,
  WriteasNumDef INTEGER DEFAULT 0,
  ParValDef TEXT DEFAULT 'none',
  WordEqFile INTEGER DEFAULT 0
);

CREATE TABLE FileCategories (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FileCategory TEXT
);

CREATE TABLE FileExtensions (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  FileCategory TEXT,
  FileExtension TEXT,
  Valid INTEGER DEFAULT -1
);

-- ItemType, Wording, BackGround, BackSound, BackVideo, FileName, WriteasNum, Scale,
-- FileNameReq, ParValReq, WriteDataDef, WriteasNumDef, ParValDef, WordEqFile
-- Rating items answer on a scale of points; p gives the number of points or choices.
INSERT INTO ItemTypes (ItemType, WordingOpt, BackGroundOpt, BackSoundOpt, BackVideoOpt, FileNameOpt, WriteasNumOpt, ScaleOpt, FileNameReq, ParValReq, WriteDataDef, WriteasNumDef, ParValDef, WordEqFile) VALUES
  ('Scale Response',    -1, -1, -1, -1,  0, -1, -1,  0, -1, -1, -1, '(p7)', 0),
  ('Multiple Response', -1, -1, -1, -1,  0, -1, -1,  0, -1, -1, -1, '(p5)', 0),
  ('Ranking',           -1, -1, -1, -1,  0, -1, -1,  0, -1, -1, -1, '(p5)', 0),
  ('Thought Listing',   -1, -1, -1, -1,  0,  0,  0,  0, -1, -1,  0, '(n10)', 0),
  ('Recall List',       -1, -1, -1, -1,  0,  0,  0,  0, -1, -1,  0, '(n10)', 0),
  ('Thought Rating',    -1, -1, -1, -1,  0, -1, -1,  0, -1, -1, -1, 'none', 0),
  ('Fill-In-The-Blank', -1, -1, -1, -1,  0, -1,  0,  0,  0, -1,  0, 'none', 0),
  ('Essay',             -1, -1, -1, -1,  0,  0,  0,  0,  0, -1,  0, 'none', 0),
  ('Instructions',      -1, -1, -1, -1,  0,  0,  0,  0,  0,  0,  0, 'none', 0),
  ('On-Line Rating',    -1, -1, -1, -1,  0, -1, -1,  0, -1, -1, -1, '(r1-9)', 0),
  ('Voice Response',    -1, -1, -1, -1,  0, -1, -1,  0,  0, -1, -1, 'none', 0),
  ('Custom',            -1, -1, -1, -1, -1, -1, -1, -1,  0, -1, -1, '(v1)', 0),
  ('HTML',               0,  0, -1,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('WebTracker',         0,  0, -1,  0, -1,  0,  0, -1,  0, -1,  0, 'none', -1),
  ('Image File',         0,  0, -1,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('Sound File',         0, -1,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('Movie',              0, -1,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('Word Document',      0,  0,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('WordPerfect Doc',    0,  0,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('PowerPoint Show',    0,  0,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('Executable',         0,  0,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('Inquisit Session',   0,  0,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1),
  ('Tachyra',            0,  0,  0,  0, -1,  0,  0, -1,  0,  0,  0, 'none', -1);

-- The categories the document windows ask for ("Image File", "Sound File",
-- "Movie") and one per item type whose file picker is filtered by the type.
INSERT INTO FileCategories (FileCategory) VALUES
  ('Image File'), ('Sound File'), ('Movie'), ('HTML'), ('WebTracker'), ('Questionnaire'),
  ('Word Document'), ('WordPerfect Doc'), ('PowerPoint Show'), ('Executable'),
  ('Inquisit Session'), ('Tachyra');

INSERT INTO FileExtensions (FileCategory, FileExtension, Valid) VALUES
  ('Image File', 'bmp', -1), ('Image File', 'jpg', -1), ('Image File', 'jpeg', -1),
  ('Image File', 'gif', -1), ('Image File', 'png', -1),
  ('Sound File', 'wav', -1), ('Sound File', 'mp3', -1),
  ('Movie', 'avi', -1), ('Movie', 'mov', -1), ('Movie', 'mpg', -1), ('Movie', 'mpeg', -1),
  ('Movie', 'mpv', -1), ('Movie', 'mpa', -1), ('Movie', 'asf', -1), ('Movie', 'wmv', -1),
  ('Movie', 'rm', -1), ('Movie', 'ra', -1), ('Movie', 'qt', -1),
  ('HTML', 'htm', -1), ('HTML', 'html', -1),
  ('WebTracker', 'htm', -1), ('WebTracker', 'html', -1),
  ('Questionnaire', 'que', -1),
  ('Word Document', 'doc', -1),
  ('WordPerfect Doc', 'wpd', -1),
  ('PowerPoint Show', 'pps', -1),
  ('Executable', 'exe', -1),
  ('Inquisit Session', 'exp', -1),
  ('Tachyra', 'csv', -1);
