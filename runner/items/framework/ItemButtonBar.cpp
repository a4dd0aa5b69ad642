#include "runner/items/framework/ItemButtonBar.h"

#include "platform/DeferredDeletion.h"
#include "platform/PathHelper.h"

#include <QIcon>
#include <QLoggingCategory>
#include <QPixmap>
#include <QToolButton>

namespace runner::items {

Q_LOGGING_CATEGORY(lcButtonBar, "sorvanta.buttonbar")

ItemButtonBar::ItemButtonBar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Bar1"));
    setMovable(false);
    setFloatable(false);
}

void ItemButtonBar::StartForm(const QString &layoutName)
{
    m_building = layoutName;
    m_pending.clear();
}

void ItemButtonBar::AddButton(const QString &definition, const QString &name)
{
    m_pending.append({definition, name});
}

void ItemButtonBar::EndForm()
{
    m_layouts.insert(m_building, m_pending);
    m_pending.clear();
}

void ItemButtonBar::OpenForm(const QString &layoutName)
{
    clearButtons();
    m_openLayout = layoutName;
    const QList<Button> buttons = m_layouts.value(layoutName);
    for (const Button &b : buttons) {
        const QStringList fields = b.definition.split(QLatin1Char(','));
        bool ok = fields.size() == 4;
        const double left = ok ? fields.at(2).trimmed().toDouble(&ok) : 0;
        if (!ok) {
            qCWarning(lcButtonBar) << "button definition not understood:" << b.definition;
            continue;
        }
        auto *button = new QToolButton(this);
        button->setObjectName(b.name);
        button->setToolTip(b.name);
        button->setAccessibleName(b.name);
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus); // keys stay with the item window
        const QString bitmap =
            platform::PathHelper::resolve(platform::PathHelper::join(m_bitmapPath, fields.at(1).trimmed()));
        const QPixmap pixmap(bitmap);
        if (pixmap.isNull()) {
            qCWarning(lcButtonBar) << "button bitmap missing:" << bitmap;
            button->setText(b.name);
        } else {
            button->setIcon(QIcon(pixmap));
            button->setIconSize(pixmap.size());
            // A tool button on a tool bar draws its icon at the bar's icon
            // size, whatever its own says: the bar takes the bitmap's size.
            setIconSize(iconSize().expandedTo(pixmap.size()));
        }
        const QString name = b.name;
        connect(button, &QToolButton::clicked, this, [this, name] { emit ButtonDown(name); });
        m_shown.append({button, b.name, left});
        button->show();
    }
    placeButtons();
}

int ItemButtonBar::ButtonState(const QString &name) const
{
    for (const Shown &s : m_shown)
        if (s.name == name && s.widget && s.widget->isEnabled() && !s.widget->isHidden())
            return 0;
    return 1;
}

QStringList ItemButtonBar::definitions(const QString &layoutName) const
{
    QStringList result;
    for (const Button &b : m_layouts.value(layoutName))
        result << b.definition;
    return result;
}

QStringList ItemButtonBar::buttonNames() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result << s.name;
    return result;
}

QToolButton *ItemButtonBar::button(const QString &name) const
{
    for (const Shown &s : m_shown)
        if (s.name == name)
            return s.widget;
    return nullptr;
}

void ItemButtonBar::resizeEvent(QResizeEvent *event)
{
    QToolBar::resizeEvent(event);
    placeButtons();
}

void ItemButtonBar::clearButtons()
{
    // A ButtonDown handler may rebuild the bar while the clicked button is
    // still delivering its signal, so buttons go with the event loop.
    for (Shown &s : m_shown) {
        if (s.widget) {
            s.widget->hide();
            s.widget->setObjectName(QString());
            platform::DeferredDeletion::deleteLater(s.widget);
        }
    }
    m_shown.clear();
}

// Buttons stand at their given pixel positions (the positions are worked
// out from the main window's width), centred in the bar's height.
void ItemButtonBar::placeButtons()
{
    for (Shown &s : m_shown) {
        if (!s.widget)
            continue;
        const QSize size = s.widget->sizeHint();
        s.widget->setGeometry(qRound(s.left), qMax(0, (height() - size.height()) / 2), size.width(), size.height());
    }
}

} // namespace runner::items
