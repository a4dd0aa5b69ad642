#include "runner/items/framework/ItemPassword.h"

bool ItemPassword::Matches(const QString &typed, const QString &password)
{
    return typed.trimmed().toLower() == password.trimmed().toLower();
}

QString ItemPassword::PageText(const QString &password)
{
    Q_UNUSED(password);
    return {};
}
