#pragma once

// A dialog service for the fuzz targets: every box is answered at once with
// its default button and counted, nothing is shown.
#include "platform/DialogService.h"

class FuzzDialogs : public platform::DialogService
{
public:
    FuzzDialogs() { platform::DialogService::setInstance(this); }
    ~FuzzDialogs() override { platform::DialogService::setInstance(nullptr); }

    int MsgBox(const QString &, int flags, const QString &) override
    {
        ++boxes;
        return platform::Msg::defaultResultOf(flags);
    }
    QString InputBox(const QString &, const QString &, const QString &) override { return {}; }
    QString GetOpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetSaveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString GetExistingFolder(const QString &, const QString &) override { return {}; }

    int boxes = 0;
};
