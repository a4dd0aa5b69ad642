#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QTimer;

namespace runner::shell {

// The countdown of a questionnaire whose time limit is given as a negative
// duration: a small black box at the bottom of the screen, always on top.
// The time left is worked out from the clock at every tick, never counted.
class fTimer : public QWidget
{
    Q_OBJECT

public:
    // durationMs: the file entry's (negative) duration; sessionWindowHeight
    // and screenWidth in twips place the box. `shown` (CountdownShown) is
    // -1 while the window lives.
    fTimer(qint32 durationMs, int sessionWindowHeight, int screenWidth, qint16 *shown, QWidget *parent = nullptr);
    ~fTimer() override;

    static int countdownSeconds(qint32 durationMs);
    // "mm:ss" under an hour, "h:mm:ss" from an hour on.
    static QString formatRemaining(qint64 seconds);

    QString caption() const;

private:
    void tick();

    std::uint32_t m_end = 0; // clock reading at which the countdown reads zero
    qint16 *m_shown;
    QLabel *lTimeLeft;
    QTimer *Timer1;
};

} // namespace runner::shell
