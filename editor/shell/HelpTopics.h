#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace editor {

// The help page of each grid column of both document kinds, and the opening
// of a page from the product's "help/html" folder in the desktop's browser.
class HelpTopics
{
public:
    static constexpr int KindCount = 4;    // document kinds 0 to 3
    static constexpr int ColumnCount = 55; // grid columns 0 to 54

    void FillHelpTopics();
    // The page of a kind (2 questionnaire, 3 experiment) and grid column;
    // empty for cells without a page or outside the table.
    QString HelpTopicTable(int kind, int column) const;

    // The page that the focused grid column or detail field chose.
    QString CurrentHelpPage;

    // The help folder: the editor folder with every "experiment editor"
    // folder name removed (any letter case), then "help/html/".
    static QString helpFolder(const QString &editorFolder);
    // Opens the page with the desktop's program for HTML pages; reports nothing.
    static void ShowHelp(const QString &editorFolder, const QString &page);

private:
    std::array<std::array<QString, ColumnCount>, KindCount> m_table{};
};

} // namespace editor
