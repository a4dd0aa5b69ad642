#pragma once

#include <QString>
#include <QStringList>

namespace docfiles {

// One named group of file extensions from the editor's catalogue; the media
// file picker builds its filter from these.
struct FileCategoryRecord
{
    QString Name;
    QStringList Extensions; // valid extensions without "*.", ascending

    int Count() const { return int(Extensions.size()); }
};

} // namespace docfiles
