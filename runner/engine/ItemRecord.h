#pragma once

#include "runner/engine/BackGround.h"
#include "runner/engine/BackSound.h"
#include "runner/engine/BackVideo.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <array>

namespace runner::engine {

// One questionnaire item as the runner holds it while the questionnaire runs.
// Built from one Table1 row by the questionnaire reader; the field order is
// the order of the custom-item hand-over file, so new fields go nowhere but
// the end, and never between existing ones.
struct ItemRecord
{
    QString Type;                 // item type word, trimmed, lower case
    qint16 Height = 0;            // pixels (code h)
    qint16 Width = 0;             // pixels (code w)
    qint16 Top = 0;               // pixels (code t)
    qint16 Left = 0;              // pixels (code l)
    qint32 Duration = 0;          // item time limit in ms, 0 = none (code d, given in seconds)
    QString Wording;              // "none" becomes one blank
    QString Wording2;             // wording after tag substitution (item-window framework)
    QString VarName;              // variable name, trimmed, case kept
    std::array<QString, 13> TL;   // response labels, 1..12 (0 always empty)
    std::array<QString, 13> PL;   // point labels, 1..12 (0 always empty)
    std::array<QString, 13> Skip; // skip target per response, 1..12 (0 always empty)
    BackGround BG;
    BackSound BS;
    BackVideo BV;
    qint16 BvKeyFrame = 0;  // never filled
    qint16 BvNumFrames = 0; // never filled
    qint16 WGR = 0;         // within-group randomisation group, 0 keeps its place
    qint16 BGR = 0;         // block randomisation group, 0 keeps its place
    qint16 WGR2 = 0;        // computed by the presentation order
    qint16 BGR2 = 0;        // computed by the presentation order
    QString ComLinePar;     // code c
    QString File;           // lower case, trailing parameter list removed
    QString ParVal;         // Parameters text before its list, or the p / n number
    QString SkipTo;         // own skip target of the types without per-response skips
    bool WriteData = false;
    bool WriteRT = false;
    qint16 WriteText = 0;
    QString Target;   // code q
    qint16 Omit = 0;  // 1 when the session's condition is omitted
    QString Password; // code x
    qint16 Onset = 0; // code o, ms
    bool GoBackOk = false;
    bool SeenYet = false;
    float Spacing = 0;          // code s
    float RangeLo = 0;          // code r, low end
    float RangeHi = 0;          // code r, high end
    QString Mask;               // code m
    QString QuickStyle;         // code $
    qint16 Variables = 0;       // codes k and v
    QString Warning;            // code !
    QString TTL;                // code <
    bool WriteTime = false;     // code @
    qint16 Probe = 0;           // code *
    QChar InputMode = QChar(0); // code i; NUL when not given
};

} // namespace runner::engine
