-- An experiment of an older layout: no info table, rows in two conditions,
-- one position that is no number, field names in other letter cases.
CREATE TABLE table1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, position TEXT, CONDITION TEXT, File TEXT, BackImage TEXT, BackSound TEXT, Parameters TEXT, WGR TEXT, BGR TEXT);
INSERT INTO table1 (ID, position, CONDITION, File, BackImage, BackSound, Parameters, WGR, BGR) VALUES (7, '1', '1', 'intro.que', 'none', 'none', 'none', 'none', 'none');
INSERT INTO table1 (ID, position, CONDITION, File, BackImage, BackSound, Parameters, WGR, BGR) VALUES (9, '2', '1', 'face.jpg', 'bg.bmp', 'hum.wav', '(d5)', '1', 'none');
INSERT INTO table1 (ID, position, CONDITION, File, BackImage, BackSound, Parameters, WGR, BGR) VALUES (12, 'abc', '2', 'outro.que', 'none', 'none', 'none', 'none', '2');
