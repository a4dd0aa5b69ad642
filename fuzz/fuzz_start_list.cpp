// Fuzz target for the automatic start list ("autostart.txt"): its lines as
// the codes dialog reads them, and the list written back with a pair marked
// used, which the next session reads again.
#include "FuzzCheck.h"
#include "platform/TextCodec.h"
#include "runner/engine/SessionCodes.h"
#include "runner/shell/AutoStartList.h"

#include <cstdint>

using namespace runner::engine;
using namespace runner::shell;

namespace {

// The lines as TextCodec::readLines gives them.
QStringList linesOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = linesOf(platform::TextCodec::decode(bytes));
    const AutoStartList list = AutoStartList::parse(lines);
    if (!list.error.isEmpty()) {
        FUZZ_CHECK(list.pairs.isEmpty());
        return 0;
    }
    for (const AutoStartList::Pair &pair : list.pairs)
        FUZZ_CHECK(SessionCodes::Refusal(pair.subject, pair.condition).isEmpty());
    if (list.form != AutoStartList::Form::Sequential)
        return 0;

    // The file after a session took its pair: the same pairs, that one used.
    const int chosen = list.firstUnused();
    if (chosen < 0)
        return 0;
    // Lines without a pair are not written back: a pair "select subject"
    // that they came before then opens the list, as the other form.
    if (list.pairs.first().subject.trimmed().toLower() == u"select subject")
        return 0;
    const QStringList written = list.toLines(chosen);
    const QStringList reread = linesOf(platform::TextCodec::decode(platform::TextCodec::encode(written.join(u"\r\n"))));
    const AutoStartList next = AutoStartList::parse(reread);
    FUZZ_CHECK(next.error.isEmpty() && next.form == AutoStartList::Form::Sequential);
    FUZZ_CHECK(next.pairs.size() == list.pairs.size());
    for (qsizetype i = 0; i < list.pairs.size(); ++i) {
        const AutoStartList::Pair &before = list.pairs.at(i);
        const AutoStartList::Pair &after = next.pairs.at(i);
        FUZZ_CHECK(after.used() == (before.used() || i == chosen));
        FUZZ_CHECK(after.subject == before.subject);
        FUZZ_CHECK(after.condition == before.condition + (i == chosen ? QStringLiteral("*") : QString()));
    }
    return 0;
}
