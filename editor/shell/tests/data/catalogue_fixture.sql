-- A small catalogue: types out of order, one Null-free row each; an image
-- category whose extensions come in any order, one of them not valid, and
-- two extension rows naming categories the catalogue does not hold (one only
-- by letter case).
CREATE TABLE ItemTypes (ItemType TEXT, WordingOpt INTEGER, BackGroundOpt INTEGER, BackSoundOpt INTEGER,
  BackVideoOpt INTEGER, FileNameOpt INTEGER, WriteasNumOpt INTEGER, ScaleOpt INTEGER, FileNameReq INTEGER,
  ParValReq INTEGER, WriteDataDef INTEGER, WriteasNumDef INTEGER, ParValDef TEXT, WordEqFile INTEGER, Extra TEXT);
INSERT INTO ItemTypes VALUES ('Scale Response', -1, -1, 0, 0, 0, -1, -1, 0, -1, -1, -1, '(p7)', 0, 'x');
INSERT INTO ItemTypes VALUES ('Essay', -1, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 'none', 0, 'y');
INSERT INTO ItemTypes VALUES ('Image File', 0, 0, -1, 0, -1, 0, 0, -1, 0, 0, 0, 'none', -1, 'z');
CREATE TABLE FileCategories (FileCategory TEXT);
INSERT INTO FileCategories VALUES ('image');
INSERT INTO FileCategories VALUES ('movie');
CREATE TABLE FileExtensions (FileCategory TEXT, FileExtension TEXT, Valid INTEGER);
INSERT INTO FileExtensions VALUES ('image', 'jpg', -1);
INSERT INTO FileExtensions VALUES ('image', 'bmp', -1);
INSERT INTO FileExtensions VALUES ('image', 'tif', 0);
INSERT INTO FileExtensions VALUES ('image', 'gif', 1);
INSERT INTO FileExtensions VALUES ('movie', 'mpg', -1);
INSERT INTO FileExtensions VALUES ('movie', 'avi', -1);
INSERT INTO FileExtensions VALUES ('Image', 'png', -1);
INSERT INTO FileExtensions VALUES ('Sound', 'wav', -1);
