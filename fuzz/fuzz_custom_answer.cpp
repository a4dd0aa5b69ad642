// Fuzz target for what a custom item's program sends back: the frame of the
// copy-data channel as the receiver reads it from a connection, and the
// answer text it carries as the runner takes it apart.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "platform/CopyDataFrame.h"
#include "runner/items/program/CustomHandOver.h"

#include <cstdint>

using namespace runner::engine;
using namespace runner::items;

using platform::CopyDataFrame;

namespace {

void checkAnswer(const QByteArray &data, int variables)
{
    const CustomHandOver::Answer answer = CustomHandOver::SplitAnswer(data, variables);
    const int n = variables <= 0 ? 1 : variables;
    FUZZ_CHECK(answer.responses.size() == n && answer.responseTimes.size() == n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray received(reinterpret_cast<const char *>(data), qsizetype(size));
    CopyDataFrame frame;
    const char *why = nullptr;
    const CopyDataFrame::State state = CopyDataFrame::decode(received, frame, &why);
    // The receiver waits for more only while a frame can still come: what it
    // holds is never more than the largest frame.
    constexpr qsizetype largest = 12 + CopyDataFrame::MaxKey + 4 + CopyDataFrame::MaxData;
    FUZZ_CHECK(state != CopyDataFrame::State::Incomplete || received.size() < largest);
    FUZZ_CHECK(state != CopyDataFrame::State::Refused || why != nullptr);
    if (state == CopyDataFrame::State::Complete) {
        FUZZ_CHECK(frame.key.size() <= CopyDataFrame::MaxKey && frame.data.size() <= CopyDataFrame::MaxData);
        FUZZ_CHECK(CopyDataFrame::encode(frame.dwData, frame.key, frame.data) == received);
        // Every shorter part of a whole frame waits for the rest.
        for (const qsizetype cut :
             {qsizetype(0), qsizetype(4), qsizetype(12), received.size() / 2, received.size() - 1}) {
            CopyDataFrame part;
            FUZZ_CHECK(CopyDataFrame::decode(received.left(cut), part) == CopyDataFrame::State::Incomplete);
        }
        checkAnswer(frame.data, qint8(frame.dwData));
    }

    // The answer text alone, for an item of any number of variables.
    FuzzInput input(data, size);
    const int variables = input.number<qint8>();
    checkAnswer(input.rest(), variables);
    return 0;
}
