#include "runner/items/text/TextAnswerFiles.h"

#include "platform/DialogService.h"
#include "platform/FileAccess.h"
#include "platform/PathHelper.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/output/DataFileSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace runner::items {

using namespace Qt::StringLiterals;
namespace datafiles = output::datafiles;

Q_DECLARE_LOGGING_CATEGORY(lcTextItems)

namespace {

void report(const QString &text)
{
    qCWarning(lcTextItems) << text;
    platform::MsgBox(text, platform::Msg::OkOnly | platform::Msg::Information);
}

QString notFound(const QString &name)
{
    return u"Path "_s + platform::PathHelper::toNative(name) + u" not found."_s;
}

// The identification of a record as the essay files open it: the preference
// file is the one in use when the essay is taken.
output::DataSession essaySession()
{
    const SessionState &s = Session();
    output::DataSession session;
    session.SubjectId = s.Identity.subject().oneLine();
    session.ConditionCode = s.Identity.condition().oneLine();
    session.ExperimentPath = s.Identity.ExperimentPath;
    session.LoadedPreferenceFile = s.CurrentPreferenceFile;
    return session;
}

bool append(const QString &path, const QString &text)
{
    datafiles::AppendFile file;
    const platform::FileAccess::Result opened = file.open(path);
    if (opened != platform::FileAccess::Result::Ok) {
        if (opened == platform::FileAccess::Result::Refused)
            report(datafiles::InUseMessage(QFileInfo(path).fileName()));
        else
            report(notFound(QDir::toNativeSeparators(path)));
        return false;
    }
    file.write(text);
    if (!file.close()) {
        report(datafiles::InUseMessage(QFileInfo(path).fileName()));
        return false;
    }
    return true;
}

} // namespace

QString TextAnswerFiles::DataFolder()
{
    return QDir::cleanPath(platform::PathHelper::join(Session().Identity.DataRoot, u"data"_s));
}

QString TextAnswerFiles::InsideDataFolder(const QString &name)
{
    const QString native = platform::PathHelper::toNative(name.trimmed());
    static const QRegularExpression drive(u"^[A-Za-z]:"_s);
    if (native.isEmpty() || platform::PathHelper::isAbsolute(native) || drive.match(native).hasMatch())
        return {};
    const QString folder = DataFolder();
    const QString path = QDir::cleanPath(folder + u'/' + native);
    if (!path.startsWith(folder + u'/') || path.endsWith(u'/'))
        return {};
    return path;
}

bool TextAnswerFiles::WriteAnswerFile(const QString &file, const QString &answer)
{
    const QString path = InsideDataFolder(file);
    if (path.isEmpty() || !QFileInfo(QFileInfo(path).path()).isDir()) {
        report(notFound(file));
        return false;
    }
    if (datafiles::CheckWritable(path) == platform::FileAccess::Result::Refused ||
        !datafiles::ReplaceFile(path, u"~"_s + answer + u"\r\n"_s)) {
        report(datafiles::InUseMessage(file));
        return false;
    }
    return true;
}

QString TextAnswerFiles::EssayFile(const QString &varName)
{
    // The variable names the file; it must not name a folder too.
    if (varName.contains(u'/') || varName.contains(u'\\'))
        return {};
    const QString station = datafiles::StationSuffix(Session().Preferences.StationCode);
    return InsideDataFolder(varName + (station.isEmpty() ? QString() : u' ' + station) + u".txt"_s);
}

bool TextAnswerFiles::AppendEssay(const QString &varName, const QString &essay, const QList<qint32> *keyTimes)
{
    const QString path = EssayFile(varName);
    if (path.isEmpty()) {
        report(notFound(varName));
        return false;
    }
    const output::DataSession session = essaySession();
    QString text = essay;
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
    bool written = append(path, datafiles::QuotedIdentification(session, u", "_s) + u"\r\n"_s + text + u"\r\n"_s);
    if (keyTimes) {
        QString line = datafiles::Identification(session, u","_s);
        for (qint32 time : *keyTimes)
            line += u',' + QString::number(time);
        written = append(path.chopped(4) + u"_keypress.csv"_s, line + u"\r\n"_s) && written;
    }
    return written;
}

} // namespace runner::items
