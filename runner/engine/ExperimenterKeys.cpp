#include "runner/engine/ExperimenterKeys.h"

#include "runner/engine/ItemForm.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/SessionWindow.h"

#include <algorithm>
#include <limits>

namespace runner::engine {

namespace {

void closeActiveForm()
{
    if (auto *form = dynamic_cast<ItemForm *>(Session().ActiveItemForm.data()))
        form->Unload();
}

// The position after the last item; the largest questionnaire's last item
// is followed by the end, which the next step takes the counter past.
qint16 pastLastPosition(qint16 itemCount)
{
    return qint16(std::min<int>(itemCount + 1, std::numeric_limits<qint16>::max()));
}

} // namespace

void HandleExperimenterKeys(qint16 &keyCode, qint16 &shift)
{
    (void)keyCode;
    SessionWindow *window = SessionWindow::current();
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
            s.ItemPosition = pastLastPosition(s.ItemCount);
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
        s.ItemPosition = pastLastPosition(s.ItemCount);
        window->NextQuestion();
    }
}

} // namespace runner::engine
