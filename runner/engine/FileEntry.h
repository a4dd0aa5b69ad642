#pragma once

#include "runner/engine/BackGround.h"
#include "runner/engine/BackSound.h"
#include "runner/engine/BackVideo.h"

#include <QString>
#include <QtGlobal>

namespace runner::engine {

// One experiment file of the chosen condition, in the order the experiment
// reader fills it. The randomisation groups are texts holding numbers.
struct FileEntry
{
    QString File;        // trimmed, lower case, tags replaced, trailing list kept
    qint16 Height = 0;   // pixels
    qint16 Width = 0;    // pixels
    qint16 Top = 0;      // pixels
    qint16 Left = 0;     // pixels
    qint32 Duration = 0; // ms, 0 = none; negative on a questionnaire also shows the countdown
    BackGround BG;
    qint32 BgDuration = 0; // ms; read but acted on by nothing
    BackSound BS;
    BackVideo BV;
    qint16 BvKeyFrame = 0;  // never set
    qint16 BvNumFrames = 0; // never set
    QString ComLinePar;
    QString WGR;
    QString BGR;
    QString WGR2;
    QString BGR2;
    QString ParVal;
    QString QuickStyle;
};

} // namespace runner::engine
