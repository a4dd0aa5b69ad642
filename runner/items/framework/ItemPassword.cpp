#include "runner/items/framework/ItemPassword.h"

namespace runner::items {

bool ItemPassword::Matches(const QString &typed, const QString &password)
{
    return typed.trimmed().toLower() == password.trimmed().toLower();
}

QString ItemPassword::PageText(const QString &password)
{
    Q_UNUSED(password);
    return {};
}

} // namespace runner::items
