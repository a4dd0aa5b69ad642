#include "runner/items/framework/ItemWindowFactory.h"

#include "runner/engine/ItemForm.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"

#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace runner::items {

namespace {

ItemWindowFactory *&lastFactory()
{
    static ItemWindowFactory *factory = nullptr;
    return factory;
}

QSizeF currentScale()
{
    return {Twips::perPixelX(), Twips::perPixelY()};
}

bool usable(const QPointer<QWidget> &widget, const ItemForm *form)
{
    return widget && form && !form->isUnloaded();
}

} // namespace

ItemWindowFactory::~ItemWindowFactory()
{
    DropSpares();
    if (lastFactory() == this)
        lastFactory() = nullptr;
}

void ItemWindowFactory::registerWindow(const QString &formName, Creator creator, Ahead ahead)
{
    m_creators.insert(formName, {std::move(creator), ahead});
    delete m_spares.take(formName).widget.data();
}

void ItemWindowFactory::unregisterWindow(const QString &formName)
{
    m_creators.remove(formName);
    delete m_spares.take(formName).widget.data();
}

ItemForm *ItemWindowFactory::create(const QString &formName) const
{
    const auto it = m_creators.constFind(formName);
    if (it == m_creators.constEnd())
        return nullptr;
    lastFactory() = const_cast<ItemWindowFactory *>(this);
    if (const Spare spare = m_spares.take(formName); spare.widget) {
        if (usable(spare.widget, spare.form) && spare.perPixel == currentScale())
            return spare.form;
        // Built for another session's pixel size, or taken away meanwhile.
        if (!spare.form->isUnloaded())
            delete spare.widget.data();
    }
    return it->creator();
}

void ItemWindowFactory::BuildSpare(const QString &formName)
{
    const auto it = m_creators.constFind(formName);
    if (it == m_creators.constEnd() || it->ahead != Ahead::Build)
        return;
    if (const auto spare = m_spares.constFind(formName);
        spare != m_spares.constEnd() && usable(spare->widget, spare->form))
        return;
    ItemForm *form = it->creator();
    QWidget *widget = form ? form->formWidget() : nullptr;
    if (!widget)
        return;
    // Fonts, palettes and the style's polish are settled now, not at show().
    widget->ensurePolished();
    m_spares.insert(formName, {form, widget, currentScale()});
}

bool ItemWindowFactory::hasSpare(const QString &formName) const
{
    const auto spare = m_spares.constFind(formName);
    return spare != m_spares.constEnd() && usable(spare->widget, spare->form);
}

void ItemWindowFactory::DropSpares()
{
    const QHash<QString, Spare> spares = std::exchange(m_spares, {});
    for (const Spare &spare : spares)
        if (spare.widget && !spare.form->isUnloaded())
            delete spare.widget.data();
}

ItemWindowFactory *ItemWindowFactory::lastUsed()
{
    return lastFactory();
}

ItemWindowFactory &ItemWindowFactory::instance()
{
    static ItemWindowFactory factory;
    static const bool dropped = [] {
        // The windows built ahead go while the application still has its display.
        qAddPostRoutine([] { factory.DropSpares(); });
        return true;
    }();
    Q_UNUSED(dropped);
    return factory;
}

} // namespace runner::items
