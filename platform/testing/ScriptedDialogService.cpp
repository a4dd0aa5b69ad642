#include "platform/testing/ScriptedDialogService.h"

namespace platform {

int ScriptedDialogService::MsgBox(const QString &prompt, int flags, const QString &title)
{
    m_shown.append({Shown::Message, prompt, title, flags, {}, {}, {}});
    const QList<int> results = Msg::resultsOf(flags);
    if (m_answers.isEmpty())
        return results.first();
    const int answer = m_answers.takeFirst();
    if (!results.contains(answer))
        qWarning("ScriptedDialogService: answer %d is not a button of the box \"%s\"", answer, qUtf8Printable(prompt));
    return answer;
}

QString ScriptedDialogService::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    m_shown.append({Shown::Input, prompt, title, 0, defaultText, {}, {}});
    return takeText();
}

QString ScriptedDialogService::GetOpenFileName(const QString &caption, const QString &folder, const QString &filter)
{
    m_shown.append({Shown::OpenFile, caption, {}, 0, {}, folder, filter});
    return takeText();
}

QString ScriptedDialogService::GetSaveFileName(const QString &caption, const QString &folder, const QString &filter)
{
    m_shown.append({Shown::SaveFile, caption, {}, 0, {}, folder, filter});
    return takeText();
}

QString ScriptedDialogService::GetExistingFolder(const QString &caption, const QString &folder)
{
    m_shown.append({Shown::Folder, caption, {}, 0, {}, folder, {}});
    return takeText();
}

QString ScriptedDialogService::takeText()
{
    return m_texts.isEmpty() ? QString() : m_texts.takeFirst();
}

QStringList ScriptedDialogService::prompts() const
{
    QStringList result;
    for (const Shown &shown : m_shown)
        result << shown.prompt;
    return result;
}

void ScriptedDialogService::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_texts.clear();
}

} // namespace platform
