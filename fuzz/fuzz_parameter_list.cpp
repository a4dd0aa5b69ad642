// Fuzz target for the parameter-list syntax of the document columns and the
// label and omitted-condition routines that read the same researcher texts.
#include "runner/engine/ParameterLists.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/SessionState.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace runner::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every byte is a character of the documents' single-byte code page.
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));

    ParameterPieceSet set;
    try {
        SplitParameterList(text, set);
        if (set.count < 0 || set.count > 10)
            std::abort();
        for (int i = set.count + 1; i <= 10; ++i) {
            if (set.pieces[size_t(i)] != u"0")
                std::abort();
        }
    } catch (const RoutineError &error) {
        // Only an eleventh piece or a number beyond range may fail.
        if (error.number() != RoutineError::SubscriptOutOfRange && error.number() != RoutineError::Overflow)
            std::abort();
        if (set.count != 0)
            std::abort();
    }

    try {
        ParseParameterList(text);
    } catch (const RoutineError &) {
    }

    // A label position 1..12 never fails, whatever the label holds.
    ExtractBraceValue(text, int(size % 12) + 1);

    Session().Identity.ConditionCode = text.left(3);
    const qint16 omitted = IsConditionOmitted(text);
    if (omitted != 0 && omitted != 1)
        std::abort();
    return 0;
}
