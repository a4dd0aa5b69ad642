#pragma once

#include "runner/engine/SessionState.h"

namespace runner::engine {

// The inputs a display window reads when it loads, set from an item or a
// file entry just before the sequencer loads the window. Both records carry
// the same field names, so one setter serves each.
class WindowInputs
{
public:
    template <typename Record> static void Image(const Record &r)
    {
        SessionState &s = Session();
        s.ImageFile = r.File;
        s.ImageLeft = r.Left;
        s.ImageTop = r.Top;
        s.ImageHeight = r.Height;
        s.ImageWidth = r.Width;
        s.ImageDuration = r.Duration;
    }

    template <typename Record> static void Page(const Record &r)
    {
        Session().PageFile = r.File;
        Session().PageDuration = r.Duration;
    }

    template <typename Record> static void Document(const Record &r)
    {
        SessionState &s = Session();
        s.DocumentFile = r.File;
        s.DocumentDuration = r.Duration;
        s.DocumentTop = r.Top;
        s.DocumentLeft = r.Left;
    }

    template <typename Record> static void Program(const Record &r)
    {
        SessionState &s = Session();
        s.ProgramFile = r.File;
        s.ProgramDuration = r.Duration;
        s.ProgramParameters = r.ComLinePar;
    }

    // A movie plays as the record's own background video.
    template <typename Record> static void Movie(Record &r)
    {
        r.BV.FileName = r.File;
        r.BV.Left = r.Left;
        r.BV.Top = r.Top;
        r.BV.Width = r.Width;
        r.BV.Height = r.Height;
    }
};

} // namespace runner::engine
