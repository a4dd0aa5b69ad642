-- A database that holds no document table.
CREATE TABLE Contacts (ID INTEGER PRIMARY KEY, Name TEXT);
INSERT INTO Contacts (Name) VALUES ('someone');
