#include "runner/items/measure/ProbeFile.h"

#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"
#include "runner/items/framework/EngineNames.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace runner::items {

double ProbeRecord::parameter(int n) const
{
    // A number beyond a double's range is as unusable as none.
    const double value = NumberRules::LeadingNumberOrInfinity(parameterText(n));
    return std::isfinite(value) ? value : 0;
}

qint32 ProbeRecord::wholeParameter(int n, qint32 low, qint32 high) const
{
    return qint32(std::clamp(NumberRules::RoundHalfEven(parameter(n)), double(low), double(high)));
}

qint32 ProbeRecord::responseWindow() const
{
    return parameter(4) > 0 ? wholeParameter(4, 0, INT32_MAX) : 3000;
}

const ProbeSet *ProbeFileContent::set(int number) const
{
    if (number < 0 || number >= Sets.size() || Sets.at(number).Probes.isEmpty())
        return nullptr;
    return &Sets.at(number);
}

namespace {

struct Field
{
    QString text;
    int line = 0;          // the file's line (1 is the heading) on which the field starts
    bool endsLine = false; // a line end (or the end of the text) follows it
};

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Steps past one line end: CR LF, LF or a lone CR.
void skipLineEnd(const QString &text, qsizetype &i, int &line)
{
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
    ++i;
    ++line;
}

QList<Field> readFields(const QString &text)
{
    QList<Field> out;
    qsizetype i = text.indexOf(u'\n');
    if (i < 0)
        return out;
    ++i;
    int line = 2;
    const qsizetype n = text.size();
    // After a comma the next field has begun: a line end (or the end of the
    // text) then closes it empty, as the key list of "1,a,tone,0,0," is.
    bool fieldOpen = false;
    while (true) {
        // Blanks before a field are passed over.
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i >= n || isLineEnd(text[i])) {
            if (fieldOpen)
                out.append({QString(), line, true});
            fieldOpen = false;
            if (i >= n)
                break;
            skipLineEnd(text, i, line); // an empty line holds no field
            continue;
        }
        Field field;
        field.line = line;
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype stop = close < 0 ? n : close;
            field.text = text.mid(i + 1, stop - i - 1);
            line += int(field.text.count(u'\n'));
            i = close < 0 ? n : close + 1;
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
            field.text = text.mid(start, i - start).trimmed();
        }
        fieldOpen = i < n && text[i] == u',';
        if (fieldOpen) {
            ++i;
        } else {
            field.endsLine = true;
        }
        out.append(field);
    }
    return out;
}

qint32 wholeMs(const QString &text)
{
    const double value = NumberRules::LeadingNumberOrInfinity(text);
    return qint32(std::clamp(NumberRules::RoundHalfEven(value), -2147483648.0, 2147483647.0));
}

// The value of a text that is a number and nothing else, rounded to a whole
// number within [low, high] (a set number must be whole as written);
// nothing for any other text.
std::optional<double> strictWhole(const QString &text, double low, double high, bool asWritten = false)
{
    bool ok = false;
    const QString trimmed = text.trimmed();
    const double value = trimmed.toDouble(&ok);
    if (!ok || trimmed.isEmpty() || !std::isfinite(value))
        return std::nullopt;
    const double whole = NumberRules::RoundHalfEven(value);
    if (whole < low || whole > high || (asWritten && whole != value))
        return std::nullopt;
    return whole;
}

// A field's text as a message quotes it: a long one is cut.
QString quoted(const QString &text)
{
    constexpr qsizetype Longest = 40;
    return u'\'' + (text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text) + u'\'';
}

constexpr double Low32 = -2147483648.0;
constexpr double High32 = 2147483647.0;

QString rangeText(double low, double high)
{
    return QStringLiteral(" is beyond the range %1 to %2").arg(qint64(low)).arg(qint64(high));
}

// Why a text is not a whole number in [low, high]: " is not a number" or
// " is beyond the range ..."; empty when it is one.
QString numberFault(const QString &text, double low, double high)
{
    if (strictWhole(text, low, high))
        return {};
    return strictWhole(text, -1e300, 1e300) ? rangeText(low, high) : QStringLiteral(" is not a number");
}

// A stimulus parameter that the probe task uses as a whole number (a tone's
// length, a picture's display time, a pulse's value and port), read as the
// runner reads it (its leading number; none beyond a double's range), beyond
// that number's range: such a probe cannot be given as the file asks. Empty
// when there is none. The onsets and keys are held to their ranges as read.
QString rangeFault(const QStringList &f)
{
    QString stimulus = f.at(2);
    stimulus.remove(u' ');
    stimulus.remove(u')');
    stimulus.replace(u'(', u',');
    const QStringList pieces = stimulus.split(u',');
    const QString kind = pieces.value(0).toLower();
    struct Typed
    {
        const char16_t *kind;
        int parameter;
        double low;
        double high;
    };
    static constexpr Typed typed[] = {{u"tone", 2, Low32, High32},
                                      {u"image", 3, Low32, High32},
                                      {u"ttl", 1, -32768, 32767},
                                      {u"ttl", 2, -32768, 32767}};
    for (const Typed &t : typed) {
        if (kind != QStringView(t.kind) || t.parameter >= pieces.size())
            continue;
        const double read = NumberRules::LeadingNumberOrInfinity(pieces.at(t.parameter));
        const double value = std::isfinite(read) ? NumberRules::RoundHalfEven(read) : 0;
        if (value < t.low || value > t.high)
            return QStringLiteral("parameter %1 of the stimulus %2").arg(t.parameter).arg(quoted(f.at(2))) +
                   rangeText(t.low, t.high);
    }
    return {};
}

// The first rule of the file that the record's six fields break, in the
// order they are read; empty when it keeps them all.
QString recordFault(const QStringList &f)
{
    if (!strictWhole(f.at(0), 1, 32767, true)) {
        return QStringLiteral("the set number %1 is not a whole number from 1 to 32767").arg(quoted(f.at(0)));
    }
    QString stimulus = f.at(2);
    stimulus.remove(u' ');
    stimulus.remove(u')');
    stimulus.replace(u'(', u',');
    const QStringList pieces = stimulus.split(u',');
    if (pieces.size() > 6)
        return QStringLiteral("the stimulus %1 has more than five parameters").arg(quoted(f.at(2)));
    for (qsizetype p = 1; p < pieces.size(); ++p) {
        if (const QString fault = numberFault(pieces.at(p), Low32, High32); !fault.isEmpty())
            return QStringLiteral("parameter %1 of the stimulus %2").arg(p).arg(quoted(f.at(2))) + fault;
    }
    // An unquoted "tone(800,100)" is cut at its comma and every later field
    // moves on by one: the onset is then where the fault first shows.
    const QString cutStimulus =
        f.at(2).contains(u'(') && !f.at(2).contains(u')')
            ? QStringLiteral(" (a stimulus with several parameters is enclosed in double quotation marks)")
            : QString();
    if (const QString fault = numberFault(f.at(3), Low32, High32); !fault.isEmpty())
        return QStringLiteral("the earliest onset %1").arg(quoted(f.at(3))) + fault + cutStimulus;
    if (const QString fault = numberFault(f.at(4), Low32, High32); !fault.isEmpty())
        return QStringLiteral("the latest onset %1").arg(quoted(f.at(4))) + fault + cutStimulus;
    if (f.at(5).trimmed().isEmpty())
        return QStringLiteral("the probe names no response key");
    for (const QString &piece : f.at(5).split(u',')) {
        const std::optional<double> key = strictWhole(piece, -1e300, 1e300);
        if (!key)
            return QStringLiteral("the response key %1 is not a number").arg(quoted(piece));
        const double code = *key >= 1 && *key <= 10 ? *key + 1 : *key;
        if (code < 0 || code > 255) {
            return QStringLiteral("the response key %1 is not a keyboard code from 0 to 255").arg(quoted(piece));
        }
    }
    return rangeFault(f);
}

} // namespace

QStringList ProbeFile::fields(const QString &text)
{
    QStringList out;
    for (const Field &field : readFields(text))
        out << field.text;
    return out;
}

ProbeFileContent ProbeFile::parse(const QString &text)
{
    ProbeFileContent content;
    const QList<Field> all = readFields(text);
    // The names as written before any change, by the name that is used
    // without regard to case (as SPSS takes variable names), so that two
    // names that a cut or a letter's case would make one are told apart.
    QHash<QString, QString> originalOf;
    QHash<QString, QString> usedOf;
    int record = 0;
    for (qsizetype at = 0, next = 0; at < all.size(); at = next) {
        ++record;
        const int line = all.at(at).line;
        if (at + 6 > all.size()) {
            content.Problems.append({record, line,
                                     QStringLiteral("record %1 (line %2) ends after %3 of its six fields")
                                         .arg(record)
                                         .arg(line)
                                         .arg(all.size() - at)});
            break;
        }
        QStringList f;
        for (qsizetype k = at; k < at + 6; ++k)
            f << all.at(k).text;
        // Commas after the last field of a record, up to its line's end (a
        // sheet's empty columns), hold no record of their own.
        next = at + 6;
        const Field &last = all.at(at + 5);
        if (!last.endsLine) {
            while (next < all.size() && all.at(next).line == last.line && all.at(next).text.isEmpty()) {
                if (all.at(next++).endsLine)
                    break;
            }
        }
        if (const QString fault = recordFault(f); !fault.isEmpty()) {
            content.Problems.append(
                {record, line, QStringLiteral("record %1 (line %2): ").arg(record).arg(line) + fault});
        }

        const double setValue = NumberRules::RoundHalfEven(NumberRules::LeadingNumberOrInfinity(f.at(0)));
        if (!(setValue >= 0 && setValue <= 32767))
            continue; // a set that no item can name
        const int setNumber = int(setValue);
        // The runner reads a text leniently as its leading number, but a
        // value beyond what it is used as is no probe it can give.
        if (const QString range = rangeFault(f); !range.isEmpty()) {
            content.Messages.append({QStringLiteral("Record %1 (line %2) of the probe file: ").arg(record).arg(line) +
                                         range + QStringLiteral(".  This probe is left out for this session."),
                                     QStringLiteral("Input File Error")});
            continue;
        }

        ProbeRecord probe;
        const QString original = f.at(1).trimmed();
        QString name = original;
        if (!name.isEmpty() && name.at(0) >= u'1' && name.at(0) <= u'9') {
            content.Messages.append({u"Probe variable '" + name +
                                         u"' begins with a number and will not be accepted by SPSS.  An 'x' will "
                                         u"preface the variable name for this session",
                                     QStringLiteral("Input File Error")});
            name = u'x' + name;
        }
        if (name.size() > 6) {
            content.Messages.append({u"Probe variable '" + name +
                                         u"' is longer than six characters and will not be accepted by SPSS.  The "
                                         u"variable name will be truncated for this session",
                                     QStringLiteral("Input File Error")});
            name = name.left(6);
        }
        const QString key = name.toCaseFolded();
        const auto known = originalOf.constFind(key);
        if (known != originalOf.constEnd() && *known != original) {
            // Two variables made one would overwrite each other's data.
            const QString &other = usedOf.value(key);
            if (other == name) {
                content.Messages.append({u"Probe variable '" + original + u"' becomes '" + name +
                                             u"', the name of probe variable '" + *known +
                                             u"'.  Its probes are left out for this session; give the two "
                                             u"variables names that differ in their first six characters.",
                                         QStringLiteral("Input File Error")});
            } else {
                content.Messages.append({u"Probe variable '" + original + u"' differs from probe variable '" + *known +
                                             u"' only in the case of its letters, which SPSS does not tell "
                                             u"apart.  Its probes are left out for this session; give the two "
                                             u"variables names that differ in more than the case of letters.",
                                         QStringLiteral("Input File Error")});
            }
            continue;
        }
        if (known == originalOf.constEnd()) {
            originalOf.insert(key, original);
            usedOf.insert(key, name);
            content.Results.append({name, 0, 0, 0});
        }
        probe.Name = name;

        QString kind = f.at(2);
        kind.remove(u' ');
        kind.remove(u')');
        kind.replace(u'(', u',');
        const QStringList pieces = kind.split(u',');
        probe.Kind = pieces.value(0).toLower();
        probe.Parameters = pieces.mid(1, 5);
        if (probe.Kind == u"ttl")
            content.HasTtl = true;
        probe.OnsetMin = wholeMs(f.at(3));
        probe.OnsetMax = wholeMs(f.at(4));
        for (const QString &piece : f.at(5).split(u',', Qt::SkipEmptyParts)) {
            const double value = NumberRules::RoundHalfEven(NumberRules::LeadingNumberOrInfinity(piece));
            qint16 code = qint16(std::clamp(value, -32768.0, 32767.0));
            if (code >= 1 && code <= 10)
                ++code;
            probe.Keys.append(code);
        }

        if (setNumber >= content.Sets.size())
            content.Sets.resize(setNumber + 1);
        ProbeSet &set = content.Sets[setNumber];
        set.Number = setNumber;
        set.Probes.append(probe);
    }
    SortProbes(content.Results);
    return content;
}

bool ProbeFile::read(const QString &path, ProbeFileContent &content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    content = parse(platform::TextCodec::decode(file.readAll()));
    return true;
}

qint32 ProbeFile::OnsetDelay(const ProbeRecord &probe, double r)
{
    if (probe.OnsetMin == probe.OnsetMax)
        return probe.OnsetMin;
    // In 64 bits: the span between two onsets of the file need not fit in 32.
    const qint64 step = qint64(std::floor(r * (double(probe.OnsetMax) - probe.OnsetMin)));
    const auto [low, high] = std::minmax(probe.OnsetMin, probe.OnsetMax);
    return qint32(std::clamp<qint64>(step + 1 + probe.OnsetMin, low, high));
}

void ProbeFile::SortProbes(QList<ProbeResult> &results)
{
    std::stable_sort(results.begin(), results.end(),
                     [](const ProbeResult &a, const ProbeResult &b) { return a.Name < b.Name; });
}

qint16 ProbeFile::StoredKey(qint16 code)
{
    return code >= 2 && code <= 11 ? qint16(code - 1) : code;
}

QString ProbeFile::FolderText(const QString &path)
{
    return path.size() > 50 ? u"..." + path.right(47) : path;
}

} // namespace runner::items
