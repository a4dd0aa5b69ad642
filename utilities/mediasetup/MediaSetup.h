#pragma once

#include <QString>

// Osterly decides by the Windows version whether the media player's
// installer must run. No Windows version exists on this platform, so the
// program only reports that nothing needs installing; the rules stay here,
// tested, for the version record they were written for.
namespace osterly::MediaSetup {

struct VersionRecord
{
    int majorVersion = 0;
    int minorVersion = 0;
    int platformId = 0; // 1 the Windows 95 family, 2 the NT family
};

QString GetWindowsVersionName(const VersionRecord &version);
// Whether a version of that name starts the installer.
bool NeedsInstaller(const QString &versionName);
// What the program says on its standard output here.
QString PlatformReport();

} // namespace osterly::MediaSetup
