#include "runner/engine/FileHelpers.h"

#include "runner/engine/NumberRules.h"
#include "runner/engine/RoutineError.h"

#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace runner::engine {

namespace {

bool endsWithSeparator(const QString &path)
{
    return path.endsWith(u'\\') || path.endsWith(u'/');
}

QString rootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return QString();
}

// The registry's text rule: trimmed, then one trailing blank or NUL dropped,
// then trailing blanks once more.
QString registryText(QString text)
{
    if (text.size() > 1) {
        text = text.trimmed();
        if (text.endsWith(u' ') || text.endsWith(QChar(0)))
            text.chop(1);
    }
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

QString MissingValueCode(const QStringList &lines)
{
    QString code;
    if (!lines.isEmpty()) {
        // The code goes into every data row and the syntax files: a lone CR
        // ends its line, and no other control character is kept.
        QString line = lines.first().section(u'\r', 0, 0);
        line.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        code = line.section(u',', 0, 0).trimmed();
        if (code.size() >= 2 && code.startsWith(u'"') && code.endsWith(u'"'))
            code = code.mid(1, code.size() - 2);
    }
    const double number = NumberRules::LeadingNumberOrInfinity(code);
    if (code.isEmpty() || number == 0 || !std::isfinite(number))
        code = QStringLiteral("99");
    return code.trimmed();
}

qint32 FileExists(const QString &path)
{
    const QString native = platform::PathHelper::toNative(path);
    const qsizetype slash = native.lastIndexOf(u'/');
    QString folder;
    QString file;
    if (slash >= 0 && slash < native.size() - 1) {
        folder = slash == 0 ? QStringLiteral("/") : native.left(slash);
        file = native.mid(slash + 1);
    } else {
        folder = QDir::currentPath();
        file = native;
    }
    if (file.isEmpty())
        return 0;
    const QString found = platform::PathHelper::resolve(platform::PathHelper::join(folder, file));
    const QFileInfo info(found);
    if (!info.isFile())
        return 0;
    return qint32(info.absoluteFilePath().size() + 1);
}

qint16 MakeAndEnterFolder(QString &path, qint16 stay)
{
    const QString remembered = QDir::currentPath();
    qint16 result = 0;
    QString entered;

    const QString native = platform::PathHelper::toNative(path);
    if (platform::PathHelper::isAbsolute(native)) {
        const QStringList names = native.split(u'/', Qt::SkipEmptyParts);
        entered = QStringLiteral("/");
        result = -1;
        int level = 0;
        for (const QString &name : names) {
            if (++level > 20) {
                result = 0;
                break;
            }
            // An existing folder is entered whatever its letter case, as on the
            // system the documents come from.
            QString next = platform::PathHelper::resolve(platform::PathHelper::join(entered, name));
            if (!QFileInfo(next).isDir()) {
                next = QDir(entered).filePath(name);
                if (!QDir().mkdir(next) && !QFileInfo(next).isDir()) {
                    result = 0;
                    break;
                }
            }
            entered = QDir::cleanPath(next);
        }
    }

    if (stay == 0)
        QDir::setCurrent(remembered);
    else if (!entered.isEmpty())
        QDir::setCurrent(entered);

    // The caller's path never ends with a separator afterwards; the root
    // itself stays the root rather than becoming an empty path.
    if (endsWithSeparator(path) && path.size() > 1)
        path.chop(1);
    return result;
}

QString ColourToHtmlHex(const QString &colour)
{
    const QString text = colour.trimmed();
    double number = 0;
    if (text.startsWith(u'&')) {
        number = NumberRules::LeadingNumber(text);
    } else {
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            throw RoutineError::typeMismatch();
    }
    const quint32 value = quint32(NumberRules::ToInt32(number));
    const QString digits = QString(QStringLiteral("00000") + QString::number(value, 16).toUpper()).right(6);
    return digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2);
}

void RecycleFile(const QString &path)
{
    const QString found = platform::PathHelper::resolve(path);
    if (QFileInfo::exists(found))
        QFile::moveToTrash(found);
}

void OpenHelpTopic(const QString &topic)
{
    const QString page =
        platform::PathHelper::resolve(platform::PathHelper::programPath(QStringLiteral("\\help\\html\\") + topic));
    platform::ProcessLauncher::instance().openWithDesktop(page);
}

QVariant ReadRegistryValue(RegistryRoot root, const QString &subKey, const QString &valueName,
                           const QVariant &defaultValue)
{
    const QString application = QString::fromUtf16(RegistryApplication);
    const QString section = rootName(root) + u'\\' + subKey;
    const QString key = valueName.isEmpty() ? QStringLiteral("@") : valueName;

    const QStringList keys = platform::SettingsStore::keys(application, section);
    for (const QString &stored : keys) {
        if (stored.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        const QString value = platform::SettingsStore::GetSetting(application, section, stored);
        if (value.startsWith(u"dword:", Qt::CaseInsensitive)) {
            bool ok = false;
            const qint64 number = value.mid(6).trimmed().toLongLong(&ok);
            if (!ok || number < -2147483648LL || number > 4294967295LL)
                return defaultValue;
            return QVariant(qint32(quint32(number)));
        }
        return registryText(value);
    }

    // Program paths come from the programs installed on PATH when nobody
    // recorded one.
    static const QString appPaths = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\");
    if (root == RegistryRoot::LocalMachine && subKey.startsWith(appPaths, Qt::CaseInsensitive)) {
        const QString program = subKey.mid(appPaths.size());
        platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
        QString found = launcher.findProgram(program);
        if (found.isEmpty() && program.endsWith(u".exe", Qt::CaseInsensitive))
            found = launcher.findProgram(program.chopped(4).toLower());
        if (!found.isEmpty()) {
            if (valueName.isEmpty())
                return found;
            if (valueName.compare(u"Path", Qt::CaseInsensitive) == 0)
                return QFileInfo(found).absolutePath();
        }
    }
    return defaultValue;
}

} // namespace runner::engine
