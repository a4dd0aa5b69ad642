#pragma once

#include "runner/engine/SessionCode.h"
#include "runner/items/choice/RatingScaleWindow.h"
#include "runner/items/framework/EngineNames.h"

#include <QFrame>
#include <QPointer>

namespace runner::items {

class clVoxTime;

// The voice-response item window ("voice response"): the question, up to
// twelve choice boxes chkResponse(1..12) with their labels lText(1..12), and
// the voice key measuring the time to the spoken answer while it records it.
// Column 1 holds "voice" (or the recording's name) with the voice time,
// column 2 the choice taken with its time. The measurement starts as the
// window first shows and counts from the question's presented onset; a
// Continue (bar, Space or time limit) ends it, a second one the item.
class fVoiceResponse : public RatingScaleWindow
{
    Q_OBJECT

public:
    explicit fVoiceResponse(clVoxTime &voiceKey);

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    QPushButton *chkResponse(int option) const { return bResponse(option); }
    QFrame *rtOK() const { return m_rtOK; }
    bool voiceMeasured() const { return m_voiceMeasured; }

    // Where a recording of `file` goes for this subject: the experiment's
    // "data\voice\<SubjectId>\<file>", or empty when none is to be written
    // (no name, "none", a drive, or a name or subject code that would leave
    // that folder).
    static QString RecordingPath(const QString &experimentFolder, const SessionCode &subject, const QString &file);

protected:
    void KeyDown(int &keyCode, int shift) override;
    void FormUnload() override;
    void PointClicked(int option) override;

private:
    int optionCount() const;
    void startMeasurement();
    void measurementEnded();
    void raiseEndSignal(std::uint32_t time);
    void takeChoice(int option, std::uint32_t stamp);
    void timeLimitTick();
    static void reportOnce(const QString &message);

    clVoxTime &m_voiceKey;
    QPointer<QFrame> m_rtOK;
    bool m_questionShown = false;
    bool m_voiceEndSignal = false;
    bool m_voiceMeasured = false;
    int m_taken = 0; // the box taken, 0 while none
};

} // namespace runner::items
