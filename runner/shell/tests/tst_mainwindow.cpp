#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/PreferenceFile.h"
#include "runner/shell/RecentList.h"
#include "runner/shell/SessionLauncher.h"
#include "runner/shell/fBlue.h"
#include "runner/shell/fCodes.h"
#include "support/RecordingSessionLauncher.h"
#include "support/ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace runner::engine;
using namespace runner::shell;

using platform::ScriptedDialogService;
using platform::SettingsStore;
using shelltest::L;
namespace Msg = platform::Msg;

namespace {
const QString App = QStringLiteral("Sorvanta");
const QString Sec = QStringLiteral("Settings");
QString stored(const char *key)
{
    return SettingsStore::GetSetting(App, Sec, QLatin1String(key));
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void settingsAtLoad_data();
    void settingsAtLoad();
    void helpKeyOpensAnInstalledPage();
    void togglesSavedAtOnce();
    void characterSet_data();
    void characterSet();
    void recentMenu();
    void runExperimentFromDialog();
    void cancelledDialogChangesNothing();
    void givenPathTakenAsOnDisk();
    void recentRunOfMissingFile();
    void singleQuestionnaire();
    void singleQuestionnaireAsksBeforeReplacing();
    void quickStyleLookup();
    void reloadDuringSessionKeepsTheRest();
    void preferencesMenu();
    void loadOtherPreferencesFile_data();
    void loadOtherPreferencesFile();
    void helpOpensPixelGrids();

private:
    std::unique_ptr<shelltest::ShellFixture> m_fixture;
    shelltest::ProgramFolder *m_program = nullptr;
    ScriptedDialogService *m_dialogs = nullptr;
    RecordingSessionLauncher *m_launcher = nullptr;
    std::unique_ptr<QTemporaryDir> m_work;

    std::unique_ptr<fBlue> loaded()
    {
        auto window = std::make_unique<fBlue>();
        window->Load();
        return window;
    }
    QString workFile(const QString &name) const { return m_work->filePath(name); }
};

void TestMainWindow::init()
{
    m_fixture = std::make_unique<shelltest::ShellFixture>();
    m_program = &m_fixture->program();
    m_dialogs = &m_fixture->dialogs();
    m_launcher = &m_fixture->launcher();
    m_work = std::make_unique<QTemporaryDir>();
}

void TestMainWindow::cleanup()
{
    m_fixture.reset();
}

void TestMainWindow::settingsAtLoad_data()
{
    QTest::addColumn<QString>("windowState");
    QTest::addColumn<bool>("maximised");
    QTest::newRow("saved minimised comes back maximised") << QStringLiteral("1") << true;
    QTest::newRow("normal") << QStringLiteral("0") << false;
    QTest::newRow("unknown keeps the design size") << QStringLiteral("7") << false;
}

void TestMainWindow::settingsAtLoad()
{
    QFETCH(QString, windowState);
    QFETCH(bool, maximised);
    SettingsStore::SaveSetting(App, Sec, QStringLiteral("WindowState"), windowState);
    SettingsStore::SaveSetting(App, Sec, QStringLiteral("MuteSounds"), QStringLiteral("True"));
    SettingsStore::SaveSetting(App, Sec, QStringLiteral("rightAlign"), QStringLiteral("True"));
    SettingsStore::SaveSetting(App, Sec, QStringLiteral("DisableClear"), QStringLiteral("rubbish"));
    SettingsStore::SaveSetting(App, Sec, QStringLiteral("LastPath"), m_work->path());

    auto window = loaded();
    window->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->isMaximized(), maximised);
    // A window that is not maximised keeps its design size, centred on the screen.
    if (!maximised) {
        const QPoint centre = window->screen()->availableGeometry().center();
        QVERIFY2((window->geometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("window at %1,%2").arg(window->x()).arg(window->y())));
    }
    QCOMPARE(Session().Settings.MuteSounds, true);
    QVERIFY(window->action(QStringLiteral("mMuteSounds"))->isChecked());
    QCOMPARE(Session().Settings.RightAlign, true);
    QCOMPARE(Session().Settings.DisableClear, false);
    QCOMPARE(QDir::currentPath(), QDir(m_work->path()).canonicalPath());
    QCOMPARE(Session().Identity.ExperimentFolder, QDir::currentPath());
    QCOMPARE(stored("Path"), m_program->path());
    QCOMPARE(window->StatusPanel(1), QStringLiteral("Ready"));
    QCOMPARE(window->StatusPanel(3), QStringLiteral("Edit Off")); // from default.svp
    QCOMPARE(Session().CurrentPreferenceFile, QStringLiteral("default.svp"));
}

void TestMainWindow::helpKeyOpensAnInstalledPage()
{
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    auto window = loaded();
    window->ShowWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    QCOMPARE(launcher.opened.size(), 1);
    const QString page = QDir(m_program->path()).relativeFilePath(launcher.opened.first());
    QCOMPARE(page, QStringLiteral("help/html/sorvanta_overview.htm"));
    // The page is installed beside the program, as the editor's pages are.
    QVERIFY(QFileInfo(QStringLiteral(SUITE_OUTPUT_DIR "/") + page).isFile());
}

void TestMainWindow::togglesSavedAtOnce()
{
    auto window = loaded();
    QAction *mute = window->action(QStringLiteral("mMuteSounds"));
    mute->trigger();
    QCOMPARE(stored("MuteSounds"), QStringLiteral("True"));
    QCOMPARE(Session().Settings.MuteSounds, true);
    mute->trigger();
    QCOMPARE(stored("MuteSounds"), QStringLiteral("False"));
    window->action(QStringLiteral("mDisableClear"))->trigger();
    QCOMPARE(stored("DisableClear"), QStringLiteral("True"));
    window->action(QStringLiteral("mEnhancedVideo"))->trigger();
    QCOMPARE(stored("useEnhancedVideo"), QStringLiteral("True"));
    QCOMPARE(Session().Settings.UseEnhancedVideo, true);
    window->action(QStringLiteral("mRightAlign"))->trigger();
    QCOMPARE(stored("RightAlign"), QStringLiteral("True"));
    QCOMPARE(SettingsStore::keys(App, Sec).filter(QStringLiteral("rightalign"), Qt::CaseInsensitive).size(), 1);
}

void TestMainWindow::characterSet_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("Default") << 0 << QStringLiteral("-1");
    QTest::newRow("Greek") << 161 << QStringLiteral("161");
}

void TestMainWindow::characterSet()
{
    QFETCH(int, chosen);
    QFETCH(QString, saved);
    SettingsStore::SaveSetting(App, Sec, QStringLiteral("CharacterSet"), QStringLiteral("5")); // names no item
    auto window = loaded();
    QCOMPARE(Session().Settings.CharacterSet, qint16(5));
    const auto checked = [&] {
        QStringList names;
        for (QAction *a : window->findChildren<QAction *>()) {
            if (a->objectName().startsWith(QStringLiteral("mCharsets")) && a->isChecked())
                names << a->text();
        }
        return names;
    };
    QVERIFY(checked().isEmpty());
    window->action(QStringLiteral("mCharsets%1").arg(chosen))->trigger();
    QCOMPARE(stored("CharacterSet"), saved);
    QCOMPARE(checked(), L({chosen == 0 ? "Default" : "Greek"}));
    QCOMPARE(Session().Settings.CharacterSet, qint16(saved.toInt()));
}

void TestMainWindow::recentMenu()
{
    {
        auto window = loaded();
        QVERIFY(!window->action(QStringLiteral("mblank"))->isVisible());
        QVERIFY(!window->action(QStringLiteral("mFileBar"))->isVisible());
        QVERIFY(!window->action(QStringLiteral("mRunAgain1"))->isVisible());
        window->action(QStringLiteral("mRepeat"))->trigger(); // nothing to repeat
        QVERIFY(Session().Identity.ExperimentPath.isEmpty());
        QVERIFY(!window->CodesDialog());
    }
    QVERIFY(platform::TextCodec::writeLines(m_program->file(QStringLiteral("ini/lastexp.ini")),
                                            L({"/x/one & two.exp", "/x/b.exp", "", "/x/d.exp"})));
    auto window = loaded();
    QVERIFY(window->action(QStringLiteral("mblank"))->isVisible());
    QCOMPARE(window->action(QStringLiteral("mRunAgain1"))->text(), QStringLiteral("/x/one && two.exp"));
    QVERIFY(window->action(QStringLiteral("mRunAgain2"))->isVisible());
    QVERIFY(!window->action(QStringLiteral("mRunAgain3"))->isVisible());
    QVERIFY(window->action(QStringLiteral("mRunAgain4"))->isVisible());
}

void TestMainWindow::runExperimentFromDialog()
{
    const QString exp = workFile(QStringLiteral("Mood.exp"));
    QVERIFY(shelltest::writeBytes(exp, "x"));
    auto window = loaded();
    m_dialogs->queueText(exp);
    window->action(QStringLiteral("mRunExperiment"))->trigger();

    const SessionIdentity &id = Session().Identity;
    QCOMPARE(m_dialogs->shown().first().prompt, QStringLiteral("Select Experimental Database to Run"));
    QCOMPARE(id.ExperimentPath, exp);
    QCOMPARE(id.ExperimentTitle, QStringLiteral("Mood.exp"));
    QCOMPARE(id.ExperimentFolder, m_work->path());
    QCOMPARE(QDir::currentPath(), QDir(m_work->path()).canonicalPath());
    QCOMPARE(RecentList::read(m_program->file(QStringLiteral("ini/lastexp.ini"))).value(0), exp);
    QVERIFY(window->CodesDialog());
    QTRY_VERIFY(window->CodesDialog()->isVisible());
    QCOMPARE(m_launcher->sessionWindowLoads, 1);
    // The menu shows the new entry only after the next read.
    QVERIFY(!window->action(QStringLiteral("mRunAgain1"))->isVisible());
}

void TestMainWindow::cancelledDialogChangesNothing()
{
    auto window = loaded();
    window->action(QStringLiteral("mRunExperiment"))->trigger();
    QVERIFY(Session().Identity.ExperimentPath.isEmpty());
    QVERIFY(!window->CodesDialog());
    QVERIFY(!QFile::exists(m_program->file(QStringLiteral("ini/lastexp.ini"))));
}

void TestMainWindow::givenPathTakenAsOnDisk()
{
    QDir(m_work->path()).mkdir(QStringLiteral("Study"));
    const QString exp = workFile(QStringLiteral("Study/Mood.EXP"));
    QVERIFY(shelltest::writeBytes(exp, "x"));
    auto window = loaded();
    SessionIdentity &id = Session().Identity;
    id.ExperimentPath = exp.toLower().replace(m_work->path().toLower(), m_work->path()); // as a command line gives it
    window->mRunExperiment_Click();
    QVERIFY(m_dialogs->shown().isEmpty()); // no file dialog
    QCOMPARE(id.ExperimentPath, exp);
    QCOMPARE(id.ExperimentTitle, QStringLiteral("Mood.EXP"));
    QCOMPARE(id.ExperimentFolder, workFile(QStringLiteral("Study")));
    QCOMPARE(QDir::currentPath(), QDir(workFile(QStringLiteral("Study"))).canonicalPath());
    QVERIFY(window->CodesDialog());
}

void TestMainWindow::recentRunOfMissingFile()
{
    QVERIFY(platform::TextCodec::writeLines(m_program->file(QStringLiteral("ini/lastexp.ini")),
                                            L({"/no/such/place/a.exp"})));
    auto window = loaded();
    window->mRunAgain_Click(1);
    QCOMPARE(m_dialogs->prompts().value(0).left(50),
             QStringLiteral("The requested experiment does not appear to exist "));
    QCOMPARE(m_dialogs->shown().value(0).icon(), int(Msg::Exclamation));
    QVERIFY(Session().Identity.ExperimentPath.isEmpty());
    QVERIFY(!window->CodesDialog());
}

void TestMainWindow::singleQuestionnaire()
{
    const QString que = workFile(QStringLiteral("MOOD.QUE"));
    QVERIFY(shelltest::writeBytes(que, "q"));
    const QString templ = m_program->file(QStringLiteral("temp.mdb"));
    const QByteArray installed = shelltest::readBytes(templ);
    QVERIFY(!installed.isEmpty());

    auto window = loaded();
    m_dialogs->queueText(que);
    window->action(QStringLiteral("mRunQuestionnaire"))->trigger();

    const QString generated = workFile(QStringLiteral("MOOD_que.exp"));
    const SessionIdentity &id = Session().Identity;
    QCOMPARE(id.ExperimentPath, generated);
    QCOMPARE(id.ExperimentTitle, QStringLiteral("MOOD_que.exp"));
    QCOMPARE(shelltest::readBytes(templ), installed); // the installed template is never changed
    {
        const platform::Database db = platform::Database::open(generated, platform::Database::Mode::ReadOnly);
        platform::Recordset rows = db.openTable(QStringLiteral("Table1"));
        QCOMPARE(rows.value(QStringLiteral("File")).toString(), QStringLiteral("MOOD.QUE"));
    }
    QCOMPARE(RecentList::read(m_program->file(QStringLiteral("ini/lastexp.ini"))).value(0), generated);
    QVERIFY(window->CodesDialog());

    // A recent run of the generated file reuses it as it stands.
    window->CodesDialog()->Unload();
    const QByteArray before = shelltest::readBytes(generated);
    window->ReadLastExperiment();
    window->mRunAgain_Click(1);
    QCOMPARE(Session().Identity.ExperimentPath, generated);
    QCOMPARE(shelltest::readBytes(generated), before);
}

void TestMainWindow::singleQuestionnaireAsksBeforeReplacing()
{
    const QString que = workFile(QStringLiteral("Mood.que"));
    QVERIFY(shelltest::writeBytes(que, "q"));
    const QString generated = workFile(QStringLiteral("Mood_que.exp"));
    QVERIFY(shelltest::writeBytes(generated, "researcher's own file"));

    auto window = loaded();
    m_dialogs->queueText(que);
    m_dialogs->queueAnswer(Msg::No);
    window->action(QStringLiteral("mRunQuestionnaire"))->trigger();
    QVERIFY(m_dialogs->prompts().value(1).contains(QStringLiteral("already exists")));
    QCOMPARE(shelltest::readBytes(generated), QByteArray("researcher's own file"));
    QVERIFY(Session().Identity.ExperimentPath.isEmpty());
    QVERIFY(!window->CodesDialog());

    m_dialogs->queueText(que);
    m_dialogs->queueAnswer(Msg::Yes);
    window->action(QStringLiteral("mRunQuestionnaire"))->trigger();
    QCOMPARE(Session().Identity.ExperimentPath, generated);
    QVERIFY(shelltest::readBytes(generated).startsWith("SQLite format 3"));
}

void TestMainWindow::quickStyleLookup()
{
    auto window = loaded();
    PreferenceSet look;
    look.QuestionFont.Name = QStringLiteral("In styles");
    PreferenceFile::create(m_program->file(QStringLiteral("styles/Large.svq")), look, {});
    look.QuestionFont.Name = QStringLiteral("In experiment");
    look.StationCode = QStringLiteral("QS");
    PreferenceFile::create(workFile(QStringLiteral("Large.svq")), look, QStringLiteral("pw"));
    look.QuestionFont.Name = QStringLiteral("Only styles");
    PreferenceFile::create(m_program->file(QStringLiteral("styles/Small.svq")), look, {});
    Session().Identity.ExperimentFolder = m_work->path();
    const QString station = Session().Preferences.StationCode;

    QString name = QStringLiteral("Large");
    window->LoadPreferences(name);
    QCOMPARE(name, QStringLiteral("Large.svq"));
    QCOMPARE(Session().Preferences.QuestionFont.Name, QStringLiteral("In experiment"));
    QCOMPARE(Session().Preferences.StationCode, station);
    QVERIFY(Session().Preferences.ExitPassword.isEmpty());

    name = QStringLiteral("small.SVQ");
    window->LoadPreferences(name);
    QCOMPARE(name, QStringLiteral("small.SVQ"));
    QCOMPARE(Session().Preferences.QuestionFont.Name, QStringLiteral("Only styles"));

    name = QStringLiteral("Missing");
    window->LoadPreferences(name);
    name = QStringLiteral("..\\styles\\Large");
    window->LoadPreferences(name);
    QCOMPARE(m_dialogs->prompts(), L({"QuickStyle file Missing.svq can not be found.",
                                      "QuickStyle file ..\\styles\\Large.svq can not be found."}));
    QCOMPARE(m_dialogs->shown().first().title, QStringLiteral("File not found"));
    QCOMPARE(Session().Preferences.QuestionFont.Name, QStringLiteral("Only styles"));
}

void TestMainWindow::reloadDuringSessionKeepsTheRest()
{
    PreferenceSet prefs;
    prefs.EditMode = true;
    prefs.StationCode = QStringLiteral("B7");
    prefs.QuestionFont.Name = QStringLiteral("Lab font");
    PreferenceFile::create(m_program->file(QStringLiteral("styles/lab.svp")), prefs, {});
    auto window = loaded();
    Session().CurrentPreferenceFile = QStringLiteral("lab.svp");
    Session().CurrentFileEntry = 1;
    QString none;
    window->LoadPreferences(none);
    QCOMPARE(Session().Preferences.QuestionFont.Name, QStringLiteral("Lab font"));
    QCOMPARE(Session().Preferences.StationCode, QStringLiteral("   "));
    QCOMPARE(window->StatusPanel(3), QStringLiteral("Edit Off"));
    Session().CurrentFileEntry = 0;
    window->LoadPreferences(none);
    QCOMPARE(Session().Preferences.StationCode, QStringLiteral("B7 "));
    QCOMPARE(window->StatusPanel(3), QStringLiteral("Edit On"));
}

void TestMainWindow::preferencesMenu()
{
    for (const char *name : {"a.svp", "temp.svp", "b.svp"})
        QVERIFY(QFile::copy(m_program->file(QStringLiteral("styles/default.svp")),
                            m_program->file(QStringLiteral("styles/") + QLatin1String(name))));
    auto window = loaded();
    QStringList shown;
    for (int i = 0; i <= 10; ++i) {
        QAction *entry = window->action(QStringLiteral("mnuPref%1").arg(i));
        if (entry->isVisible())
            shown << QString::number(i) + QLatin1Char('=') + entry->text();
    }
    // Listing order a, b, default, temp: default and temp use up a place and stay hidden.
    QCOMPARE(shown, L({"0=default.svp", "1=a.svp", "2=b.svp"}));
    QVERIFY(window->action(QStringLiteral("mnuPref0"))->isChecked());

    window->action(QStringLiteral("mnuPref2"))->trigger();
    QCOMPARE(Session().CurrentPreferenceFile, QStringLiteral("b.svp"));
    QCOMPARE(Session().LoadedPreferenceFile, QStringLiteral("b.svp"));
    QVERIFY(window->action(QStringLiteral("mnuPref2"))->isChecked());
    QVERIFY(!window->action(QStringLiteral("mnuPref0"))->isChecked());
}

void TestMainWindow::loadOtherPreferencesFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("current");
    QTest::newRow("scratch copy") << QStringLiteral("/anywhere/TEMP.SVP")
                                  << QStringLiteral("This is a temporary file and it can not be loaded.")
                                  << QStringLiteral("default.svp");
    QTest::newRow("not in styles") << QStringLiteral("/elsewhere/other.svp")
                                   << QStringLiteral("Error loading preferences file.") << QStringLiteral("other.svp");
    QTest::newRow("cancelled") << QString() << QString() << QStringLiteral("default.svp");
}

void TestMainWindow::loadOtherPreferencesFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    QFETCH(QString, current);
    auto window = loaded();
    m_dialogs->queueText(chosen);
    window->action(QStringLiteral("mGetOptions"))->trigger();
    QCOMPARE(m_dialogs->shown().first().prompt, QStringLiteral("Load Preferences File"));
    QCOMPARE(m_dialogs->prompts().value(1), message);
    QCOMPARE(Session().CurrentPreferenceFile, current);
    QCOMPARE(Session().LoadedPreferenceFile, QStringLiteral("default.svp")); // nothing else was loaded
}

void TestMainWindow::helpOpensPixelGrids()
{
    auto window = loaded();
    window->setGeometry(40, 30, 700, 500);
    for (const char *entry : {"mShowLoc", "mSizing"}) {
        QAction *action = window->action(QLatin1String(entry));
        QVERIFY(action->isEnabled());
        action->trigger();
    }
    for (const QString &name : {QStringLiteral("fPixels"), QStringLiteral("fPixels2")}) {
        QWidget *grid = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == name && top->isVisible())
                grid = top;
        QVERIFY2(grid, qPrintable(name));
        QCOMPARE(grid->geometry(), window->geometry());
        grid->close();
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
