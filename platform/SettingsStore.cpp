#include "platform/SettingsStore.h"

#include "platform/InterProcessLock.h"
#include "platform/PathHelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

namespace platform {

namespace {

QString rootOverride; // empty: the platform's own folder

// Finds `wanted` among `names` without regard to case, preferring the exact
// spelling; returns `wanted` itself when no name matches.
QString matchName(const QStringList &names, const QString &wanted)
{
    if (names.contains(wanted))
        return wanted;
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return wanted;
}

QString sectionOnFile(QSettings &settings, const QString &section)
{
    return matchName(settings.childGroups(), section);
}

QString keyOnFile(QSettings &settings, const QString &key)
{
    return matchName(settings.childKeys(), key);
}

// Qt's settings take the file's lock for every write and would wait for a
// lock that a killed program left (half a minute and more, with no window
// yet). Such a lock is taken over here at once; a live holder is waited
// for a few seconds at most, and then the setting is not written. Once a
// holder has outlasted that wait, the saves that follow while it still holds
// the file are given up at once instead of each waiting again.
constexpr int liveHolderWaitMs = 5000;

QHash<QString, QString> &outlastingHolders()
{
    static QHash<QString, QString> holders; // settings file -> holder
    return holders;
}

bool settingsLockFree(const QString &file)
{
    const QString lockPath = file + QStringLiteral(".lock");
    QHash<QString, QString> &outlasting = outlastingHolders();
    const auto known = outlasting.constFind(file);
    if (known != outlasting.constEnd()) {
        if (InterProcessLock::clearIfStale(lockPath) || !QFileInfo::exists(lockPath) ||
            InterProcessLock(lockPath).holder() != *known)
            outlasting.remove(file);
        else
            return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!InterProcessLock::clearIfStale(lockPath) && QFileInfo::exists(lockPath)) {
        if (waited.elapsed() >= liveHolderWaitMs) {
            const QString holder = InterProcessLock(lockPath).holder();
            qWarning("The settings file %s is held by %s; the setting was not saved, nor will "
                     "others be while it holds the file.",
                     qPrintable(file), qPrintable(holder.isEmpty() ? QStringLiteral("another program") : holder));
            outlasting.insert(file, holder);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

} // namespace

QString SettingsStore::root()
{
    if (!rootOverride.isEmpty())
        return rootOverride;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/sorvanta-suite");
}

void SettingsStore::setRoot(const QString &folder)
{
    rootOverride = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString SettingsStore::fileOf(const QString &application)
{
    // The registry that this store stands in for does not tell "Sorvanta" from "sorvanta".
    return PathHelper::resolve(root() + u'/' + application + QStringLiteral(".ini"));
}

QString SettingsStore::GetSetting(const QString &application, const QString &section, const QString &key,
                                  const QString &defaultValue)
{
    QSettings settings(fileOf(application), QSettings::IniFormat);
    settings.beginGroup(sectionOnFile(settings, section));
    const QVariant value = settings.value(keyOnFile(settings, key));
    return value.isValid() ? value.toString() : defaultValue;
}

bool SettingsStore::SaveSetting(const QString &application, const QString &section, const QString &key,
                                const QString &value)
{
    if (!settingsLockFree(fileOf(application)))
        return false;
    QSettings settings(fileOf(application), QSettings::IniFormat);
    settings.beginGroup(sectionOnFile(settings, section));
    settings.setValue(keyOnFile(settings, key), value);
    settings.endGroup();
    // Other programs of the suite read these values while this one runs
    // (the custom-item hand-over), so they go to disk at once.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void SettingsStore::DeleteSetting(const QString &application, const QString &section, const QString &key)
{
    if (!settingsLockFree(fileOf(application)))
        return;
    QSettings settings(fileOf(application), QSettings::IniFormat);
    const QString group = sectionOnFile(settings, section);
    if (key.isEmpty()) {
        settings.remove(group);
    } else {
        settings.beginGroup(group);
        settings.remove(keyOnFile(settings, key));
        settings.endGroup();
    }
    settings.sync();
}

QStringList SettingsStore::keys(const QString &application, const QString &section)
{
    QSettings settings(fileOf(application), QSettings::IniFormat);
    settings.beginGroup(sectionOnFile(settings, section));
    return settings.childKeys();
}

} // namespace platform
