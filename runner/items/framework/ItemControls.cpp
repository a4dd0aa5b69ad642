#include "runner/items/framework/ItemControls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QWebEngineView>

namespace runner::items {

namespace {

bool managesOwnChildren(const QWidget *widget)
{
    return qobject_cast<const QToolBar *>(widget) || qobject_cast<const QWebEngineView *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget);
}

void collect(QWidget *parent, QList<QWidget *> &out)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        const QString name = widget->objectName();
        if (name.startsWith(QLatin1String("qt_")))
            continue;
        if (!name.isEmpty())
            out.append(widget);
        if (!managesOwnChildren(widget))
            collect(widget, out);
    }
}

} // namespace

QList<QWidget *> ItemControls::controls(QWidget *window)
{
    QList<QWidget *> result;
    if (window)
        collect(window, result);
    return result;
}

QWidget *ItemControls::find(QWidget *window, const QString &name)
{
    if (!window || name.isEmpty())
        return nullptr;
    return window->findChild<QWidget *>(name);
}

QString ItemControls::arrayName(const QString &base, int index)
{
    return base + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

bool ItemControls::hasFont(const QWidget *control)
{
    return qobject_cast<const QLabel *>(control) || qobject_cast<const QAbstractButton *>(control) ||
           qobject_cast<const QLineEdit *>(control) || qobject_cast<const QTextEdit *>(control) ||
           qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QComboBox *>(control) ||
           qobject_cast<const QAbstractSpinBox *>(control) || qobject_cast<const QAbstractItemView *>(control);
}

} // namespace runner::items
