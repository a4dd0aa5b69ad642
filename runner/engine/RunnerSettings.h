#pragma once

#include <QtGlobal>

namespace runner::engine {

// The runner's menu toggles, read from the settings store (application
// "Sorvanta", section "Settings") when the main window loads and saved at
// each toggle by the runner shell.
struct RunnerSettings
{
    bool MuteSounds = false;       // "MuteSounds": no click sound in item windows
    bool DisableClear = false;     // "DisableClear": the codes dialog's Clear Data is disabled
    bool UseEnhancedVideo = false; // "useEnhancedVideo"
    qint16 CharacterSet = -1;      // "CharacterSet": -1 default, else a Windows character-set number
    bool RightAlign = false;       // "RightAlign"
};

} // namespace runner::engine
