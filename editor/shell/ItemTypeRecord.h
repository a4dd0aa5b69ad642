#pragma once

#include <QString>

namespace editor {

// One questionnaire item type of the catalogue: which fields an item of the
// type uses, requires and how they are filled by default.
struct ItemTypeRecord
{
    QString ItemType;
    bool WordingOpt = false;
    bool BackGroundOpt = false;
    bool BackSoundOpt = false;
    bool BackVideoOpt = false;
    bool FileNameOpt = false;
    bool WriteasNumOpt = false;
    bool ScaleOpt = false;
    bool FileNameReq = false;
    bool ParValReq = false;
    bool WriteDataDef = false;
    bool WriteasNumDef = false;
    QString ParValDef;
    bool WordEqFile = false;
};

} // namespace editor
