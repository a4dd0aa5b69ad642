#include "editor/shell/ResourceStrings.h"

#include <QHash>

namespace editor {

namespace {
const QHash<int, QString> &table()
{
    static const QHash<int, QString> strings = {
        {1000, QStringLiteral("&File")},
        {1002, QStringLiteral("&Open...")},
        {1004, QStringLiteral("&Save")},
        {1008, QStringLiteral("Page Set&up...")},
        {1009, QStringLiteral("Print Pre&view")},
        {1010, QStringLiteral("&Print...")},
        {1012, QStringLiteral("E&xit")},
        {1013, QStringLiteral("&Edit")},
        {1014, QStringLiteral("Cu&t")},
        {1015, QStringLiteral("&Copy")},
        {1016, QStringLiteral("&Paste")},
        {1017, QStringLiteral("&Window")},
        {1018, QStringLiteral("&New Window")},
        {1019, QStringLiteral("&Cascade")},
        {1020, QStringLiteral("Tile &Horizontal")},
        {1021, QStringLiteral("Tile &Vertical")},
        {1022, QStringLiteral("&Arrange Icons")},
        {1023, QStringLiteral("&Help")},
        {1024, QStringLiteral("&Contents")},
        {1025, QStringLiteral("&Editing Tips && Tricks")},
        {1026, QStringLiteral("&About ")},
        {1029, QStringLiteral("Save")},
        {1030, QStringLiteral("Print")},
        {1031, QStringLiteral("Cut")},
        {1032, QStringLiteral("Copy")},
        {1033, QStringLiteral("Paste")},
        {1062, QStringLiteral("New &Experiment ")},
        {1063, QStringLiteral("New &Questionnaire")},
        {1065, QStringLiteral("Open Recent")},
    };
    return strings;
}
} // namespace

QString ResourceStrings::LoadResString(int id)
{
    return table().value(id);
}

bool ResourceStrings::contains(int id)
{
    return table().contains(id);
}

} // namespace editor
