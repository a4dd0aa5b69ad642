#pragma once

#include "platform/DialogService.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The test service: records every box and answers from a queue.
// With no queued answer a box answers its first button (Ok, Yes, Abort, Retry)
// and an input or file dialog answers empty (cancel). Input and file dialogs
// share the text queue. A queued answer that is not a button of the box is
// still returned, with a warning.
class ScriptedDialogService final : public DialogService
{
public:
    struct Shown
    {
        enum Kind { Message, Input, OpenFile, SaveFile, Folder } kind = Message;
        QString prompt;
        QString title; // as given (empty when the caller named none)
        int flags = 0;
        QString defaultText; // InputBox
        QString folder;      // file dialogs
        QString filter;      // file dialogs
        int icon() const { return flags & 0x70; }
        int buttons() const { return flags & 0x0f; }
    };

    int MsgBox(const QString &prompt, int flags, const QString &title) override;
    QString InputBox(const QString &prompt, const QString &title, const QString &defaultText) override;
    QString GetOpenFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString GetSaveFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString GetExistingFolder(const QString &caption, const QString &folder) override;

    void queueAnswer(int result) { m_answers.append(result); }
    void queueText(const QString &text) { m_texts.append(text); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList prompts() const;
    void clear(); // forgets what was shown and every queued answer

private:
    QString takeText();

    QList<Shown> m_shown;
    QList<int> m_answers;
    QStringList m_texts;
};

} // namespace platform
