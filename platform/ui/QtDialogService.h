#pragma once

#include "platform/DialogService.h"

namespace platform {

// The real service: QMessageBox / QInputDialog / QFileDialog over the active window.
// Object names for tests: "MsgBox", "InputBox", "FileDialog". Without a
// QApplication nothing is shown: a warning carries the text, a box answers its
// default button and the other dialogs answer empty.
// Each program that shows boxes installs it in its own wiring:
//
//     platform::QtDialogService dialogs;
//     platform::ScopedDialogService installDialogs(&dialogs);
class QtDialogService final : public DialogService
{
public:
    int MsgBox(const QString &prompt, int flags, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString GetOpenFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString GetSaveFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString GetExistingFolder(const QString &caption, const QString &folder) override;
};

} // namespace platform
