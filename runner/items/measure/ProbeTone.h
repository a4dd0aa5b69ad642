#pragma once

#include <QBuffer>
#include <QObject>

#include <memory>

class QAudioSink;

// A probe tone: a sine of the given frequency and length, started at once
// and never waited for.
class ProbeTone : public QObject
{
    Q_OBJECT

public:
    explicit ProbeTone(QObject *parent = nullptr);
    ~ProbeTone() override;

    // False when no sound output can be opened.
    bool play(double frequency, int lengthMs);
    void stop();

    // The tone's samples: 16-bit signed mono at `rate`.
    static QByteArray sine(double frequency, int lengthMs, int rate);

private:
    std::unique_ptr<QAudioSink> m_sink;
    QBuffer m_buffer;
    QByteArray m_samples;
};
