#pragma once

#include <QHash>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace runner::engine {
class ItemForm;
} // namespace runner::engine

namespace runner::items {

// Creates the item and display windows by the system's window names
// ("fScale", "fMultResp", "fRank", "fThoughtListing", "fThoughtRate",
// "fFillBlank", "fEssay", "fHtml", "fImage", "fSound", "fMovie",
// "fDocument", "fExecutable", "fInstruction", "fVoiceResponse", "fCustom",
// "fOnLine"). Each item library registers the windows it builds; the
// sequencers only ever ask for a name. A name nobody registered yields no
// window, which the sequencers report to the experimenter.
//
// The returned window is not loaded yet: the sequencer sets the window's
// inputs and then calls ItemForm::Load() (or ShowModal()). The window owns
// itself from then on and goes away through Unload().
//
// Built ahead: a window whose constructor only builds its controls (it reads
// nothing of the session) may be registered as one to build ahead. Once an
// item of that kind is on the screen, BuildSpare() makes the next window of
// the kind while the participant looks at it, so that the item after the
// answer does not wait for its controls to be made.
class ItemWindowFactory
{
public:
    using Creator = std::function<engine::ItemForm *()>;
    enum class Ahead { No, Build };

    ItemWindowFactory() = default;
    ItemWindowFactory(const ItemWindowFactory &) = delete;
    ItemWindowFactory &operator=(const ItemWindowFactory &) = delete;
    virtual ~ItemWindowFactory();

    void registerWindow(const QString &formName, Creator creator, Ahead ahead = Ahead::No);
    void unregisterWindow(const QString &formName);
    bool isRegistered(const QString &formName) const { return m_creators.contains(formName); }
    QStringList registeredWindows() const { return m_creators.keys(); }

    // nullptr when no window of that name is registered. A window built
    // ahead for the same pixel size is handed out first.
    virtual engine::ItemForm *create(const QString &formName) const;

    // Builds one window of `formName` ahead, when it is registered to be
    // built ahead and none is waiting yet.
    void BuildSpare(const QString &formName);
    bool hasSpare(const QString &formName) const;
    // Deletes the windows built ahead.
    void DropSpares();

    // The factory that made the last window: the running session's.
    static ItemWindowFactory *lastUsed();

    // The factory of the running program, which the item libraries fill at start-up.
    static ItemWindowFactory &instance();

private:
    struct Entry
    {
        Creator creator;
        Ahead ahead = Ahead::No;
    };
    struct Spare
    {
        engine::ItemForm *form = nullptr;
        // Gone when something else deleted the window meanwhile.
        QPointer<QWidget> widget;
        // The twips-to-pixels scale it was built at: its controls are sized by it.
        QSizeF perPixel;
    };

    QHash<QString, Entry> m_creators;
    mutable QHash<QString, Spare> m_spares;
};

} // namespace runner::items
