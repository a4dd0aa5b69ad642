#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

class ItemForm;
class QWidget;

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
class ItemWindowFactory
{
public:
    using Creator = std::function<ItemForm *()>;

    virtual ~ItemWindowFactory() = default;

    void registerWindow(const QString &formName, Creator creator) { m_creators.insert(formName, std::move(creator)); }
    void unregisterWindow(const QString &formName) { m_creators.remove(formName); }
    bool isRegistered(const QString &formName) const { return m_creators.contains(formName); }
    QStringList registeredWindows() const { return m_creators.keys(); }

    // nullptr when no window of that name is registered.
    virtual ItemForm *create(const QString &formName) const
    {
        const auto it = m_creators.constFind(formName);
        return it == m_creators.constEnd() ? nullptr : (*it)();
    }

    // The factory of the running program, which the item libraries fill at start-up.
    static ItemWindowFactory &instance()
    {
        static ItemWindowFactory factory;
        return factory;
    }

private:
    QHash<QString, Creator> m_creators;
};
