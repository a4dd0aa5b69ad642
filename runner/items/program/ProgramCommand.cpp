#include "runner/items/program/ProgramCommand.h"

#include <QProcess>

namespace runner::items {

QString ProgramCommand::WindowStyle(const QString &parameters, bool &maximised)
{
    QString text = parameters;
    if (text.toLower() == u"max")
        text = QStringLiteral(" max");
    maximised = text.right(4).toLower() == u" max";
    if (maximised)
        text.chop(4);
    return text;
}

bool ProgramCommand::IsLauncher(const QString &programFile)
{
    return programFile.right(14).toLower() == u"executevek.exe";
}

bool ProgramCommand::IsInquisit(const QString &programFile)
{
    return programFile.right(12).toLower() == u"inquisit.exe";
}

QString ProgramCommand::LauncherArgument(const QString &subject, const QString &condition, const QString &parameters)
{
    return u'/' + subject + u',' + condition + u',' + parameters + u",all";
}

QStringList ProgramCommand::Arguments(const QString &parameters)
{
    return QProcess::splitCommand(parameters);
}

QStringList ProgramCommand::InquisitArguments(const QString &script, const QString &subject)
{
    QString name = script;
    const auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
    if (!name.isEmpty() && isQuote(name.front()))
        name.remove(0, 1);
    if (!name.isEmpty() && isQuote(name.back()))
        name.chop(1);
    return {name, subject};
}

QString ProgramCommand::OpenCommandProgram(const QString &command)
{
    QString text = command;
    text.replace(QStringLiteral("\"%1\""), QString());
    const QStringList parts = QProcess::splitCommand(text.trimmed());
    return parts.isEmpty() ? QString() : parts.first();
}

} // namespace runner::items
