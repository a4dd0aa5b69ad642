#pragma once

#include "platform/ProcessLauncher.h"
#include "runner/items/framework/ItemWindow.h"

#include <QPointer>

class QPdfDocument;
#include <QPdfView>

#include <memory>

namespace runner::items {

class DocumentConversion;

// The document item window: the document ("doc", "wpd" or any other type
// LibreOffice reads) turned into PDF by LibreOffice and shown with Qt PDF in
// the container OLE1; in Edit Mode the participant edits a copy in
// LibreOffice's own window instead. It ends on Continue, Space or its time
// limit, never sooner than 1000 ms after the document was shown.
class fDocument : public ItemWindow
{
    Q_OBJECT

public:
    fDocument();
    ~fDocument() override;

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    QPdfView *container() const { return m_view; }
    QPdfDocument *document() const { return m_document; }
    // The document is on screen and the onset taken.
    bool documentShown() const { return m_shown; }
    platform::OwnedProgram *editProcess() const { return m_editor.get(); }

protected:
    void KeyDown(int &keyCode, int shift) override;
    void FormUnload() override;

private:
    void fitContainer();
    void showConverted(const QString &pdf, const QString &reason);
    void startEditing(const QString &file);
    void documentOnScreen();
    void tryFinish();
    void fail(const QString &message);

    QPointer<QPdfView> m_view;
    QPdfDocument *m_document = nullptr;
    DocumentConversion *m_conversion = nullptr;
    std::unique_ptr<platform::OwnedProgram> m_editor;
    QString m_file;
    bool m_shown = false;
    bool m_ended = false;
};

} // namespace runner::items
