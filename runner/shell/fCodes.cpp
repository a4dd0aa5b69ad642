#include "runner/shell/fCodes.h"

#include "platform/DeferredDeletion.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/SessionCodes.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/shell/AutoStartList.h"
#include "runner/shell/SessionLauncher.h"
#include "runner/shell/fBlue.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace runner::shell {

using platform::DialogService;
using platform::PathHelper;
namespace Msg = platform::Msg;

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return {engine::Twips::toPixelsX(left), engine::Twips::toPixelsY(top), engine::Twips::toPixelsX(width),
            engine::Twips::toPixelsY(height)};
}

// Geometry goes into 16-bit twips; a window too large for that keeps the largest value.
qint16 toTwips16(double twips)
{
    return qint16(qBound(-32768.0, std::round(twips), 32767.0));
}

bool makeFolder(QString &folder)
{
    return engine::MakeAndEnterFolder(folder, 0) != 0;
}

} // namespace

fCodes::fCodes(fBlue *main)
    : QDialog(main, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint),
      m_main(main), SSPanel2(new QFrame(this)), TextSubject(new QLineEdit(QStringLiteral("1"), SSPanel2)),
      TextCondition(new QLineEdit(QStringLiteral("1"), SSPanel2)),
      CheckEdit(new QCheckBox(QStringLiteral(" &Edit Mode"), this)),
      cbData(new QPushButton(QStringLiteral("&Clear Data"), this)), bOK(new QPushButton(QStringLiteral("&Ok"), this)),
      cbHelp(new QPushButton(QStringLiteral("&Help"), this))
{
    setObjectName(QStringLiteral("fCodes"));
    setWindowTitle(QStringLiteral("Enter Codes"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(engine::Twips::toPixelsX(4680), engine::Twips::toPixelsY(1740));

    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setFrameShape(QFrame::Panel);
    SSPanel2->setFrameShadow(QFrame::Raised);
    SSPanel2->setGeometry(twipsRect(1800, 120, 2748, 972));
    auto *subjectLabel = new QLabel(QStringLiteral("Subject ID"), SSPanel2);
    subjectLabel->setGeometry(twipsRect(240, 100, 1005, 260));
    subjectLabel->setAlignment(Qt::AlignCenter);
    auto *conditionLabel = new QLabel(QStringLiteral("Condition"), SSPanel2);
    conditionLabel->setGeometry(twipsRect(1440, 100, 1005, 260));
    conditionLabel->setAlignment(Qt::AlignCenter);

    const auto setUpBox = [this](QLineEdit *box, const char *name, int left) {
        box->setObjectName(QLatin1String(name));
        box->setGeometry(twipsRect(left, 390, 1005, 285));
        box->setAlignment(Qt::AlignCenter);
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, QColor(0, 0, 128));
        box->setPalette(pal);
        box->installEventFilter(this);
    };
    setUpBox(TextSubject, "TextSubject", 240);
    setUpBox(TextCondition, "TextCondition", 1440);

    CheckEdit->setObjectName(QStringLiteral("CheckEdit"));
    CheckEdit->move(engine::Twips::toPixelsX(120), engine::Twips::toPixelsY(480));
    cbData->setObjectName(QStringLiteral("cbData"));
    cbData->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    cbData->setGeometry(twipsRect(120, 1170, 1500, 400));
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setGeometry(twipsRect(2640, 1170, 900, 400));
    cbHelp->setObjectName(QStringLiteral("cbHelp"));
    cbHelp->setGeometry(twipsRect(3636, 1170, 900, 400));
    // Enter belongs to the boxes; no button may take it as well.
    for (QPushButton *button : {cbData, bOK, cbHelp}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(bOK, &QPushButton::clicked, this, &fCodes::bOK_Click);
    connect(cbData, &QPushButton::clicked, this, &fCodes::cbData_Click);
    connect(CheckEdit, &QCheckBox::clicked, this, &fCodes::CheckEdit_Click);
    connect(TextSubject, &QLineEdit::returnPressed, this, [this] {
        if (TextCondition->isEnabled())
            TextCondition->setFocus(Qt::TabFocusReason);
        else
            bOK_Click();
    });
    connect(TextCondition, &QLineEdit::returnPressed, this, &fCodes::bOK_Click);
}

void fCodes::Load()
{
    engine::SessionState &state = engine::Session();
    engine::SessionIdentity &id = state.Identity;

    if (!state.CommandLine.isEmpty()) {
        cbData->setEnabled(false);
        CheckEdit->setEnabled(false);
        const auto lock = [this](QLineEdit *box, const QString &code) {
            if (code.isEmpty())
                return;
            box->setText(code);
            box->setEnabled(false);
            QPalette pal = box->palette();
            pal.setColor(QPalette::Base, SSPanel2->palette().color(QPalette::Window));
            box->setPalette(pal);
        };
        lock(TextSubject, id.SubjectId);
        lock(TextCondition, id.ConditionCode);
    }
    if (state.Settings.DisableClear)
        cbData->setEnabled(false);

    settleDataRoot();
    warnReadOnlyData();
    SessionLauncher::instance().LoadSessionWindow();

    if (!id.SubjectId.isEmpty() && !id.ConditionCode.isEmpty()) {
        m_verifySubjectId =
            PathHelper::exists(PathHelper::join(QDir::currentPath(), QStringLiteral("verifysubject.txt")));
        bOK_Click();
        return;
    }
    state.AutoStartMode = CheckAutoStart() ? -1 : 0;
    if (state.AutoStartMode && !id.SubjectId.isEmpty() && !id.ConditionCode.isEmpty()) {
        TextSubject->setText(id.SubjectId);
        TextCondition->setText(id.ConditionCode);
        bOK_Click();
        return;
    }
    // The list gave no complete pair (a select-subject match without a
    // condition): the codes are typed, and OK must take them from the boxes.
    state.AutoStartMode = 0;
    showForTypedCodes();
}

void fCodes::showForTypedCodes()
{
    engine::SessionState &state = engine::Session();
    const engine::SessionIdentity &id = state.Identity;
    if (TextSubject->isEnabled())
        TextSubject->setText(id.SubjectId.isEmpty() ? QStringLiteral("1") : id.SubjectId);
    if (TextCondition->isEnabled())
        TextCondition->setText(id.ConditionCode.isEmpty() ? QStringLiteral("1") : id.ConditionCode);
    move(engine::Twips::toPixelsX((state.ScreenWidth - engine::Twips::fromPixelsX(width())) / 2.0),
         engine::Twips::toPixelsY((state.ScreenHeight - engine::Twips::fromPixelsY(height())) / 2.0));
    CheckEdit->setChecked(state.Preferences.EditMode);
    // A command-line run keeps its main window hidden until the codes have to be typed.
    if (!m_main->isVisible())
        m_main->show();
    show();
    raise();
    activateWindow();
    (TextSubject->isEnabled() ? TextSubject : TextCondition)->setFocus(Qt::TabFocusReason);
}

bool fCodes::CheckAutoStart()
{
    engine::SessionState &state = engine::Session();
    state.AutoStartMode = 0;
    return AutoStartList::CheckAutoStart(QDir::currentPath(), state.AutoContinue != 0, state.Identity,
                                         m_verifySubjectId);
}

void fCodes::settleDataRoot()
{
    engine::SessionState &state = engine::Session();
    engine::SessionIdentity &id = state.Identity;
    const QString alternate = state.Preferences.AlternateDataFolder.trimmed();
    if (alternate.isEmpty()) {
        id.DataRoot = id.ExperimentFolder;
        return;
    }
    id.DataRoot = PathHelper::join(PathHelper::toNative(alternate),
                                   id.ExperimentTitle.left(qMax(0, int(id.ExperimentTitle.size()) - 4)));
    if (!makeFolder(id.DataRoot)) {
        DialogService::instance().MsgBox(
            QStringLiteral("The alternate data folder specified in the current preferences can not be created or "
                           "accessed. The experiment folder will be used instead (if possible)."),
            Msg::Information, QStringLiteral("Not a good thing"));
        id.DataRoot = id.ExperimentFolder;
    }
}

void fCodes::warnReadOnlyData()
{
    const QString root = engine::Session().Identity.DataRoot;
    bool readOnly = false;
    for (const char *sub : {"data", "data/byquestionnaire", "data/byvariablename"}) {
        const QDir folder(PathHelper::resolve(PathHelper::join(root, QLatin1String(sub))));
        if (!folder.exists())
            continue;
        // The read-only mark counts even for an account whose rights would
        // still let it write (root), as does a file this account cannot write.
        for (const QFileInfo &listed : folder.entryInfoList(QDir::Files)) {
            // Another station sharing the folder replaces its files by
            // renaming a finished copy over them: a file gone since the
            // listing, or a copy still being written, is not read-only.
            const QFileInfo file(listed.absoluteFilePath());
            if (!file.exists() || file.fileName().contains(u".writing-"))
                continue;
            if (!file.isWritable() || !(file.permissions() & QFileDevice::WriteOwner))
                readOnly = true;
        }
    }
    if (readOnly)
        DialogService::instance().MsgBox(
            QStringLiteral("One or more files in your data folder are set as 'read-only' and can not be modified.  "
                           "This may cause an error later on.  One way this can happen is if they were copied from "
                           "a CD or DVD.  This property can be changed by right clicking on the data folder in the "
                           "Windows Explorer, selecting 'Properties' and deselecting the 'Read-Only' option."),
            Msg::Information);
}

void fCodes::bOK_Click()
{
    engine::SessionState &state = engine::Session();
    engine::SessionIdentity &id = state.Identity;
    if (m_verifySubjectId) {
        TextCondition->setText(TextCondition->text().remove(QStringLiteral("\n\r")));
        const QString again =
            DialogService::instance().InputBox(QStringLiteral("Please re-enter Subject ID"), QStringLiteral("Verify"));
        if (again != TextSubject->text()) {
            // An automatic OK that fails the check leaves the codes to be typed.
            if (!isVisible()) {
                state.AutoStartMode = 0;
                showForTypedCodes();
            }
            TextSubject->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (!state.AutoStartMode) {
        const QString refusal = engine::SessionCodes::Refusal(TextSubject->text(), TextCondition->text());
        if (!refusal.isEmpty()) {
            DialogService::instance().MsgBox(refusal, Msg::Exclamation, QStringLiteral("Enter Codes"));
            // A code that came locked (from the command line) must be typed now.
            QLineEdit *faulty = engine::SessionCodes::IsAcceptable(TextSubject->text()) ? TextCondition : TextSubject;
            faulty->setEnabled(true);
            if (!isVisible())
                showForTypedCodes();
            faulty->setFocus(Qt::OtherFocusReason);
            return;
        }
        id.SubjectId = TextSubject->text();
        id.ConditionCode = TextCondition->text();
        state.Preferences.EditMode = CheckEdit->isChecked();
    }
    m_main->SetStatusPanel(1, id.ExperimentPath);
    m_main->SetStatusPanel(2, QStringLiteral("Sub ") + id.SubjectId + QStringLiteral(", Cond ") + id.ConditionCode);
    m_main->SetStatusPanel(3, state.Preferences.EditMode ? QStringLiteral("Edit On") : QStringLiteral("Edit Off"));

    const QRect frame = m_main->frameGeometry();
    engine::MainWindowGeometry &g = state.Geometry;
    g.Width = toTwips16(engine::Twips::fromPixelsX(frame.width()));
    g.Height = toTwips16(engine::Twips::fromPixelsY(frame.height()));
    g.Top = toTwips16(engine::Twips::fromPixelsY(frame.top()));
    g.Left = toTwips16(engine::Twips::fromPixelsX(frame.left()));
    g.WindowState = m_main->WindowStateNumber();

    hide();
    SessionLauncher::instance().ReadExperimentInfo(id.ConditionCode);
}

void fCodes::CheckEdit_Click()
{
    engine::Session().Preferences.EditMode = CheckEdit->isChecked();
    m_main->SetStatusPanel(3, CheckEdit->isChecked() ? QStringLiteral("Edit On") : QStringLiteral("Edit Off"));
}

void fCodes::cbData_Click()
{
    const int answer = DialogService::instance().MsgBox(
        QStringLiteral("Sorvanta will destroy any existing files in this experiment's 'Data' directory.  This is "
                       "recommended if you have made any changes to the experiment or if you are starting the "
                       "collection of real data."),
        int(Msg::OkCancel) + int(Msg::Information));
    if (answer != Msg::Ok)
        return;
    engine::RecycleFile(PathHelper::join(engine::Session().Identity.DataRoot, QStringLiteral("data")));
    cbData->setEnabled(false);
}

void fCodes::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    engine::SessionState &state = engine::Session();
    state.Identity.ExperimentPath.clear();
    hide();
    platform::DeferredDeletion::deleteLater(this);
    if (!state.CommandLine.isEmpty() && state.SessionStartTime == 0)
        m_main->Form_Unload();
}

void fCodes::reject() {}

void fCodes::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
}

bool fCodes::eventFilter(QObject *watched, QEvent *event)
{
    // Taking the focus selects from the caret to the end, as Shift+End would.
    if (event->type() == QEvent::FocusIn) {
        auto *box = qobject_cast<QLineEdit *>(watched);
        const bool byMouse = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
        if (box)
            QTimer::singleShot(0, box, [box, byMouse] {
                const int from = byMouse ? box->cursorPosition() : 0;
                box->setSelection(from, int(box->text().size()) - from);
            });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace runner::shell
