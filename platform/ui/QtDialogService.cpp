#include "platform/ui/QtDialogService.h"

#include "platform/ui/CodePageInput.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

// Off by default; its debug lines say when a box is up (for drivers of real runs).
Q_LOGGING_CATEGORY(lcDialogs, "sorvanta.dialogs", QtInfoMsg)

namespace platform {

namespace {

constexpr int iconMask = 0x70;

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
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel))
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
    qWarning("No window can be shown here: %s", qUtf8Printable(Msg::readable(text)));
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

QString runFileDialog(QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode, const QString &caption,
                      const QString &folder, const QString &filter)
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

int QtDialogService::MsgBox(const QString &prompt, int flags, const QString &title)
{
    if (!canShowWidgets(prompt))
        return Msg::defaultResultOf(flags);
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(titleOr(title));
    box.setText(Msg::readable(prompt));
    box.setIcon(iconOf(flags));
    if (flags & Msg::SystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);

    const QList<int> results = Msg::resultsOf(flags);
    QList<QAbstractButton *> buttons;
    for (int result : results)
        buttons << box.addButton(standardButtonOf(result));
    box.setDefaultButton(static_cast<QPushButton *>(buttons.at(results.indexOf(Msg::defaultResultOf(flags)))));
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

QString QtDialogService::InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (!canShowWidgets(prompt))
        return {};
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(titleOr(title));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(Msg::readable(prompt));
    dialog.setTextValue(defaultText);
    // Every answer typed here (a specified choice, a subject ID) is stored in
    // the Windows-1252 data files.
    if (auto *box = dialog.findChild<QLineEdit *>())
        CodePageInput::restrict(box);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QString QtDialogService::GetOpenFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return runFileDialog(QFileDialog::AcceptOpen, QFileDialog::ExistingFile, caption, folder, filter);
}

QString QtDialogService::GetSaveFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return runFileDialog(QFileDialog::AcceptSave, QFileDialog::AnyFile, caption, folder, filter);
}

QString QtDialogService::GetExistingFolder(const QString &caption, const QString &folder)
{
    return runFileDialog(QFileDialog::AcceptOpen, QFileDialog::Directory, caption, folder, {});
}

} // namespace platform
