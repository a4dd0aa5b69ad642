#pragma once

#include "runner/items/measure/ProbeFile.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

namespace runner::items {
class ProbeTone;
} // namespace runner::items

namespace tamblor {

// The probe engine of one client: the probe file's sets, the onsets counted
// from each set's start, the tones, the responses and the SPSS case.
//
// Responses come from this program's own keyboard input: while a probe waits
// for its answer the engine shows a small window that takes the keyboard
// focus, and reads the keys pressed in it. Nothing of the keyboard is read at
// any other moment nor from other programs' windows (a keymap query of the X
// server or the input devices would see every key the user types anywhere).
class tzbForm : public QWidget
{
    Q_OBJECT
public:
    explicit tzbForm(QWidget *parent = nullptr);
    ~tzbForm() override;

    // Each returns an empty text on success, else the error for the caller.
    QString Init(const QString &fileName, const QString &subject);
    QString StartProbe(int probeSet);
    QString WriteData();
    void ShutDown();

    bool initialised() const { return m_ready; }
    bool running() const { return m_probeIndex > 0 || m_timer.isActive(); }
    QString dataPath() const { return m_dataPath; }
    const runner::items::ProbeFileContent &content() const { return m_content; }
    // The set's start and each probe's onset, ms on the engine's clock (tests).
    qint64 setStart() const { return m_setStart; }
    qint64 now() const { return m_clock.elapsed(); }
    QList<qint64> onsets() const { return m_onsets; }
    // Seeds the onset draws (tests); Init seeds from the clock.
    void seed(quint32 value) { m_random.seed(value); }

    // The data file beside a probe file: its ".csv" becomes ".sav"; any other
    // name gets ".sav" added, so the probe file itself is never written over.
    static QString DataPathOf(const QString &probeFile);

signals:
    void message(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void post(const QString &text);
    void arm(qint64 onsetFromStart);
    void presentProbe();
    void answer(qint16 key, qint32 responseTime, qint32 onset);
    const runner::items::ProbeRecord &probe() const;

    runner::items::ProbeFileContent m_content;
    QString m_subject;
    QString m_inputPath;
    QString m_dataPath;
    bool m_ready = false;
    int m_currentSet = 0;
    int m_probeIndex = 0; // 1-based; 0 when no set is running
    qint64 m_setStart = 0;
    qint64 m_onsetTime = 0; // of the probe waiting for its answer
    qint64 m_t0 = 0;
    bool m_waiting = false;
    QList<qint64> m_onsets;
    QElapsedTimer m_clock;
    QTimer m_timer;    // the next onset
    QTimer m_deadline; // the end of a response window
    QRandomGenerator m_random;
    runner::items::ProbeTone *m_tone = nullptr;
};

} // namespace tamblor
