#pragma once

#include "runner/engine/ItemForm.h"
#include "runner/items/framework/EngineNames.h"

#include <QEventLoop>
#include <QVariant>
#include <QWidget>

class QLabel;

namespace runner::items {

class ScriptedItemWindowFactory;

// A stand-in item window for tests of whole sessions: it keeps the
// item-window contract (ActiveItemForm and CurrentItemForm set, shown, onset
// taken), records its load with its factory and answers as the factory's
// script says: at once from the event loop (as a participant's key would),
// or when a test calls Answer(). The on-line rating window ("fOnLine") starts
// the next pass from its load step and stays modal until the sequencer
// closes it.
class ScriptedItemWindow : public QWidget, public ItemForm
{
    Q_OBJECT

public:
    struct Reply
    {
        QVariant value = 1;      // stored at the current questionnaire, item and column
        qint32 responseTime = 0; // ms added to the clock between onset and answer
        QString skipTarget;      // null: the item's SkipTo
        bool goBack = false;
        bool stayOpen = false; // the participant does not answer (keys, time limits)
    };

    ScriptedItemWindow(const QString &formName, ScriptedItemWindowFactory &factory);
    ~ScriptedItemWindow() override;

    QWidget *formWidget() override { return this; }
    QString formName() const override { return m_formName; }
    void Load() override;
    void ShowModal() override;
    void Unload() override;
    void SetTimer1Enabled(bool enabled) override { m_timer1Enabled = enabled; }
    QWidget *Picture1() override { return m_picture1; }
    QLabel *Image1() override { return m_image1; }
    bool Text1HoldsText() const override { return !m_essayText.isEmpty(); }
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // Ends the item with this reply (what the window's own handler would do).
    void Answer(const Reply &reply);
    bool timer1Enabled() const { return m_timer1Enabled; }
    qint16 item() const { return m_item; }
    void setEssayText(const QString &text) { m_essayText = text; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish();

    QString m_formName;
    ScriptedItemWindowFactory &m_factory;
    QWidget *m_picture1;
    QLabel *m_image1;
    QEventLoop *m_modalLoop = nullptr;
    qint16 m_item = 0;
    qint16 m_questionnaire = 0;
    qint16 m_column = 1;
    bool m_timer1Enabled = true;
    bool m_unloaded = false;
    bool m_answered = false;
    QString m_essayText;
};

} // namespace runner::items
