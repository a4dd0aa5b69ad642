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

    // Samples `from` up to `from + count` of a tone of `total` samples:
    // 16-bit signed mono at `rate`. A tone is made as it is played, so that
    // one of any length the probe file may give takes no more memory than
    // the stream's buffer.
    static QByteArray sine(double frequency, qint64 from, qint64 count, qint64 total, int rate);

private:
    void feed();

    platform::AudioOutput m_audio;
    QTimer *m_feeder = nullptr;
    double m_frequency = 0;
    qint64 m_played = 0; // samples of the tone written so far
    qint64 m_total = 0;  // samples of the whole tone
};

} // namespace runner::items
