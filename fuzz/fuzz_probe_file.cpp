// Fuzz target for the probe file ("probes.csv") that the probe task and the
// probe server read: its fields, records and sets, and the onsets drawn
// from them.
#include "FuzzCheck.h"
#include "platform/TextCodec.h"
#include "runner/items/measure/ProbeFile.h"

#include <QByteArray>
#include <QSet>

#include <algorithm>
#include <cstdint>

using namespace runner::items;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ProbeFileContent content = ProbeFile::parse(platform::TextCodec::decode(bytes));

    QSet<QString> names;
    for (const ProbeResult &result : content.Results) {
        // One result per name, and names as SPSS takes them.
        FUZZ_CHECK(!names.contains(result.Name) && result.Name.size() <= 6);
        names.insert(result.Name);
    }
    for (qsizetype i = 1; i < content.Results.size(); ++i) {
        FUZZ_CHECK(content.Results.at(i - 1).Name <= content.Results.at(i).Name);
    }
    FUZZ_CHECK(content.Sets.size() <= 32768);
    // The random value drawn for an onset, from the input itself.
    const double r = double(size % 997) / 997.0;
    for (qsizetype n = 0; n < content.Sets.size(); ++n) {
        const ProbeSet &set = content.Sets.at(n);
        FUZZ_CHECK(set.Probes.isEmpty() || set.Number == n);
        FUZZ_CHECK((content.set(int(n)) != nullptr) == !set.Probes.isEmpty());
        for (const ProbeRecord &probe : set.Probes) {
            FUZZ_CHECK(names.contains(probe.Name) && probe.Parameters.size() <= 5 && probe.responseWindow() >= 0);
            for (const double at : {0.0, r, 0.999999}) {
                const qint32 onset = ProbeFile::OnsetDelay(probe, at);
                FUZZ_CHECK(probe.OnsetMin >= probe.OnsetMax || (onset > probe.OnsetMin && onset <= probe.OnsetMax));
            }
            for (const qint16 key : probe.Keys)
                ProbeFile::StoredKey(key);
        }
    }
    return 0;
}
