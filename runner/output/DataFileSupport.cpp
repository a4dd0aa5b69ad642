#include "runner/output/DataFileSupport.h"

#include "runner/engine/FileHelpers.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/TextFunctions.h"

#include "platform/DialogService.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace runner::output::datafiles {

namespace {
std::function<QDateTime()> &nowSource()
{
    static std::function<QDateTime()> source;
    return source;
}
} // namespace

QString StemBase(const QString &experimentTitle)
{
    QString base = experimentTitle.left(qMax<qsizetype>(0, experimentTitle.size() - 4));
    return base.replace(u' ', u'_');
}

QString StationSuffix(const QString &stationCode)
{
    return stationCode.trimmed();
}

QDateTime Now()
{
    return nowSource() ? nowSource()() : QDateTime::currentDateTime();
}

void setNow(std::function<QDateTime()> now)
{
    nowSource() = std::move(now);
}

QString DateText(const QDateTime &moment)
{
    QString text = QLocale().toString(moment.date(), QLocale::ShortFormat);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

QString TimeText(const QDateTime &moment)
{
    return moment.time().toString(u"HH:mm:ss"_s);
}

QString Identification(const DataSession &session, const QString &separator)
{
    const QDateTime moment = Now();
    return QStringList{session.SubjectId, session.ConditionCode, session.ExperimentPath, session.LoadedPreferenceFile,
                       DateText(moment),  TimeText(moment)}
        .join(separator);
}

QString QuotedIdentification(const DataSession &session, const QString &separator)
{
    return u"'"_s +
           Identification(session, u"\x01"_s).replace(u'\'', u'"').replace(u"\x01"_s, u"'"_s + separator + u"'"_s) +
           u"'"_s;
}

QString AnswerText(const QVariant &answer)
{
    if (!answer.isValid() || answer.isNull())
        return {};
    switch (answer.typeId()) {
    case QMetaType::QString:
        return answer.toString();
    case QMetaType::Bool:
        return answer.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::Float:
    case QMetaType::Double: {
        // A single-precision answer shows the digits a single holds (4.2, not 4.19999980926514).
        const double value = answer.typeId() == QMetaType::Float ? QString::number(answer.toFloat(), 'g', 7).toDouble()
                                                                 : answer.toDouble();
        // Always ".": a decimal comma would split the value in two fields of
        // a comma-separated file.
        return engine::NumberRules::NumberText(value);
    }
    default:
        return answer.toString();
    }
}

bool IsEmptyAnswer(const QVariant &answer)
{
    if (!answer.isValid() || answer.isNull())
        return true;
    return answer.typeId() == QMetaType::QString && answer.toString().isEmpty();
}

QString CsvNumberField(const QString &text)
{
    return engine::CsvField(OneLine(text));
}

QString CsvIdentification(const DataSession &session)
{
    const QDateTime moment = Now();
    QStringList values{session.SubjectId, session.ConditionCode, session.ExperimentPath, session.LoadedPreferenceFile,
                       DateText(moment),  TimeText(moment)};
    for (QString &value : values)
        value = engine::CsvField(OneLine(value));
    return values.join(u',');
}

QString SpssNumberValue(const QString &text)
{
    const QString value = OneLine(text).trimmed();
    for (QChar c : value) {
        if (c == u',' || c == u'\'' || c == u'"' || c.isSpace())
            return u"'"_s + Defused(value) + u"'"_s;
    }
    return value;
}

bool EndsWithLineBreak(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return true;
    file.seek(file.size() - 1);
    return file.read(1) == "\n";
}

QString Defused(const QString &text)
{
    QString defused = OneLine(text);
    defused.replace(u'\'', u'"');
    defused.replace(u',', u' ');
    return defused;
}

QString InUseMessage(const QString &fileName, bool fullStop)
{
    return u"Can't write data to "_s + fileName + u". File is currently open or in use by another program"_s +
           (fullStop ? u"."_s : QString());
}

void ShowInUse(const QString &fileName, bool fullStop)
{
    platform::MsgBox(InUseMessage(fileName, fullStop), platform::Msg::Information);
}

QString ByQuestionnaireFolder(const QString &dataRoot)
{
    return QDir::cleanPath(dataRoot + u"/data/byquestionnaire"_s);
}

QString ByVariableFolder(const QString &dataRoot)
{
    return QDir::cleanPath(dataRoot + u"/data/byvariablename"_s);
}

bool EnterFolder(const QString &folder, bool stay)
{
    QString path = folder;
    return engine::MakeAndEnterFolder(path, stay ? 1 : 0) != 0;
}

QString CurrentFolder()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

void WriteFailures::add(const QString &path, const QString &reason)
{
    // The whole path: both writers keep files of the same names. A file
    // written twice in one go (its heading, then the session's row) is
    // named once, with its first reason.
    const QString named =
        u"Can't write data to "_s + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u": "_s;
    for (const QString &line : std::as_const(m_lines))
        if (line.startsWith(named))
            return;
    m_lines.append(named + reason + u"."_s);
}

QString WriteFailures::message() const
{
    return m_lines.join(u'\n') +
           (m_lines.size() == 1 ? u"\n\nThe file was left as it was: this session's data are not in it."_s
                                : u"\n\nThese files were left as they were: this session's data are not in them."_s);
}

void WriteFailures::show()
{
    if (isEmpty())
        return;
    platform::MsgBox(message(), platform::Msg::Exclamation);
    m_lines.clear();
}

platform::FileAccess::Result AppendFile::open(const QString &path)
{
    m_text.clear();
    m_error.clear();
    m_name = QFileInfo(path).absoluteFilePath();
    return platform::FileAccess::open(m_file, path, platform::FileAccess::Mode::Append);
}

bool AppendFile::close()
{
    if (!m_file.isOpen())
        return false;
    const bool ok = platform::FileAccess::writeAndClose(m_file, platform::TextCodec::encode(m_text), &m_error);
    m_text.clear();
    return ok;
}

void AppendFile::close(WriteFailures &failures)
{
    if (m_file.isOpen() && !close())
        failures.add(m_name, m_error);
}

bool HoldsNoLine(const QString &path)
{
    return QFileInfo(path).size() == 0;
}

platform::FileAccess::Result CheckWritable(const QString &path)
{
    QFile file;
    return platform::FileAccess::open(file, path, platform::FileAccess::Mode::ReadWrite);
}

bool ReplaceFile(const QString &path, const QString &text, QString *reason)
{
    return platform::FileAccess::replaceWith(path, platform::TextCodec::encode(text), reason);
}

void ReplaceFile(const QString &path, const QString &text, WriteFailures &failures)
{
    QString reason;
    if (!ReplaceFile(path, text, &reason))
        failures.add(path, reason);
}

} // namespace runner::output::datafiles
