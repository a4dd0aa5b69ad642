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

} // namespace runner::engine
