#include "runner/engine/ExperimenterKeys.h"

#include "runner/engine/ItemForm.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/fMain.h"

namespace {

void closeActiveForm()
{
    if (auto *form = dynamic_cast<ItemForm *>(Session().ActiveItemForm.data()))
        form->Unload();
}

} // namespace

void HandleExperimenterKeys(qint16 &keyCode, qint16 &shift)
{
    (void)keyCode;
    fMain *window = fMain::instance();
    if (!window)
        return;
    SessionState &s = Session();
    const bool alt = shift & 4;
    const bool ctrl = shift & 2;
    const bool shiftKey = shift & 1;

    if (ctrl && alt) {
        s.PrematureEnd = -1;
        const bool itemLevel = s.CurrentItem > 0;
        closeActiveForm();
        s.FileStep = qint16(s.FileCount + 1);
        if (itemLevel) {
            s.ItemPosition = qint16(s.ItemCount + 1);
            window->NextQuestion();
        } else {
            window->NextFile();
        }
    } else if (ctrl) {
        if (s.CurrentItem > 0) {
            if (s.FileStep == s.FileCount && s.ItemPosition == s.ItemCount)
                s.PrematureEnd = -1;
            closeActiveForm();
            window->NextQuestion();
        } else {
            if (s.FileStep == s.FileCount)
                s.PrematureEnd = -1;
            closeActiveForm();
            window->NextFile();
        }
    } else if (alt && shiftKey && s.CurrentItem > 0) {
        if (s.FileStep == s.FileCount)
            s.PrematureEnd = -1;
        closeActiveForm();
        s.ItemPosition = qint16(s.ItemCount + 1);
        window->NextQuestion();
    }
}
