#include "runner/engine/SessionCode.h"

#include "runner/engine/TextFunctions.h"

namespace runner::engine {

QString SessionCode::oneLine() const
{
    return OneLine(m_text);
}

QString SessionCode::csvField() const
{
    return CsvField(oneLine());
}

std::optional<QString> SessionCode::pathName() const
{
    const QString trimmed = m_text.trimmed();
    if (m_text.contains(u'/') || m_text.contains(u'\\') || trimmed == u"." || trimmed == u"..")
        return std::nullopt;
    return m_text;
}

std::optional<QString> SessionCode::linkName() const
{
    if (m_text.contains(QStringLiteral("..")))
        return std::nullopt;
    for (const QChar c : m_text) {
        if (c == u'"' || c == u'\'' || c == u':' || BreaksLine(c) || c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    return pathName();
}

} // namespace runner::engine
