#pragma once

#include <QString>

// Documents made by LibreOffice itself from a short text, in a folder:
// "letter.odt", "letter.doc" and "broken.odt" (an ".odt" cut short, which
// LibreOffice cannot read). False when LibreOffice did not make them.
bool makeDocumentFixtures(const QString &folder);
