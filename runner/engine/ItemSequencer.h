#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace runner::engine {

class SessionWindow;
struct ItemRecord;

// NextQuestion, the item sequencer, with CheckRating.
//
// A pass that passes over a position (a skip, an omitted condition, a
// missing file, an item that is dropped) starts the next pass. Those passes
// run here one after another in a loop rather than nested, so that a long
// run of passed-over items never deepens the stack; the order of the steps,
// and so of everything other windows see, is that of nested passes.
class ItemSequencer
{
public:
    explicit ItemSequencer(SessionWindow &window) : m_window(window) {}

    void NextQuestion();
    qint16 CheckRating();

    // The item at an index of ItemTable (a subscript error outside it).
    static ItemRecord &Item(int index);

    // The on-line rating window while it stays over the following items.
    QPointer<QObject> OnLineForm;

private:
    enum class Pass {
        Done,          // the pass ended (its last step has run)
        Again,         // start a new pass; nothing follows in this one
        AgainThenMark, // start a new pass; afterwards mark the current item seen
    };
    Pass onePass();
    Pass dispatch(ItemRecord &item);
    Pass dropItem(ItemRecord &item, bool setSkip);
    void markCurrentSeen();

    SessionWindow &m_window;
};

} // namespace runner::engine
