// Fuzz target for the custom-item control's item file
// ("current_question.txt"): any file as the control reads it, and the file
// the runner writes from an item, whose every field must reach the control
// in its place (a value never spills into the fields after it).
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "controls/customitem/QuestionFile.h"
#include "platform/TextCodec.h"
#include "runner/engine/SessionCode.h"
#include "runner/items/program/CustomHandOver.h"

#include <cmath>
#include <cstdint>

using namespace runner::engine;
using namespace runner::items;

using Vornik::Ques;
using Vornik::QuestionFile;

namespace {

QString throughFile(const QString &text)
{
    return platform::TextCodec::decode(platform::TextCodec::encode(text));
}

// A whole line: the value without carriage returns, trimmed.
QString wholeExpected(const QString &value)
{
    QString text = value;
    text.remove(u'\r');
    return throughFile(text.trimmed());
}

// A delimited value holding no quote reads back as it was, less its line
// breaks; one with a quote may lose its commas or be cut at a quote, but
// the fields after it stay in place all the same.
void checkText(const QString &written, const QString &read)
{
    QString text = written;
    text.remove(u'\r');
    text = text.trimmed();
    text.remove(u'\n');
    if (!text.contains(u'"'))
        FUZZ_CHECK(read == throughFile(text).trimmed() || read == throughFile(text));
}

void roundTrip(FuzzInput &input)
{
    SessionIdentity identity;
    PreferenceSet look;
    ItemRecord item;
    identity.SubjectId = input.latin1();
    identity.ConditionCode = input.latin1();
    item.Type = input.latin1();
    item.Wording = input.latin1();
    item.VarName = input.latin1();
    for (int k = 1; k <= 12; ++k) {
        item.TL[size_t(k)] = input.latin1();
        item.Skip[size_t(k)] = input.latin1();
    }
    item.BG.FileName = input.latin1();
    item.File = input.latin1();
    item.ParVal = input.latin1();
    item.SkipTo = input.latin1();
    item.Mask = input.latin1();
    look.QuestionFont.Name = input.latin1();
    look.QuestionBackColour = input.number<qint32>();
    item.Height = input.number<qint16>();
    item.Duration = input.number<qint32>();
    item.BG.Top = input.number<qint16>();
    item.WGR = input.number<qint16>();
    item.Omit = input.number<qint16>();
    item.Variables = input.number<qint16>();
    item.Probe = input.number<qint16>();
    item.WriteData = input.byte() & 1;
    item.WriteTime = input.byte() & 1;
    item.Spacing = input.number<float>();
    item.PL[1] = QString::fromUtf8(input.rest());

    const QStringList lines = CustomHandOver::ItemLines(identity, look, item);
    FUZZ_CHECK(lines.size() == CustomHandOver::ItemFileLines);
    const QString token = CustomHandOver::NewToken();
    Ques q;
    QString readToken;
    QuestionFile::parse(platform::TextCodec::decode(CustomHandOver::ItemFileBytes(lines, token)), q, readToken);

    FUZZ_CHECK(readToken == token);
    // The codes go in on one line, their control characters as blanks.
    checkText(runner::engine::SessionCode(identity.SubjectId).oneLine(), q.Subject);
    checkText(runner::engine::SessionCode(identity.ConditionCode).oneLine(), q.Condition);
    checkText(item.Type, q.Type);
    checkText(look.QuestionFont.Name, q.Style.QuesFontName);
    FUZZ_CHECK(q.Style.QuesBackColour == look.QuestionBackColour);
    FUZZ_CHECK(q.Height == item.Height && q.Duration == item.Duration);
    FUZZ_CHECK(q.Wording == wholeExpected(item.Wording));
    checkText(item.VarName, q.VarName);
    for (int k = 1; k <= 12; ++k) {
        FUZZ_CHECK(q.TL[size_t(k)] == wholeExpected(item.TL[size_t(k)]));
        checkText(item.Skip[size_t(k)], q.Skip[size_t(k)]);
    }
    FUZZ_CHECK(q.PL[1] == wholeExpected(item.PL[1]));
    checkText(item.BG.FileName, q.BG.FileName);
    FUZZ_CHECK(q.BG.Top == item.BG.Top && q.WGR == item.WGR);
    checkText(item.File, q.File);
    FUZZ_CHECK(q.ParVal == wholeExpected(item.ParVal));
    checkText(item.SkipTo, q.SkipTo);
    FUZZ_CHECK(q.WriteData == item.WriteData && q.WriteTime == item.WriteTime);
    FUZZ_CHECK(q.Omit == item.Omit && q.Probe == item.Probe && q.Variables == item.Variables);
    checkText(item.Mask, q.Mask);
    // Seven significant digits, as the file writes a single.
    if (std::isfinite(item.Spacing) && std::abs(item.Spacing) < 1e30f && std::abs(item.Spacing) > 1e-30f)
        FUZZ_CHECK(std::abs(q.Spacing - item.Spacing) <= std::abs(item.Spacing) * 1e-6f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    if (input.byte() & 1) {
        roundTrip(input);
        return 0;
    }
    // A file as it may lie in the item folder.
    Ques q;
    QString token;
    QuestionFile::parse(platform::TextCodec::decode(input.rest()), q, token);
    return 0;
}
