#pragma once

#include "runner/engine/ItemForm.h"
#include "runner/engine/SessionWindow.h"
#include "runner/items/framework/EngineNames.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace runner::engine {
class FileSequencer;
class ItemSequencer;
} // namespace runner::engine

namespace runner::items {

class ItemWindowFactory;

// The session window "Sorvanta_Main": the black, borderless window behind
// every item window of a session. It starts the session, watches the
// questionnaire's time limit with Timer2, passes the experimenter's
// right-arrow keys on and carries the two sequencers.
//
// One session window exists per session: the codes dialog loads it with
// LoadSessionWindow() before the experiment is read, and the end of the
// session unloads it. Item windows reach it through fMain::instance().
class fMain : public QWidget, public ItemForm, public SessionWindow
{
    Q_OBJECT

public:
    // Creates a new session window (unloading the previous one) and runs its
    // Load step. The window is not shown until StartExperiment.
    static fMain *LoadSessionWindow(ItemWindowFactory *factory = nullptr);
    // The loaded session window, or nullptr.
    static fMain *instance();

    ~fMain() override;

    // ItemForm
    QWidget *formWidget() override { return this; }
    QString formName() const override { return QStringLiteral("fMain"); }
    void Load() override;
    void Unload() override;
    QWidget *Picture1() override;
    QLabel *Image1() override;

    // SessionWindow
    void StartExperiment() override;
    void NextFile() override;
    void NextQuestion() override;
    void PowerPoint() override;
    void WriteCurrentSubjectInfo();
    qint16 CheckRating();
    void PauseTimeLimits();
    void ResumeTimeLimits();

    // The end of the session as it runs past the last file (used when a
    // questionnaire cannot be read, so the participant is not left waiting).
    void EndSession() override;
    // Unloads the session window for good (the end of the session); the
    // ItemForm Unload() that the experimenter keys call keeps it.
    void UnloadSessionWindow() override;

    // Creates the window of that name through the factory and loads it (or
    // shows it modally). A name no library registered is reported to the
    // experimenter and gives false: the caller then skips the item or file.
    bool LoadForm(const QString &formName, bool modal = false, QPointer<QObject> *created = nullptr) override;

    ItemWindowFactory &factory() const { return *m_factory; }
    FileSequencer &fileSequencer() const override { return *m_files; }
    ItemSequencer &itemSequencer() const override { return *m_items; }

    // Timer2 and TachyraTimer, reachable for tests that drive them by hand.
    QTimer *Timer2() override { return &m_timer2; }
    QTimer *TachyraTimer() override { return &m_tachyraTimer; }
    void SendToBack() override;
    void PlayBackgroundSound(const QString &file) override;
    void Timer2_Timer();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit fMain(ItemWindowFactory *factory);

    ItemWindowFactory *m_factory;
    FileSequencer *m_files;
    ItemSequencer *m_items;
    QWidget *m_picture1 = nullptr;
    QLabel *m_image1 = nullptr;
    QTimer m_timer2;
    QTimer m_tachyraTimer;
    bool m_timeLimitBusy = false;
    // The questionnaire whose time limit message was shown (its start time and entry).
    std::uint32_t m_limitShownFor = 0;
    qint16 m_limitShownEntry = -1;
};

} // namespace runner::items
