#pragma once

#include "platform/Clock.h"
#include "runner/items/framework/ItemPresentation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>

using namespace runner::items;

// The time a window of that name was shown, in the runner's clock.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QString name) : m_name(std::move(name))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    QList<std::uint32_t> times;
    QList<QPointer<QWidget>> windows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == m_name && watched->isWidgetType() &&
            (static_cast<QWidget *>(watched)->isWindow() ||
             ItemPresentation::IsHosted(static_cast<QWidget *>(watched)))) {
            times.append(platform::timeGetTime());
            windows.append(static_cast<QWidget *>(watched));
        }
        return false;
    }

private:
    QString m_name;
};
