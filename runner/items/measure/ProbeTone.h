#pragma once

#include "platform/AudioOutput.h"

#include <QByteArray>
#include <QObject>

class QTimer;

namespace runner::items {

// A probe tone: a sine of the given frequency and length, started at once
// and never waited for. The sound stream is opened ahead (prepare()) and
// kept fed with a few milliseconds of silence, so that a tone starts behind
// that short buffer instead of waiting for a new stream to connect.
class ProbeTone : public QObject
{
    Q_OBJECT

public:
    explicit ProbeTone(QObject *parent = nullptr);
    ~ProbeTone() override;

    // Opens the sound stream; false when no sound output can be opened.
    bool prepare();
    // Starts a tone (opening the stream first when prepare() was not called).
    bool play(double frequency, int lengthMs);
    // Ends the tone and closes the stream.
    void stop();

    // The tone's samples: 16-bit signed mono at `rate`.
    static QByteArray sine(double frequency, int lengthMs, int rate);

private:
    void feed();

    platform::AudioOutput m_audio;
    QTimer *m_feeder = nullptr;
    QByteArray m_pending;
};

} // namespace runner::items
