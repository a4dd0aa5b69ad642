#pragma once

#include <QString>

// Background sound of an item or experiment file.
struct BackSound
{
    QString FileName;
};
