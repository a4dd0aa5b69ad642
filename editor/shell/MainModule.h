#pragma once

#include <QString>

#include <memory>

namespace editor {

class DocumentWindowFactory;
class PrintCommands;
class EditorContext;
class frmMain;

// The editor's start-up: the runner's character set, the field colours, the
// catalogue, the main window (single-instance test, settings, command-line
// document), then the file associations and the help-page table.
class MainModule
{
public:
    struct Options
    {
        QString commandLine;  // one document path, taken whole
        QString editorFolder; // empty: the program's "experiment editor"
        QString linkName;     // empty: the user's single-instance socket
        QString dataHome;     // empty: the user's data folder
        DocumentWindowFactory *windowFactory = nullptr;
        PrintCommands *printing = nullptr;
    };

    explicit MainModule(Options options);
    ~MainModule();

    // Runs the start-up steps. False when the editor is to end now (another
    // instance took the document, or the catalogue could not be read);
    // exitCode then says how.
    bool Main();
    int exitCode() const { return m_exitCode; }

    EditorContext &context() { return *m_context; }
    frmMain *mainWindow() const { return m_main.get(); }

    static QString defaultEditorFolder();
    // The whole command line as one text, arguments joined by blanks.
    static QString commandLineOf(const QStringList &arguments);
    // The runner's "CharacterSet" as a 16-bit number, -1 when absent or unusable.
    static qint16 readCharacterSet();

private:
    Options m_options;
    std::unique_ptr<EditorContext> m_context;
    std::unique_ptr<frmMain> m_main;
    int m_exitCode = 0;
};

} // namespace editor
