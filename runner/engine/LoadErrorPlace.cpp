#include "runner/engine/LoadErrorPlace.h"

#include <QDir>

namespace runner::engine {

QString LoadErrorPlace(const QString &document, int item, const QString &variable, const QString &field)
{
    if (document.isEmpty())
        return {};
    QString place = QStringLiteral("\n\nIn ") + QDir::toNativeSeparators(document);
    if (item > 0) {
        place += QStringLiteral(", item ") + QString::number(item);
        if (!variable.trimmed().isEmpty())
            place += QStringLiteral(" (") + variable.trimmed() + u')';
    }
    if (!field.isEmpty())
        place += QStringLiteral(", field ") + field;
    return place + u'.';
}

bool IsFieldValueError(int errorNumber)
{
    return errorNumber == 94 || errorNumber == 13 || errorNumber == 6;
}

} // namespace runner::engine
