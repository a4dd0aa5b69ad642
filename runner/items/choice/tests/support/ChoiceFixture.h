#pragma once

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/FrameworkServices.h"

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace runner::engine;
using namespace runner::items;

// What the choice windows ask of their neighbours, in order. The
// experimenter's Ctrl+Right closes the window on screen, as the session
// engine's handler does.
class ChoiceServices final : public FrameworkServices
{
public:
    void HandleExperimenterKeys(int &keyCode, int &shift) override;
    void NextQuestion() override;
    void NextFile() override { calls << QStringLiteral("NextFile"); }
    void ShowSessionWindow() override {}
    void PlayItemVideo() override {}
    void ShowBackgroundFile(const QString &, qint16 &, qint16 &, qint16 &, qint16 &) override {}
    void PlayBackgroundSound(const QString &) override {}

    QStringList calls;
    bool closeOnSkip = true;
    std::function<void()> onNextQuestion;
};

// A session of two questionnaires of `items` scale items each, the stores
// and the data layout allocated, questionnaire 1 current, the main window at
// the design size and 15 twips per pixel, a manual clock and scripted boxes.
class ChoiceFixture
{
public:
    explicit ChoiceFixture(int items = 5, int columns = 12);
    ~ChoiceFixture();

    ItemRecord &item(int index) { return Session().ItemTable[index]; }
    // Makes item `index` current, as the sequencer does before it loads a window.
    void present(int index);

    // Creates and loads a window; the pointer empties when it goes.
    template <typename Window> QPointer<Window> load()
    {
        QPointer<Window> window = new Window;
        window->Load();
        // The onset is taken once the first frame is out, as on a display.
        if (window && window->isVisible() && !QTest::qWaitForWindowExposed(window))
            qWarning("the item window was never exposed: its onset is the late one");
        return window;
    }

    QVariant response(int item, int column) const;
    qint32 time(int item, int column) const;
    qint16 textFlag(int item, int column) const;
    QString dataFolder() const;

    platform::ManualClock clock{100000};
    platform::ScriptedDialogService dialogs;
    ChoiceServices services;
    QTemporaryDir folder;

private:
    QTemporaryDir m_settings;
};

// Keys as the participant presses them.
void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Presses on a control with the left button and drags it so that its top
// left lands on `to` (in its parent's coordinates), then lets go.
void dragTo(QWidget *control, const QPoint &to);
// How many pixels inside the control's frame, as drawn, stand out clearly
// from its face (the Button colour of its palette): a caption or mark the
// participant can see.
int visiblePixels(QWidget *control);
