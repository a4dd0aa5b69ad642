#pragma once

#include "runner/items/framework/ItemWindow.h"

#include <QStringList>

using namespace runner::engine;
using namespace runner::items;

// A small item window on the framework's base, as later item windows are
// built: a question label, the bar with Continue, digits 1..5 answer,
// Space continues, Backspace goes back.
class TestItemWindow : public ItemWindow
{
    Q_OBJECT

public:
    explicit TestItemWindow(const QString &name = QStringLiteral("fTestItem"), bool showContinue = true);

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // What the load step saw, in order ("Prepare:active", "Place:active"...).
    QStringList steps;
    QLabel *question = nullptr;
    bool showContinue = true;
    bool unloadHandlerRan = false;

protected:
    void KeyDown(int &keyCode, int shift) override;
    void FormUnload() override { unloadHandlerRan = true; }

private:
    void note(const char *step);
    void answer(const QVariant &value, const QString &skip);
};
