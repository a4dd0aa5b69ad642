#include "utilities/mediasetup/MediaSetup.h"

namespace osterly::MediaSetup {

QString GetWindowsVersionName(const VersionRecord &version)
{
    switch (version.platformId) {
    case 1:
        switch (version.minorVersion) {
        case 0:
            return QStringLiteral("Windows 95");
        case 10:
            return QStringLiteral("Windows 98");
        case 90:
            return QStringLiteral("Windows ME");
        default:
            return {};
        }
    case 2:
        switch (version.majorVersion) {
        case 3:
            return QStringLiteral("Windows NT 3.51");
        case 4:
            return QStringLiteral("Windows NT 4.0");
        case 5:
            return version.minorVersion == 0 ? QStringLiteral("Windows 2000") : QStringLiteral("Windows XP");
        default:
            return {};
        }
    default:
        return QStringLiteral("Failed");
    }
}

bool NeedsInstaller(const QString &versionName)
{
    for (const char *marker : {"95", "98", "ME", "NT"}) {
        if (versionName.contains(QLatin1String(marker), Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString PlatformReport()
{
    return QStringLiteral("Osterly: the runner plays media through the system's own multimedia framework; "
                          "there is no media player to install on this platform, and nothing was started.");
}

} // namespace osterly::MediaSetup
