#include "runner/items/program/CustomHandOver.h"

#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/RoutineError.h"
#include "runner/items/framework/EngineNames.h"

#include <QRandomGenerator>

#include <cmath>

namespace runner::items {

namespace {

// A line of the file never holds a carriage return: it would end the line
// for the reader.
QString clean(const QString &value)
{
    QString text = value;
    text.remove(u'\r');
    return text.trimmed();
}

// A value read up to the first comma: one holding a comma (or opening with a
// quote) is written quoted, so that it cannot spill into the next field.
// A value holding a quote cannot be quoted; it loses its commas instead.
QString delimited(const QString &value)
{
    QString text = clean(value);
    text.remove(u'\n');
    if (!text.contains(u',') && !text.startsWith(u'"'))
        return text;
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    text.remove(u',');
    return text;
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

QString CustomHandOver::ItemFolder(const QString &file, const QString &experimentFolder)
{
    const qsizetype lastBackslash = file.lastIndexOf(u'\\');
    if (lastBackslash < 0)
        return experimentFolder + u'\\';
    if (!file.contains(u':'))
        return experimentFolder + u'\\' + file.left(lastBackslash + 1);
    return file.left(lastBackslash + 1);
}

QString CustomHandOver::BooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString CustomHandOver::SingleText(float value)
{
    // Seven significant digits, as a single-precision number prints.
    QString text = QString::number(double(value), 'g', 7).toUpper();
    if (text.contains(u'E')) {
        // 1E+20, 1E-05: the exponent keeps its sign and at least two digits.
        const qsizetype e = text.indexOf(u'E');
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent.startsWith(u'-') ? u'-' : u'+';
        exponent.remove(u'+').remove(u'-');
        while (exponent.size() < 2)
            exponent.prepend(u'0');
        text = mantissa + u'E' + sign + exponent;
    }
    return text;
}

QString CustomHandOver::FontSizeText(float size)
{
    QString text = QString::number(double(size), 'f', 4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QStringList CustomHandOver::ItemLines(const SessionIdentity &identity, const PreferenceSet &look,
                                      const ItemRecord &item)
{
    QStringList lines;
    lines.reserve(ItemFileLines);
    const auto text = [&](const QString &value) { lines.append(delimited(value)); };
    const auto whole = [&](const QString &value) { lines.append(clean(value)); };
    const auto num = [&](qint64 value) { lines.append(number(value)); };
    const auto font = [&](const PreferenceFont &f) {
        text(f.Name);
        lines.append(FontSizeText(f.Size));
        lines.append(BooleanText(f.Italic));
        lines.append(BooleanText(f.Bold));
    };

    text(identity.subject().oneLine());
    text(identity.condition().oneLine());
    text(item.Type);
    num(look.QuestionBackColour);
    num(look.QuestionTextColour);
    font(look.QuestionFont);
    num(look.ResponseBackColour);
    num(look.ResponseTextColour);
    font(look.ResponseFont);
    num(item.Height);
    num(item.Width);
    num(item.Top);
    num(item.Left);
    num(item.Duration);
    whole(item.Wording);
    whole(item.Wording2);
    text(item.VarName);
    for (int k = 1; k <= 12; ++k)
        whole(item.TL[size_t(k)]);
    for (int k = 1; k <= 12; ++k)
        whole(item.PL[size_t(k)]);
    for (int k = 1; k <= 12; ++k)
        text(item.Skip[size_t(k)]);
    text(item.BG.FileName);
    num(item.BG.Top);
    num(item.BG.Left);
    num(item.BG.Width);
    num(item.BG.Height);
    text(item.BS.FileName);
    text(item.BV.FileName);
    num(item.BV.Top);
    num(item.BV.Left);
    num(item.BV.Width);
    num(item.BV.Height);
    num(item.BvKeyFrame);
    num(item.BvNumFrames);
    num(item.WGR);
    num(item.BGR);
    num(item.WGR2);
    num(item.BGR2);
    whole(item.ComLinePar);
    text(item.File);
    whole(item.ParVal);
    text(item.SkipTo);
    lines.append(BooleanText(item.WriteData));
    lines.append(BooleanText(item.WriteRT));
    num(item.WriteText);
    text(item.Target);
    num(item.Omit);
    num(item.Onset);
    lines.append(BooleanText(item.GoBackOk));
    lines.append(BooleanText(item.SeenYet));
    lines.append(SingleText(item.Spacing));
    lines.append(SingleText(item.RangeLo));
    lines.append(SingleText(item.RangeHi));
    text(item.Mask);
    text(item.QuickStyle);
    num(item.Variables);
    text(item.Warning);
    text(item.TTL);
    lines.append(BooleanText(item.WriteTime));
    num(item.Probe);
    return lines;
}

QString CustomHandOver::ItemFileText(const QStringList &lines, const QString &token)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    if (!token.isEmpty())
        text += token + QStringLiteral("\r\n");
    return text;
}

QByteArray CustomHandOver::ItemFileBytes(const QStringList &lines, const QString &token)
{
    return platform::TextCodec::encode(ItemFileText(lines, token));
}

QString CustomHandOver::NewToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString token;
    for (quint32 word : words)
        token += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return token;
}

CustomHandOver::Answer CustomHandOver::SplitAnswer(const QByteArray &data, int variables)
{
    const int n = variables <= 0 ? 1 : variables;
    const qsizetype nul = data.indexOf('\0');
    const QString text = platform::TextCodec::decode(nul < 0 ? data : data.left(nul));
    const QStringList parts = text.split(u',');
    const auto part = [&](int i) { return i - 1 < parts.size() ? parts.at(i - 1) : QString(); };

    Answer answer;
    for (int i = 1; i <= n; ++i) {
        answer.responses.append(part(i));
        qint32 time = 0;
        try {
            time = NumberRules::ToInt32(NumberRules::LeadingNumber(part(n + i)));
        } catch (const RoutineError &) {
            time = 0; // beyond 32 bits: no usable time
        }
        answer.responseTimes.append(time);
    }
    answer.skipTarget = 2 * n + 1 <= parts.size() ? parts.at(2 * n) : QStringLiteral("none");
    return answer;
}

} // namespace runner::items
