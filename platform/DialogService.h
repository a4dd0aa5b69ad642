#pragma once

#include "platform/ServiceSlot.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Modal message boxes, questions, input boxes and file dialogs, all through
// one service so that tests can answer them by script.
// The flags and results follow the system's message-box convention.
namespace Msg {
// One enumeration, so that flags combine without casts (Msg::YesNo + Msg::Question).
enum Flags : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton1 = 0,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
    ApplicationModal = 0,
    SystemModal = 4096, // SystemModal: the box stays on top
};
using Buttons = Flags;
using Icon = Flags;
using DefaultButton = Flags;
using Modality = Flags;
enum Result : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The results that a box of these flags offers, in the order of its buttons.
QList<int> resultsOf(int flags);
// The result of the default button that the flags name (the first button when
// they name one the box does not have).
int defaultResultOf(int flags);
// The text as a box shows it: each line cut at a readable length (500
// characters) and the whole at 5,000, a cut marked with an ellipsis.
QString readable(const QString &text);
} // namespace Msg

class DialogService : public platform::ServiceSlot<DialogService>
{
public:
    virtual ~DialogService() = default;

    // flags: Buttons + Icon + DefaultButton (+ SystemModal). An empty title shows
    // the program's title (QCoreApplication::applicationName()). Returns a Msg::Result.
    // Escape answers Cancel where the box has it, Ok in an OK-only box, and
    // nothing in Yes/No and Abort/Retry/Ignore boxes, which must be answered.
    virtual int MsgBox(const QString &prompt, int flags = Msg::OkOnly, const QString &title = {}) = 0;
    // Returns the typed text, or an empty text when cancelled (as the original does).
    virtual QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {}) = 0;
    // Return the chosen path, or an empty text when cancelled. `filter` is Qt's
    // "Pictures (*.bmp *.jpg);;All files (*)" or the common dialog's
    // "Pictures|*.bmp;*.jpg|All files|*.*".
    virtual QString GetOpenFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString GetSaveFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString GetExistingFolder(const QString &caption, const QString &folder) = 0;

    // instance() and setInstance() come from ServiceSlot. A program that shows
    // boxes installs the Qt service (platform/ui/QtDialogService.h) in its own
    // wiring; while nothing is installed, instance() answers fallback(), which
    // shows nothing: it logs each box as a wiring fault and answers as a box
    // that nobody can see must (its default button, an empty text).
    static DialogService &fallback();
};

inline int MsgBox(const QString &prompt, int flags = Msg::OkOnly, const QString &title = {})
{
    return DialogService::instance().MsgBox(prompt, flags, title);
}

// Installs a service for the lifetime of the object (a program's wiring, tests).
class ScopedDialogService
{
public:
    explicit ScopedDialogService(DialogService *service) { DialogService::setInstance(service); }
    ~ScopedDialogService() { DialogService::setInstance(nullptr); }
    ScopedDialogService(const ScopedDialogService &) = delete;
    ScopedDialogService &operator=(const ScopedDialogService &) = delete;
};

} // namespace platform
