#include "platform/DialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

// Off by default; its debug lines say when a box is up (for drivers of real runs).
Q_LOGGING_CATEGORY(lcDialogs, "sorvanta.dialogs", QtInfoMsg)

namespace platform {

namespace {

DialogService *installedService = nullptr;

constexpr int buttonsMask = 0x0f;
constexpr int iconMask = 0x70;
constexpr int defaultMask = 0x300;

QMessageBox::StandardButton standardButtonOf(int result)
{
    switch (result) {
    case Msg::Ok:
        return QMessageBox::Ok;
    case Msg::Cancel:
        return QMessageBox::Cancel;
    case Msg::Abort:
        return QMessageBox::Abort;
    case Msg::Retry:
        return QMessageBox::Retry;
    case Msg::Ignore:
        return QMessageBox::Ignore;
    case Msg::Yes:
        return QMessageBox::Yes;
    case Msg::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon iconOf(int flags)
{
    switch (flags & iconMask) {
    case Msg::Critical:
        return QMessageBox::Critical;
    case Msg::Question:
        return QMessageBox::Question;
    case Msg::Exclamation:
        return QMessageBox::Warning;
    case Msg::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// QMessageBox would let Escape (and the title bar's close button) answer "No"
// or "Abort"; the boxes this service stands for cannot be dismissed that way.
class EscapeBlocker final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
            return true;
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Says on the log, once, that a box is up and has the keys, with its text:
// what a script that answers a real run waits for.
class UpAnnouncer final : public QObject
{
public:
    explicit UpAnnouncer(const QString &text) : m_text(text) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && !m_said) {
            m_said = true;
            qCDebug(lcDialogs) << "message box up:" << m_text;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_text;
    bool m_said = false;
};

// Widgets need a QApplication; a program without one (a console tool, a
// logic test) gets the box's text on standard error instead of a crash.
bool canShowWidgets(const QString &text)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    qWarning("No window can be shown here: %s", qUtf8Printable(text));
    return false;
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// The common dialog's "Text|*.txt;*.log|All|*.*" becomes Qt's
// "Text (*.txt *.log);;All (*.*)"; a Qt filter passes unchanged.
QString qtFilter(const QString &filter)
{
    if (!filter.contains(u'|'))
        return filter;
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.remove(trailingPatterns);
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

QString runFileDialog(QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                      const QString &caption, const QString &folder, const QString &filter)
{
    if (!canShowWidgets(caption))
        return {};
    QFileDialog dialog(QApplication::activeWindow(), caption, folder, qtFilter(filter));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(acceptMode);
    dialog.setFileMode(fileMode);
    if (fileMode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // The callers ask their own "replace?" question where one is due; Qt's
    // would make it twice.
    if (acceptMode == QFileDialog::AcceptSave)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QList<int> Msg::resultsOf(int flags)
{
    switch (flags & buttonsMask) {
    case OkCancel:
        return {Ok, Cancel};
    case AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case YesNoCancel:
        return {Yes, No, Cancel};
    case YesNo:
        return {Yes, No};
    case RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

int Msg::defaultResultOf(int flags)
{
    const QList<int> results = resultsOf(flags);
    return results.value((flags & defaultMask) >> 8, results.first());
}

DialogService &DialogService::instance()
{
    static QtDialogService qtService;
    return installedService ? *installedService : qtService;
}

void DialogService::setInstance(DialogService *service)
{
    installedService = service;
}

int QtDialogService::MsgBox(const QString &prompt, int flags, const QString &title)
{
    if (!canShowWidgets(prompt))
        return Msg::defaultResultOf(flags);
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(titleOr(title));
    box.setText(prompt);
    box.setIcon(iconOf(flags));
    if (flags & Msg::SystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    const QList<int> results = Msg::resultsOf(flags);
    QList<QAbstractButton *> buttons;
    for (int result : results)
        buttons << box.addButton(standardButtonOf(result));
    box.setDefaultButton(
        static_cast<QPushButton *>(buttons.at(results.indexOf(Msg::defaultResultOf(flags)))));
    EscapeBlocker escapeBlocker;
    if (results.contains(Msg::Cancel))
        box.setEscapeButton(buttons.at(results.indexOf(Msg::Cancel)));
    else if (results.size() == 1)
        box.setEscapeButton(buttons.first());
    else
        box.installEventFilter(&escapeBlocker);
    UpAnnouncer announcer(prompt);
    box.installEventFilter(&announcer);

    box.exec();
    const qsizetype clicked = buttons.indexOf(box.clickedButton());
    // Only a box closed from outside (the application quitting) has no clicked
    // button; it counts as its default answer.
    return clicked >= 0 ? results.at(clicked) : Msg::defaultResultOf(flags);
}

QString QtDialogService::InputBox(const QString &prompt, const QString &title,
                                  const QString &defaultText)
{
    if (!canShowWidgets(prompt))
        return {};
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(titleOr(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QString QtDialogService::GetOpenFileName(const QString &caption, const QString &folder,
                                         const QString &filter)
{
    return runFileDialog(QFileDialog::AcceptOpen, QFileDialog::ExistingFile, caption, folder,
                         filter);
}

QString QtDialogService::GetSaveFileName(const QString &caption, const QString &folder,
                                         const QString &filter)
{
    return runFileDialog(QFileDialog::AcceptSave, QFileDialog::AnyFile, caption, folder, filter);
}

QString QtDialogService::GetExistingFolder(const QString &caption, const QString &folder)
{
    return runFileDialog(QFileDialog::AcceptOpen, QFileDialog::Directory, caption, folder, {});
}

int ScriptedDialogService::MsgBox(const QString &prompt, int flags, const QString &title)
{
    m_shown.append({Shown::Message, prompt, title, flags, {}, {}, {}});
    const QList<int> results = Msg::resultsOf(flags);
    if (m_answers.isEmpty())
        return results.first();
    const int answer = m_answers.takeFirst();
    if (!results.contains(answer))
        qWarning("ScriptedDialogService: answer %d is not a button of the box \"%s\"", answer,
                 qUtf8Printable(prompt));
    return answer;
}

QString ScriptedDialogService::InputBox(const QString &prompt, const QString &title,
                                        const QString &defaultText)
{
    m_shown.append({Shown::Input, prompt, title, 0, defaultText, {}, {}});
    return takeText();
}

QString ScriptedDialogService::GetOpenFileName(const QString &caption, const QString &folder,
                                               const QString &filter)
{
    m_shown.append({Shown::OpenFile, caption, {}, 0, {}, folder, filter});
    return takeText();
}

QString ScriptedDialogService::GetSaveFileName(const QString &caption, const QString &folder,
                                               const QString &filter)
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
