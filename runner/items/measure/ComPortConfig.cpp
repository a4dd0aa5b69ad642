#include "runner/items/measure/ComPortConfig.h"

#include "platform/TextCodec.h"
#include "runner/engine/NumberRules.h"
#include "runner/items/framework/EngineNames.h"

#include <cmath>

namespace runner::items {

ComPortConfig::ComPortConfig()
{
    m_keyMap = QStringList(255, QStringLiteral("0"));
    m_keyMap.append(QString());
}

ComPortConfig ComPortConfig::read(const QString &path)
{
    QStringList lines;
    if (!platform::TextCodec::readLines(path, lines))
        return {};
    return parse(lines);
}

namespace {

// A whole number of the text, or nothing when it is none.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e6)
        return std::nullopt;
    return int(NumberRules::RoundHalfEven(value));
}

} // namespace

ComPortConfig ComPortConfig::parse(const QStringList &lines)
{
    ComPortConfig config;
    if (lines.size() < 2)
        return config;
    const QStringList fields = lines.at(1).split(u',');
    const double port = NumberRules::RoundHalfEven(NumberRules::LeadingNumberOrInfinity(fields.value(0)));
    config.m_portNumber = std::abs(port) <= 1e6 ? int(port) : 0; // no port has a number beyond that
    if (fields.size() >= 5) {
        QString settings = fields.mid(1, 4).join(u',');
        settings.remove(u' ');
        config.m_settings = settings;
    }
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            continue;
        const auto code = wholeNumber(line.left(comma));
        if (!code || *code < 1 || *code > 256)
            continue;
        config.m_keyMap[*code - 1] = line.mid(comma + 1).trimmed();
    }
    return config;
}

int ComPortConfig::keyFor(const QString &received) const
{
    // What the response box sends is read as it comes: a number beyond any
    // code presses nothing.
    const double leading = NumberRules::LeadingNumberOrInfinity(received);
    const int code = std::abs(leading) < 1e6 ? int(NumberRules::RoundHalfEven(leading)) : 0;
    if (code >= 1 && code <= 256) {
        const QString entry = mapEntry(code);
        const auto key = wholeNumber(entry);
        if (!key)
            return 0; // an entry that is no number presses nothing
        if (*key > 0 && *key <= 12)
            return *key;
    }
    return code > 0 && code <= 12 ? code : 0;
}

bool ComPortConfig::parseSettings(const QString &settings, Line &line)
{
    const QStringList fields = settings.split(u',');
    if (fields.size() != 4)
        return false;
    bool baudOk = false;
    bool bitsOk = false;
    bool stopOk = false;
    line.baud = fields.at(0).toInt(&baudOk);
    line.parity = fields.at(1).isEmpty() ? QChar(u'N') : fields.at(1).at(0).toUpper();
    line.dataBits = fields.at(2).toInt(&bitsOk);
    line.stopBits = fields.at(3).toDouble(&stopOk);
    return baudOk && bitsOk && stopOk && line.baud > 0 && QStringLiteral("NEOMS").contains(line.parity);
}

} // namespace runner::items
