#include "runner/shell/fBlue.h"

#include "platform/Database.h"
#include "platform/DeferredDeletion.h"
#include "platform/DialogService.h"
#include "platform/FileAccess.h"
#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/media/MediaWindows.h"
#include "runner/shell/CompanionPrograms.h"
#include "runner/shell/PreferenceFile.h"
#include "runner/shell/RecentList.h"
#include "runner/shell/fAbout2.h"
#include "runner/shell/fCodes.h"
#include "runner/shell/fOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace runner::shell {

using platform::DialogService;
using platform::PathHelper;
using platform::SettingsStore;
namespace Msg = platform::Msg;

namespace {

const QString App = QStringLiteral("Sorvanta");
const QString Section = QStringLiteral("Settings");

QString setting(const QString &key, const QString &fallback = {})
{
    return SettingsStore::GetSetting(App, Section, key, fallback);
}

void saveSetting(const QString &key, const QString &value)
{
    SettingsStore::SaveSetting(App, Section, key, value);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A stored Boolean; a text that is neither leaves the default.
bool boolSetting(const QString &key, bool fallback)
{
    const QString text = setting(key).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number != 0 : fallback;
}

QString withoutLast(const QString &text, int count)
{
    return text.left(qMax(0, text.size() - count));
}

const QString PowerPointMessage =
    QStringLiteral("PowerPoint appears to be running.  Please close it before starting the experiment.");

struct CharacterSetItem
{
    int number;
    const char *caption;
};
constexpr CharacterSetItem CharacterSets[] = {
    {0, "Default"},
    {128, "Japanese Shift"},
    {129, "Korean (Wansung)"},
    {130, "Korean (Johab)"},
    {134, "Chinese (Simplified)"},
    {136, "Chinese (Traditional)"},
    {161, "Greek"},
    {162, "Turkish"},
    {163, "Vietnamese"},
    {177, "Hebrew"},
    {178, "Arabic"},
    {186, "Baltic"},
    {204, "Russian"},
    {222, "Thai"},
    {238, "Eastern European"},
};

QPixmap logoPicture()
{
    QPixmap pixmap(354, 169);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(200, 210, 255));
    painter.drawText(pixmap.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sorvanta"));
    return pixmap;
}

QPixmap backgroundPicture()
{
    QPixmap pixmap(632, 416);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, QColor(0, 0, 96));
    gradient.setColorAt(1, QColor(0, 0, 40));
    painter.fillRect(pixmap.rect(), gradient);
    return pixmap;
}

} // namespace

fBlue::fBlue(QWidget *parent)
    : QMainWindow(parent), Image1(new QLabel(this)), Image2(new QLabel(this)), m_clock(new QTimer(this))
{
    setObjectName(QStringLiteral("fBlue"));
    setWindowTitle(QStringLiteral("Sorvanta"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(7.8);
    setFont(font);
    resize(engine::Twips::toPixelsX(9504), engine::Twips::toPixelsY(6528));

    // The pictures only decorate: clicks and keys go to the window. The
    // dark blue is the window's own area; menus and status bar keep the
    // desktop's colours so that they stay readable.
    auto *central = new QWidget(this);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 64));
    central->setPalette(pal);
    central->setAutoFillBackground(true);
    central->installEventFilter(this);
    setCentralWidget(central);
    Image1->setParent(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(backgroundPicture());
    Image1->setGeometry(0, 0, engine::Twips::toPixelsX(9480), engine::Twips::toPixelsY(6240));
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image2->setParent(central);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(logoPicture());
    Image2->setScaledContents(true);
    Image2->setGeometry(engine::Twips::toPixelsX(600), engine::Twips::toPixelsY(600), engine::Twips::toPixelsX(5316),
                        engine::Twips::toPixelsY(2532));
    Image2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image2->hide();

    buildMenus();
    buildStatusBar();
}

fBlue::~fBlue() = default;

QAction *fBlue::addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    return item;
}

void fBlue::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *run = bar->addMenu(QStringLiteral("&Run"));
    run->setObjectName(QStringLiteral("mRun"));
    connect(addItem(run, "mRunExperiment", QStringLiteral("&Select and run an experiment"),
                    QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &fBlue::mRunExperiment_Click);
    connect(addItem(run, "mRunQuestionnaire", QStringLiteral("Select and run a single &questionnaire"),
                    QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &fBlue::mRunQuestionnaire_Click);
    connect(addItem(run, "mRepeat", QStringLiteral("&Run last selection again"), QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, [this] { mRunAgain_Click(1); });
    mFileBar = run->addSeparator();
    mFileBar->setObjectName(QStringLiteral("mFileBar"));
    mFileBar->setVisible(false);
    mblank = addItem(run, "mblank", QStringLiteral("Run a recent selection again:"));
    mblank->setVisible(false);
    for (int i = 1; i <= RecentList::MaxShown; ++i) {
        QAction *item = addItem(run, "mRunAgain", QStringLiteral("mRunAgain"));
        item->setObjectName(QStringLiteral("mRunAgain%1").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { mRunAgain_Click(i); });
        mRunAgain.append(item);
    }
    run->addSeparator()->setObjectName(QStringLiteral("mExitBar"));
    connect(addItem(run, "mExit", QStringLiteral("E&xit Sorvanta"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &fBlue::Form_Unload);

    // The data viewers, the companion programs, the preference editor, the
    // about box and the grid screens come with their own windows; until then
    // their commands are shown but not offered.
    QMenu *data = bar->addMenu(QStringLiteral("&Data"));
    data->setObjectName(QStringLiteral("mData"));
    connect(addItem(data, "mEditDataOpen", QStringLiteral("View Data")), &QAction::triggered, this,
            [] { CompanionPrograms::ViewDataFile(false); });
    connect(addItem(data, "mEditDataSPSS", QStringLiteral("View SPSS input file")), &QAction::triggered, this,
            [] { CompanionPrograms::ViewDataFile(true); });
    connect(addItem(data, "mMergeData", QStringLiteral("Merge Data Files")), &QAction::triggered, this,
            [] { CompanionPrograms::MergeDataFiles(); });
    connect(addItem(data, "mExplorer", QStringLiteral("Launch &Explorer"), QKeySequence(Qt::CTRL | Qt::Key_E)),
            &QAction::triggered, this, [] { CompanionPrograms::LaunchExplorer(); });

    QMenu *prefs = bar->addMenu(QStringLiteral("&Preferences"));
    prefs->setObjectName(QStringLiteral("mPreferences"));
    connect(addItem(prefs, "mnuQuickStyle", QStringLiteral("&QuickStyles")), &QAction::triggered, this,
            [this] { fOptions(this, true).exec(); });
    connect(addItem(prefs, "mSetOptions", QStringLiteral("Edit Preferences")), &QAction::triggered, this,
            [this] { fOptions(this, false).exec(); });
    connect(addItem(prefs, "mGetOptions", QStringLiteral("Load Other Preferences File")), &QAction::triggered, this,
            &fBlue::mGetOptions_Click);
    engine::RunnerSettings &settings = engine::Session().Settings;
    const auto toggle = [&](const char *name, const QString &caption, const QString &key, bool &field) {
        QAction *item = addItem(prefs, name, caption);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item, key, &field] { toggleSetting(item, key, field); });
        return item;
    };
    toggle("mDisableClear", QStringLiteral("Disable Clear Data"), QStringLiteral("DisableClear"),
           settings.DisableClear);
    toggle("mMuteSounds", QStringLiteral("Mute Sorvanta Sounds"), QStringLiteral("MuteSounds"), settings.MuteSounds);
    toggle("mEnhancedVideo", QStringLiteral("Use Enhanced Video"), QStringLiteral("useEnhancedVideo"),
           settings.UseEnhancedVideo);
    QMenu *charsets = prefs->addMenu(QStringLiteral("Character Set"));
    charsets->setObjectName(QStringLiteral("mCharacterSet"));
    for (const CharacterSetItem &cs : CharacterSets) {
        QAction *item = charsets->addAction(QLatin1String(cs.caption));
        item->setObjectName(QStringLiteral("mCharsets%1").arg(cs.number));
        item->setCheckable(true);
        const int number = cs.number;
        connect(item, &QAction::triggered, this, [this, number] { chooseCharacterSet(number); });
        mCharsets.append({cs.number, item});
    }
    charsets->addSeparator();
    mRightAlign = charsets->addAction(QStringLiteral("Right-Align Text"));
    mRightAlign->setObjectName(QStringLiteral("mRightAlign"));
    mRightAlign->setCheckable(true);
    connect(mRightAlign, &QAction::triggered, this, [this] {
        toggleSetting(mRightAlign, QStringLiteral("RightAlign"), engine::Session().Settings.RightAlign);
    });
    prefs->addSeparator()->setObjectName(QStringLiteral("mnuPrefBlank"));
    addItem(prefs, "mnuPrefLoad", QStringLiteral("Load:"));
    for (int i = 0; i <= 10; ++i) {
        QAction *item = addItem(prefs, "mnuPref", i == 0 ? QStringLiteral("default.svp") : QString());
        item->setObjectName(QStringLiteral("mnuPref%1").arg(i));
        item->setCheckable(true);
        item->setVisible(i == 0);
        connect(item, &QAction::triggered, this, [this, item] {
            engine::Session().CurrentPreferenceFile = item->data().toString();
            QString none;
            LoadPreferences(none);
        });
        item->setData(i == 0 ? QStringLiteral("default.svp") : QString());
        mnuPref.append(item);
    }

    // A menu-bar command of its own, without a menu.
    QAction *editor = bar->addAction(QStringLiteral("&Experiment Editor"));
    editor->setObjectName(QStringLiteral("mnuQuillet"));
    connect(editor, &QAction::triggered, this, [] { CompanionPrograms::ExperimentEditor(); });

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mHelp"));
    connect(addItem(help, "mHelpTopics", QStringLiteral("&Help Topics")), &QAction::triggered, this,
            [] { engine::OpenHelpTopic(QStringLiteral("sorvanta_overview.htm")); });
    connect(addItem(help, "mTutorial", QStringLiteral("On-Line &Tutorial")), &QAction::triggered, this,
            [] { CompanionPrograms::OnLineTutorial(); });
    connect(addItem(help, "mAboutSorvanta", QStringLiteral("&About Sorvanta")), &QAction::triggered, this,
            [] { (new fAbout2)->Load(); }); // not modal; it unloads itself
    help->addSeparator()->setObjectName(QStringLiteral("mFileBar9"));
    connect(addItem(help, "mShowLoc", QStringLiteral("Show &Location Points")), &QAction::triggered, this,
            [this] { items::MediaWindows::ShowLocationPoints(this); });
    connect(addItem(help, "mSizing", QStringLiteral("&Sizing Movies and Images")), &QAction::triggered, this,
            [this] { items::MediaWindows::ShowSizing(this); });
}

void fBlue::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    const QStringList tips{QString(), QStringLiteral("Most recent subject ID and condition "),
                           QStringLiteral("Permission to edit Word files during session"), QString(), QString()};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setToolTip(tips[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(panel, i == 0 ? 3 : 1);
        m_panels.append(panel);
    }
    m_panels[0]->setText(QStringLiteral("Ready"));
    m_clock->setTimerType(Qt::PreciseTimer);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &fBlue::updateClock);
    updateClock();
    m_clock->start();
}

void fBlue::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_panels[3]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    m_panels[4]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
}

QAction *fBlue::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void fBlue::SetStatusPanel(int panel, const QString &text)
{
    if (panel >= 1 && panel <= m_panels.size())
        m_panels[panel - 1]->setText(text);
}

QString fBlue::StatusPanel(int panel) const
{
    return panel >= 1 && panel <= m_panels.size() ? m_panels[panel - 1]->text() : QString();
}

// ---------------------------------------------------------------- load

void fBlue::Load()
{
    engine::SessionState &state = engine::Session();
    saveSetting(QStringLiteral("Path"), PathHelper::programFolder());

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        state.ScreenWidth = qint32(engine::Twips::fromPixelsX(screen->geometry().width()));
        state.ScreenHeight = qint32(engine::Twips::fromPixelsY(screen->geometry().height()));
    }

    const QString lastPath = setting(QStringLiteral("LastPath"), QDir::currentPath());
    if (QFileInfo(lastPath).isDir())
        QDir::setCurrent(lastPath);

    m_windowStateSetting = setting(QStringLiteral("WindowState"), QStringLiteral("2")).trimmed();

    engine::RunnerSettings &settings = state.Settings;
    const auto restore = [this](const char *item, const QString &key, bool &field) {
        QAction *a = action(QLatin1String(item));
        a->setChecked(boolSetting(key, a->isChecked()));
        field = a->isChecked();
    };
    restore("mMuteSounds", QStringLiteral("MuteSounds"), settings.MuteSounds);
    restore("mDisableClear", QStringLiteral("DisableClear"), settings.DisableClear);
    restore("mEnhancedVideo", QStringLiteral("useEnhancedVideo"), settings.UseEnhancedVideo);

    bool ok = false;
    const int charset = setting(QStringLiteral("CharacterSet"), QStringLiteral("-1")).trimmed().toInt(&ok);
    settings.CharacterSet = ok && charset >= -32768 && charset <= 32767 ? qint16(charset) : qint16(-1);
    checkCharacterSet(settings.CharacterSet < 1 ? 0 : settings.CharacterSet);

    mRightAlign->setChecked(boolSetting(QStringLiteral("RightAlign"), false));
    settings.RightAlign = mRightAlign->isChecked();

    state.CurrentPreferenceFile = QStringLiteral("default.svp");
    QString none;
    LoadPreferences(none);
    Image2->setVisible(!state.Preferences.HideLogo);

    ReadLastExperiment();
    RefreshPreferencesMenu();
    state.Identity.ExperimentFolder = QDir::currentPath();
    m_dialogFolder = QDir::currentPath();
}

void fBlue::ShowWindow()
{
    if (m_windowStateSetting == QLatin1String("1") || m_windowStateSetting == QLatin1String("2")) {
        // A window saved while minimised comes back maximised.
        showMaximized();
        return;
    }
    // Normal, or a state it does not know: the design size, centred. The
    // centre is taken once the window is shown, with its menu and status
    // bars laid out and its frame known.
    if (m_windowStateSetting == QLatin1String("0"))
        showNormal();
    else
        show();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

qint16 fBlue::WindowStateNumber() const
{
    if (isMinimized())
        return 1;
    if (isMaximized())
        return 2;
    return 0;
}

void fBlue::SetWindowStateNumber(qint16 state)
{
    switch (state) {
    case 1:
        showMinimized();
        break;
    case 2:
        showMaximized();
        break;
    default:
        showNormal();
        break;
    }
}

void fBlue::placePictures()
{
    Image1->setGeometry(0, 0, centralWidget()->width(), centralWidget()->height());
    const int left = Image1->x() + int(0.06 * Image1->width());
    Image2->move(left, left);
}

bool fBlue::eventFilter(QObject *watched, QEvent *event)
{
    // The window's area follows every resize but the first, which comes with its creation.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        if (m_firstResize)
            m_firstResize = false;
        else
            placePictures();
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- settings

void fBlue::toggleSetting(QAction *item, const QString &key, bool &field)
{
    // The action has already inverted its check mark.
    field = item->isChecked();
    saveSetting(key, boolText(field));
}

void fBlue::checkCharacterSet(int number)
{
    for (const auto &[n, item] : std::as_const(mCharsets))
        item->setChecked(n == number);
}

void fBlue::chooseCharacterSet(int number)
{
    checkCharacterSet(number);
    const qint16 stored = number == 0 ? qint16(-1) : qint16(number);
    engine::Session().Settings.CharacterSet = stored;
    saveSetting(QStringLiteral("CharacterSet"), QString::number(stored));
}

// ---------------------------------------------------------------- preferences

void fBlue::LoadPreferences(QString &styleName)
{
    engine::SessionState &state = engine::Session();
    DialogService &dialogs = DialogService::instance();
    const bool fileCurrent = state.CurrentFileEntry != 0;
    if (styleName.isEmpty()) {
        const QString path = PathHelper::join(PreferenceFile::stylesFolder(), state.CurrentPreferenceFile);
        if (PreferenceFile::read(PathHelper::resolve(path), state.Preferences, !fileCurrent) ==
            PreferenceFile::Result::NotFound) {
            dialogs.MsgBox(QStringLiteral("Error loading preferences file."), Msg::OkOnly,
                           QStringLiteral("File not found"));
            return; // the preferences in force still come from the file loaded before
        }
        state.LoadedPreferenceFile = state.CurrentPreferenceFile;
    } else {
        styleName = PreferenceFile::withQuickStyleExtension(styleName);
        const auto notFound = [&] {
            dialogs.MsgBox(QStringLiteral("QuickStyle file ") + styleName + QStringLiteral(" can not be found."),
                           Msg::OkOnly, QStringLiteral("File not found"));
        };
        // A document's QuickStyle names a file in one of the two folders, never one outside them.
        if (PathHelper::toNative(styleName).split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
            notFound();
            return;
        }
        const QString inExperiment = PathHelper::resolve(PathHelper::join(state.Identity.ExperimentFolder, styleName));
        if (PreferenceFile::read(inExperiment, state.Preferences, false) == PreferenceFile::Result::NotFound) {
            const QString inStyles = PathHelper::resolve(PathHelper::join(PreferenceFile::stylesFolder(), styleName));
            if (PreferenceFile::read(inStyles, state.Preferences, false) == PreferenceFile::Result::NotFound) {
                notFound();
                return;
            }
        }
    }
    if (fileCurrent)
        return;
    ShowEditModeAndLogo();
    RefreshPreferencesMenu();
}

void fBlue::ShowEditModeAndLogo()
{
    const engine::PreferenceSet &prefs = engine::Session().Preferences;
    SetStatusPanel(3, prefs.EditMode ? QStringLiteral("Edit On") : QStringLiteral("Edit Off"));
    Image2->setVisible(!prefs.HideLogo);
}

void fBlue::RefreshPreferencesMenu()
{
    const QString current = engine::Session().CurrentPreferenceFile;
    mnuPref[0]->setChecked(current.toLower() == QLatin1String("default.svp"));
    for (int i = 1; i <= 10; ++i) {
        mnuPref[i]->setText(QString());
        mnuPref[i]->setData(QString());
        mnuPref[i]->setVisible(false);
        mnuPref[i]->setChecked(false);
    }
    const QStringList names = PreferenceFile::preferenceFiles(PreferenceFile::stylesFolder());
    for (int i = 1; i <= 10 && i <= names.size(); ++i) {
        const QString &name = names[i - 1];
        mnuPref[i]->setChecked(name == current);
        const QString lower = name.toLower();
        if (lower != QLatin1String("temp.svp") && lower != QLatin1String("default.svp")) {
            QString caption = name;
            mnuPref[i]->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            mnuPref[i]->setData(name);
            mnuPref[i]->setVisible(true);
        }
    }
}

void fBlue::mGetOptions_Click()
{
    const QString chosen = DialogService::instance().GetOpenFileName(
        QStringLiteral("Load Preferences File"), PreferenceFile::stylesFolder(),
        QStringLiteral("Sorvanta Preference Files (*.svp);;All files (*)"));
    if (chosen.isEmpty())
        return;
    const QString name = QFileInfo(chosen).fileName();
    if (name.isEmpty())
        return;
    if (name.toLower() == QLatin1String("temp.svp")) {
        DialogService::instance().MsgBox(QStringLiteral("This is a temporary file and it can not be loaded."),
                                         Msg::Information);
        return;
    }
    // Only the name counts: the file is loaded from "styles", wherever it was picked.
    engine::Session().CurrentPreferenceFile = name;
    QString none;
    LoadPreferences(none);
}

// ---------------------------------------------------------------- run selection

bool fBlue::enterFolder(const QString &folder)
{
    QString path = folder;
    engine::Session().FolderResult = engine::MakeAndEnterFolder(path, -1);
    return engine::Session().FolderResult != 0;
}

void fBlue::GetDB(const QString &title, const QString &filter)
{
    engine::SessionIdentity &id = engine::Session().Identity;
    const QString chosen = DialogService::instance().GetOpenFileName(title, m_dialogFolder, filter);
    id.ExperimentPath = chosen;
    if (chosen.startsWith(QLatin1Char('*')) || chosen.startsWith(QLatin1Char(' ')))
        id.ExperimentPath.clear();
    if (id.ExperimentPath.isEmpty())
        return;
    const QFileInfo info(id.ExperimentPath);
    id.ExperimentPath = info.absoluteFilePath();
    id.ExperimentTitle = info.fileName();
    id.ExperimentFolder = info.absolutePath();
    m_dialogFolder = id.ExperimentFolder;
    enterFolder(id.ExperimentFolder);
}

void fBlue::settleChosenPath()
{
    // A path handed in from outside (the command line lower-cases it) is
    // taken as the file it names on disk, whatever its letter case.
    engine::SessionIdentity &id = engine::Session().Identity;
    const QFileInfo file(PathHelper::resolve(PathHelper::toNative(id.ExperimentPath)));
    if (!file.isFile())
        return;
    id.ExperimentPath = file.absoluteFilePath();
    // The data files are named after the title as it was handed in (a
    // command line gives it in lower case), not after the name on disk.
    if (id.ExperimentTitle.compare(file.fileName(), Qt::CaseInsensitive) != 0)
        id.ExperimentTitle = file.fileName();
    id.ExperimentFolder = file.absolutePath();
    enterFolder(id.ExperimentFolder);
}

void fBlue::mRunExperiment_Click()
{
    engine::SessionIdentity &id = engine::Session().Identity;
    if (!id.ExperimentPath.isEmpty())
        settleChosenPath();
    if (id.ExperimentPath.isEmpty())
        GetDB(QStringLiteral("Select Experimental Database to Run"),
              QStringLiteral("Experiment (*.exp);;All files (*)"));
    if (id.ExperimentPath.isEmpty())
        return;
    WriteLastExperiment();
    if (CheckPP()) {
        DialogService::instance().MsgBox(PowerPointMessage, Msg::Information);
        return;
    }
    loadCodesDialog();
}

void fBlue::mRunQuestionnaire_Click()
{
    engine::SessionIdentity &id = engine::Session().Identity;
    DialogService &dialogs = DialogService::instance();
    if (!id.ExperimentPath.isEmpty())
        settleChosenPath();
    if (id.ExperimentPath.isEmpty())
        GetDB(QStringLiteral("Select Questionnaire to Run"), QStringLiteral("Questionnaire (*.que);;All files (*)"));
    if (id.ExperimentPath.right(3).toLower() == QLatin1String("que")) {
        const QString name = withoutLast(id.ExperimentTitle, 4) + QStringLiteral("_que.exp");
        const QString target = PathHelper::join(id.ExperimentFolder, name);
        const QString source = PathHelper::programPath(QStringLiteral("\\temp.mdb"));
        if (QFileInfo::exists(target) &&
            dialogs.MsgBox(QStringLiteral("The file '") + target +
                               QStringLiteral("' already exists.  Replace it with a new single-questionnaire "
                                              "experiment for this questionnaire?"),
                           int(Msg::YesNo) + int(Msg::Question)) != Msg::Yes) {
            id.ExperimentPath.clear();
            return;
        }
        // The installed template stays untouched: the questionnaire's path
        // goes into a private copy, which then replaces the target at once.
        QString failure;
        try {
            QTemporaryDir scratch;
            const QString copy = scratch.filePath(QStringLiteral("temp.mdb"));
            if (!QFileInfo::exists(source) || !QFile::copy(source, copy))
                throw std::runtime_error("template");
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
            {
                platform::Database db = platform::Database::open(copy);
                platform::Recordset rows = db.openTable(QStringLiteral("Table1"));
                rows.moveFirst();
                // The generated experiment lies beside the questionnaire, so it
                // names it by its file name: every reader of the experiment
                // (the data layout too) finds it from the experiment's folder.
                db.updateRow(QStringLiteral("Table1"), rows.value(QStringLiteral("ID")).toLongLong(),
                             {{QStringLiteral("File"), id.ExperimentTitle}});
            }
            QFile in(copy);
            if (!in.open(QIODevice::ReadOnly) || !platform::FileAccess::replaceWith(target, in.readAll()))
                throw std::runtime_error("copy");
        } catch (const platform::DatabaseError &error) {
            failure = error.description();
        } catch (const std::exception &) {
            failure = QStringLiteral("The single-questionnaire template could not be copied.");
        }
        if (!failure.isEmpty()) {
            dialogs.MsgBox(QStringLiteral("The questionnaire can not be run on its own: '") + target +
                               QStringLiteral("' could not be written from the program's \"temp.mdb\".\n\n") + failure,
                           Msg::Exclamation);
            id.ExperimentPath.clear();
            return;
        }
        id.ExperimentPath = target;
        id.ExperimentTitle = name;
    }
    if (id.ExperimentPath.isEmpty())
        return;
    WriteLastExperiment();
    if (CheckPP()) {
        dialogs.MsgBox(PowerPointMessage, Msg::Information);
        return;
    }
    loadCodesDialog();
}

void fBlue::WriteLastExperiment()
{
    RecentList::write(RecentList::defaultFile(), engine::Session().Identity.ExperimentPath);
}

void fBlue::ReadLastExperiment()
{
    m_recent = RecentList::read(RecentList::defaultFile());
    if (!m_recent.value(0).isEmpty()) {
        mblank->setVisible(true);
        mFileBar->setVisible(true);
    }
    for (int i = 0; i < RecentList::MaxShown; ++i) {
        const QString entry = m_recent.value(i);
        if (entry.isEmpty())
            continue; // the list only grows: an item once shown keeps its entry
        QString caption = entry;
        mRunAgain[i]->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        mRunAgain[i]->setData(entry);
        mRunAgain[i]->setVisible(true);
    }
}

void fBlue::mRunAgain_Click(int index)
{
    if (index < 1 || index > mRunAgain.size())
        return;
    const QString entry = mRunAgain[index - 1]->data().toString();
    if (entry.isEmpty())
        return; // no recent run at that place
    engine::Session().Identity.ExperimentPath = entry;
    RunRecentExp();
}

void fBlue::RunRecentExp()
{
    engine::SessionIdentity &id = engine::Session().Identity;
    DialogService &dialogs = DialogService::instance();
    if (CheckPP()) {
        dialogs.MsgBox(PowerPointMessage, Msg::Information);
        return;
    }
    const QString path = PathHelper::toNative(id.ExperimentPath);
    const QString resolved = PathHelper::resolve(path);
    if (engine::FileExists(path) == 0 || !QFileInfo(resolved).isFile()) {
        dialogs.MsgBox(QStringLiteral("The requested experiment does not appear to exist any longer in the given "
                                      "location. Use the 'Select and run experiment' command to find and run the "
                                      "experiment."),
                       Msg::Exclamation);
        id.ExperimentPath.clear();
        return;
    }
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QDir::currentPath() : QFileInfo(resolved).absolutePath();
    if (!enterFolder(folder)) {
        dialogs.MsgBox(QStringLiteral("The path to the requested experiment does not appear to exist. Use the "
                                      "'Select and run experiment' command to find and run the experiment."),
                       Msg::Exclamation);
        id.ExperimentPath.clear();
        return;
    }
    // The title and folder always describe the path about to run.
    id.ExperimentFolder = folder;
    id.ExperimentTitle = QFileInfo(resolved).fileName();
    WriteLastExperiment();
    loadCodesDialog();
}

bool fBlue::CheckPP() const
{
    // The presentation program whose open window blocks a session does not run on this platform.
    return false;
}

void fBlue::loadCodesDialog()
{
    if (m_codes) {
        m_codes->hide();
        platform::DeferredDeletion::deleteLater(m_codes);
    }
    m_codes = new fCodes(this);
    m_codes->Load();
}

fCodes *fBlue::CodesDialog() const
{
    return m_codes.data();
}

void fBlue::UnloadCodesDialog()
{
    if (m_codes)
        m_codes->Unload();
}

// ---------------------------------------------------------------- keys, unload

void fBlue::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        action(QStringLiteral("mHelpTopics"))->trigger();
        return;
    }
    if (event->text() == QLatin1String("q")) {
        QGuiApplication::restoreOverrideCursor();
        Form_Unload();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void fBlue::mouseDoubleClickEvent(QMouseEvent *)
{
    Form_Unload();
}

void fBlue::closeEvent(QCloseEvent *event)
{
    event->accept();
    Form_Unload();
}

void fBlue::Form_Unload()
{
    if (m_unloading)
        return;
    m_unloading = true;
    saveSetting(QStringLiteral("LastPath"), QDir::currentPath());
    saveSetting(QStringLiteral("WindowState"), QString::number(WindowStateNumber()));
    m_clock->stop();
    hide();
    // Every other window closes without running its own unload steps.
    QApplication::closeAllWindows();
    engine::RunnerStartup::EndProcess();
}

} // namespace runner::shell
