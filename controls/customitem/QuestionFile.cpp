#include "controls/customitem/QuestionFile.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>

namespace Vornik {

namespace {

constexpr int ItemLines = 98;

// Nearest whole number, halves to the even neighbour.
double rounded(double value)
{
    return std::nearbyint(value);
}

// Reads the item file's lines: a whole line up to its CR LF (a lone line
// feed stays in the value), or a delimited value, which is the quoted text
// or the text up to the first comma. Each line is read on its own, so a
// malformed line never moves the fields after it.
class LineReader
{
public:
    explicit LineReader(const QStringList &lines) : m_lines(lines) {}

    bool atEnd() const { return m_next >= m_lines.size() || m_next >= ItemLines; }

    void whole(QString &field)
    {
        if (!atEnd())
            field = m_lines.at(m_next);
        ++m_next;
    }
    void text(QString &field)
    {
        if (!atEnd())
            field = delimited(m_lines.at(m_next));
        ++m_next;
    }
    template <typename Number> void number(Number &field)
    {
        if (!atEnd()) {
            const double value = rounded(QuestionFile::leadingNumber(delimited(m_lines.at(m_next))));
            if (value >= double(std::numeric_limits<Number>::min()) &&
                value <= double(std::numeric_limits<Number>::max()))
                field = Number(value);
        }
        ++m_next;
    }
    void single(float &field)
    {
        if (!atEnd())
            field = float(QuestionFile::leadingNumber(delimited(m_lines.at(m_next))));
        ++m_next;
    }
    void boolean(bool &field)
    {
        if (!atEnd()) {
            const QString value = delimited(m_lines.at(m_next));
            field = value.compare(u"True", Qt::CaseInsensitive) == 0 ||
                    value.compare(u"#TRUE#", Qt::CaseInsensitive) == 0 || QuestionFile::leadingNumber(value) != 0;
        }
        ++m_next;
    }
    // The line after the item: the runner's credential for the answer.
    QString token() const { return m_lines.size() > ItemLines ? m_lines.at(ItemLines).trimmed() : QString(); }

private:
    static QString delimited(const QString &line)
    {
        QString value = line;
        qsizetype start = 0;
        while (start < value.size() && value.at(start) == u' ')
            ++start;
        value = value.mid(start);
        if (value.startsWith(u'"')) {
            const qsizetype close = value.indexOf(u'"', 1);
            return close < 0 ? value.mid(1) : value.mid(1, close - 1);
        }
        const qsizetype comma = value.indexOf(u',');
        return (comma < 0 ? value : value.left(comma)).trimmed();
    }

    const QStringList &m_lines;
    int m_next = 0;
};

void readStyle(LineReader &r, Style &s)
{
    r.number(s.QuesBackColour);
    r.number(s.QuesForeColour);
    r.text(s.QuesFontName);
    r.number(s.QuesFontSize);
    r.boolean(s.QuesFontItalic);
    r.boolean(s.QuesFontBold);
    r.number(s.InputBackColour);
    r.number(s.InputForeColour);
    r.text(s.InputFontName);
    r.number(s.InputFontSize);
    r.boolean(s.InputFontItalic);
    r.boolean(s.InputFontBold);
}

void readPlace(LineReader &r, BackGround &b)
{
    r.text(b.FileName);
    r.number(b.Top);
    r.number(b.Left);
    r.number(b.Width);
    r.number(b.Height);
}

void readItem(LineReader &r, Ques &q)
{
    r.text(q.Subject);
    r.text(q.Condition);
    r.text(q.Type);
    readStyle(r, q.Style);
    r.number(q.Height);
    r.number(q.Width);
    r.number(q.Top);
    r.number(q.Left);
    r.number(q.Duration);
    r.whole(q.Wording);
    r.whole(q.Wording2);
    r.text(q.VarName);
    for (int k = 1; k <= 12; ++k)
        r.whole(q.TL[size_t(k)]);
    for (int k = 1; k <= 12; ++k)
        r.whole(q.PL[size_t(k)]);
    for (int k = 1; k <= 12; ++k)
        r.text(q.Skip[size_t(k)]);
    readPlace(r, q.BG);
    r.text(q.BS.FileName);
    readPlace(r, q.BV);
    r.text(q.BvKeyFrame);
    r.text(q.BvNumFrames);
    r.number(q.WGR);
    r.number(q.BGR);
    r.number(q.WGR2);
    r.number(q.BGR2);
    r.whole(q.ComLinePar);
    r.text(q.File);
    r.whole(q.ParVal);
    r.text(q.SkipTo);
    r.boolean(q.WriteData);
    r.boolean(q.WriteRT);
    r.number(q.WriteText);
    r.text(q.Target);
    r.number(q.Omit);
    r.number(q.Onset);
    r.boolean(q.GoBackOk);
    r.boolean(q.SeenYet);
    r.single(q.Spacing);
    r.single(q.RangeLo);
    r.single(q.RangeHi);
    r.text(q.Mask);
    r.text(q.QuickStyle);
    r.number(q.Variables);
    r.text(q.Warning);
    r.text(q.TTL);
    r.boolean(q.WriteTime);
    r.number(q.Probe);
}

} // namespace

double QuestionFile::leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

void QuestionFile::parse(const QString &text, Ques &q, QString &token)
{
    QString lines = text;
    if (lines.endsWith(QStringLiteral("\r\n")))
        lines.chop(2);
    const QStringList list = lines.split(QStringLiteral("\r\n"));
    LineReader reader(list);
    readItem(reader, q);
    token = reader.token();
}

} // namespace Vornik
