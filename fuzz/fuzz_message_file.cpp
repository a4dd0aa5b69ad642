// Fuzz target for the message files' record reader (code, text, comment in
// the delimited text form), over both end rules.
#include "runner/engine/MessageFile.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace runner::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool requireEndRecord : {true, false}) {
        QString table[25];
        const MessageFileResult result = ApplyMessageFile(text, requireEndRecord, table);
        if (result.records > 1001 || (result.records > 1000 && !result.limitReached))
            std::abort();
    }

    MessageFile file(text);
    QString field;
    qsizetype fields = 0;
    while (file.readField(field)) {
        // Every field read consumes input: the reader can never stall.
        if (++fields > qsizetype(size) + 1)
            std::abort();
    }
    return 0;
}
