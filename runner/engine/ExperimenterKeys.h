#pragma once

#include <QtGlobal>

namespace runner::engine {

// The experimenter's right-arrow keys on the window in ActiveItemForm, which
// the caller has set to itself. The key code is not examined: callers call
// this for the right arrow only. The shift mask holds 1 Shift, 2 Ctrl, 4 Alt:
//   Ctrl and Alt   end the session with its data written (PrematureEnd);
//   Ctrl           skip the item on screen (or the file);
//   Alt and Shift  skip the rest of the questionnaire.
void HandleExperimenterKeys(qint16 &keyCode, qint16 &shift);

} // namespace runner::engine
