#include "runner/items/measure/ProbeFile.h"

#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>

double ProbeRecord::parameter(int n) const
{
    // A number beyond a double's range is as unusable as none.
    const double value = NumberRules::LeadingNumberOrInfinity(parameterText(n));
    return std::isfinite(value) ? value : 0;
}

qint32 ProbeRecord::responseWindow() const
{
    const double window = parameter(4);
    return window > 0 ? qint32(std::min(NumberRules::RoundHalfEven(window), 2147483647.0)) : 3000;
}

const ProbeSet *ProbeFileContent::set(int number) const
{
    if (number < 0 || number >= Sets.size() || Sets.at(number).Probes.isEmpty())
        return nullptr;
    return &Sets.at(number);
}

QStringList ProbeFile::fields(const QString &text)
{
    QStringList out;
    qsizetype i = text.indexOf(u'\n');
    if (i < 0)
        return out;
    ++i;
    const qsizetype n = text.size();
    while (i < n) {
        // Blanks before a field, and empty lines, are passed over.
        while (i < n && (text[i] == u' ' || text[i] == u'\t'))
            ++i;
        if (i < n && (text[i] == u'\r' || text[i] == u'\n')) {
            ++i;
            continue;
        }
        if (i >= n)
            break;
        QString field;
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            field = text.mid(i + 1, (close < 0 ? n : close) - i - 1);
            i = close < 0 ? n : close + 1;
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            field = text.mid(start, i - start).trimmed();
        }
        out << field;
        if (i < n && text[i] == u',')
            ++i;
    }
    return out;
}

namespace {

qint32 wholeMs(const QString &text)
{
    const double value = NumberRules::LeadingNumberOrInfinity(text);
    return qint32(std::clamp(NumberRules::RoundHalfEven(value), -2147483648.0, 2147483647.0));
}

} // namespace

ProbeFileContent ProbeFile::parse(const QString &text)
{
    ProbeFileContent content;
    const QStringList all = fields(text);
    // The names as written before any change, so that two names that a cut
    // would make one are told apart.
    QHash<QString, QString> originalOf;
    for (qsizetype at = 0; at + 6 <= all.size(); at += 6) {
        const QStringList f = all.mid(at, 6);
        const double setValue =
            NumberRules::RoundHalfEven(NumberRules::LeadingNumberOrInfinity(f.at(0)));
        if (!(setValue >= 0 && setValue <= 32767))
            continue; // a set that no item can name
        const int setNumber = int(setValue);

        ProbeRecord probe;
        const QString original = f.at(1).trimmed();
        QString name = original;
        if (!name.isEmpty() && name.at(0) >= u'1' && name.at(0) <= u'9') {
            content.Messages.append({u"Probe variable '" + name
                                         + u"' begins with a number and will not be accepted by SPSS.  An 'x' will "
                                           u"preface the variable name for this session",
                                     QStringLiteral("Input File Error")});
            name = u'x' + name;
        }
        if (name.size() > 6) {
            content.Messages.append({u"Probe variable '" + name
                                         + u"' is longer than six characters and will not be accepted by SPSS.  The "
                                           u"variable name will be truncated for this session",
                                     QStringLiteral("Input File Error")});
            name = name.left(6);
        }
        const auto known = originalOf.constFind(name);
        if (known != originalOf.constEnd() && *known != original) {
            // Two variables cut to one name would overwrite each other's data.
            content.Messages.append({u"Probe variable '" + original + u"' becomes '" + name
                                         + u"', the name of probe variable '" + *known
                                         + u"'.  Its probes are left out for this session; give the two variables "
                                           u"names that differ in their first six characters.",
                                     QStringLiteral("Input File Error")});
            continue;
        }
        if (known == originalOf.constEnd()) {
            originalOf.insert(name, original);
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
            const double value =
                NumberRules::RoundHalfEven(NumberRules::LeadingNumberOrInfinity(piece));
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
