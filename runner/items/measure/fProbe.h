#pragma once

#include "runner/items/measure/ProbeFile.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>

class QLabel;
class QTimer;

namespace runner::items {

class ProbeTone;

// The probe task: at random moments within the windows of "probes.csv" a
// tone, a picture or a port pulse is presented while the item stays on
// screen, and the first of the probe's keys pressed in the runner's windows
// is timed. One case of results goes to "probes.sav" at the session's end.
class fProbe : public QObject
{
    Q_OBJECT

public:
    // `sendTTL` writes a port pulse (value, port, duration).
    using PulseSender = std::function<void(std::int16_t port, std::int16_t value, double duration)>;

    explicit fProbe(PulseSender sendTTL, QObject *parent = nullptr);
    ~fProbe() override;

    // Reads the probe file of the experiment folder. Sets `needsPorts` when
    // a probe pulses a port.
    void Load(bool *needsPorts = nullptr);
    void StartProbe(std::int16_t set);
    // One case to data\probes.sav.
    void WriteProbeData();
    // The session ends: nothing more is presented or timed.
    void Unload();

    bool probesActive() const { return m_probesActive; }
    int currentProbe() const { return m_currentProbe; }
    const QList<ProbeResult> &results() const { return m_content.Results; }
    QString probeFilePath() const { return m_probeFile; }
    QString dataFilePath() const { return m_dataFile; }
    QString readmePath() const;

    // A note in "probedata readme.txt": date, time and text in print zones
    // of 14 columns.
    static QString ReadmeLine(const QString &date, const QString &time, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Wait { None, KeysUp, Keys };

    void tmr1_Timer();
    void present(const ProbeRecord &probe);
    void CollectProbeResponse(std::int32_t onset);
    void endResponse(bool withResult, qint16 key, std::int32_t responseTime);
    void scheduleNext();
    void armCurrent(std::int32_t delayMs);
    void loadPicture(const ProbeRecord &probe);
    void note(const QString &text);
    ProbeResult *resultOf(const QString &name);
    const ProbeRecord *probe(int index) const;

    PulseSender m_sendTTL;
    ProbeFileContent m_content;
    bool m_probesActive = false;
    int m_currentSet = 0;
    int m_currentProbe = 0;
    std::uint32_t m_setStartTime = 0;
    QString m_subjectId;
    QString m_probeFile;
    QString m_dataFile;
    QString m_dataRoot;

    QTimer *m_tmr1;
    QTimer *m_tmrView;
    QTimer *m_responseEnd;
    ProbeTone *m_tone;
    QPointer<QLabel> m_image1;

    // The response being collected.
    Wait m_wait = Wait::None;
    std::uint32_t m_responseStart = 0;
    std::int32_t m_onset = 0;
    QSet<int> m_keysDown;
    const QEvent *m_lastEvent = nullptr;
    int m_lastType = 0;
    int m_lastKey = 0;
};

} // namespace runner::items
