#include "utilities/viewer/RatingData.h"

#include "platform/TextCodec.h"

#include <QFile>

#include <charconv>

#include <cmath>
#include <limits>

namespace glissard {

namespace {

constexpr int MaxSkippedFields = 10000;

// Comma-separated fields where a line end separates fields like a comma and
// a double-quoted field may hold commas. Works on the file's bytes: most
// fields are numbers, and only the texts need decoding.
class FieldReader
{
public:
    explicit FieldReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    QByteArrayView next()
    {
        const char *data = m_bytes.constData();
        const qsizetype size = m_bytes.size();
        while (m_pos < size && data[m_pos] == ' ')
            ++m_pos;
        QByteArrayView field;
        if (m_pos < size && data[m_pos] == '"') {
            const qsizetype close = m_bytes.indexOf('"', m_pos + 1);
            const qsizetype end = close < 0 ? size : close;
            field = QByteArrayView(data + m_pos + 1, end - m_pos - 1);
            m_pos = close < 0 ? end : end + 1;
            while (m_pos < size && !isSeparator(data[m_pos]))
                ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (m_pos < size && !isSeparator(data[m_pos]))
                ++m_pos;
            qsizetype last = m_pos;
            while (last > start && data[last - 1] == ' ')
                --last;
            field = QByteArrayView(data + start, last - start);
        }
        if (m_pos < size) {
            const char separator = data[m_pos++];
            if (separator == '\r' && m_pos < size && data[m_pos] == '\n')
                ++m_pos;
        }
        return field;
    }
    QString text() { return platform::TextCodec::decode(next().toByteArray()); }

private:
    static bool isSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

template <typename Number> bool parse(QByteArrayView field, Number &number)
{
    const char *end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, number);
    return error == std::errc() && stop == end && field.size() > 0;
}

QString fault(int number, const QString &description)
{
    return QStringLiteral("Error %1. %2.").arg(number).arg(description);
}

} // namespace

namespace {

QString readRatings(const QString &path, RatingFile &file)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fault(53, QStringLiteral("File not found: '%1'").arg(path));
    FieldReader fields(in.readAll());
    const auto pastEnd = [&file] {
        return fault(62, QStringLiteral("Input past end of file after rating %1").arg(file.Lines.size()));
    };
    const auto mismatch = [&file](QByteArrayView field) {
        const QString text = platform::TextCodec::decode(field.toByteArray());
        return fault(
            13,
            QStringLiteral("Type mismatch in rating %1: '%2' is not a number").arg(file.Lines.size() + 1).arg(text));
    };
    for (;;) {
        RatingLine line;
        line.Index = int(file.Lines.size()) + 1;
        // A trailing comma leaves an empty field before the next subject.
        int reads = 0;
        while (line.Subject.isEmpty() && !fields.atEnd() && reads++ <= MaxSkippedFields)
            line.Subject = fields.text();
        if (line.Subject.isEmpty())
            break; // the end of the ratings
        line.Condition = fields.text();
        line.Date = fields.text();
        line.Time = fields.text();
        qint16 *scale[3] = {&line.Low, &line.High, &line.Seconds};
        for (qint16 *number : scale) {
            if (fields.atEnd())
                return pastEnd();
            const QByteArrayView field = fields.next();
            if (!parse(field, *number) || (number == &line.Seconds && line.Seconds < 0))
                return mismatch(field);
        }
        line.Values.reserve(line.Seconds);
        for (int s = 0; s < line.Seconds; ++s) {
            if (fields.atEnd())
                return pastEnd();
            const QByteArrayView field = fields.next();
            double value = 0;
            if (!parse(field, value))
                return mismatch(field);
            line.Values << value;
        }
        file.MaxSeconds = std::max(file.MaxSeconds, int(line.Seconds));
        if (!file.Conditions.contains(line.Condition))
            file.Conditions << line.Condition;
        file.Lines << line;
    }
    return {};
}

} // namespace

QString readRatingFile(const QString &path, RatingFile &file)
{
    const QString error = readRatings(path, file);
    file.Mean = QList<double>(file.MaxSeconds, 0.0);
    return error;
}

QList<double> meanCurve(const RatingFile &file)
{
    QList<double> sum(file.MaxSeconds, 0.0);
    QList<int> count(file.MaxSeconds, 0);
    bool any = false;
    for (const RatingLine &line : file.Lines) {
        if (!line.Selected)
            continue;
        any = true;
        for (int s = 0; s < line.Values.size() && s < file.MaxSeconds; ++s) {
            if (line.Values.at(s) == -1.0)
                continue;
            sum[s] += line.Values.at(s);
            ++count[s];
        }
    }
    if (!any)
        return sum;
    for (int s = 0; s < file.MaxSeconds; ++s)
        sum[s] = count.at(s) ? sum.at(s) / count.at(s) : std::numeric_limits<double>::quiet_NaN();
    return sum;
}

QString formatHashDot00(double value)
{
    QString text = QString::number(value, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

RangeStats rangeStats(const QList<double> &mean, int from, int to)
{
    RangeStats stats;
    double total = 0;
    int n = 0;
    for (int s = from; s <= to; ++s) {
        const double value = s >= 1 && s <= mean.size() ? mean.at(s - 1) : std::nan("");
        if (!std::isnan(value)) {
            stats.row += formatHashDot00(value);
            total += value;
            ++n;
        }
        stats.row += u'\t';
    }
    if (n == 0) {
        stats.mean = stats.stdev = QStringLiteral(" ");
        return stats;
    }
    const double average = total / n;
    stats.mean = QString::number(average, 'f', 2);
    if (n < 2) {
        stats.stdev = QStringLiteral(" ");
        return stats;
    }
    double squares = 0;
    for (int s = from; s <= to; ++s) {
        const double value = s >= 1 && s <= mean.size() ? mean.at(s - 1) : std::nan("");
        if (!std::isnan(value))
            squares += (value - average) * (value - average);
    }
    stats.stdev = QString::number(std::sqrt(squares / (n - 1)), 'f', 2);
    return stats;
}

} // namespace glissard
