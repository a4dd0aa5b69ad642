// The main window's launches: through a recording process layer, and as
// real child processes where their start matters.
#include "platform/testing/FakeProcessLauncher.h"
#include "support/ShellTestSupport.h"

#include "platform/DialogService.h"
#include "platform/InstanceLink.h"
#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/CompanionPrograms.h"
#include "runner/shell/RunnerShell.h"
#include "runner/shell/fBlue.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace runner::engine;
using namespace runner::shell;

using namespace Qt::Literals::StringLiterals;

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editorRunningIsShown();
    void companionsStartFromTheProgramFolder_data();
    void companionsStartFromTheProgramFolder();
    void realProcessInFolderWithBlanks();
    void explorerAndTutorial();
    void viewFile_data();
    void viewFile();
    void documentProgram_data();
    void documentProgram();

private:
    void trigger(const char *action) { m_main->action(QLatin1String(action))->trigger(); }

    std::unique_ptr<shelltest::ShellFixture> m_fixture;
    std::unique_ptr<fBlue> m_main;
    platform::FakeProcessLauncher m_processes;
};

void TestLaunch::init()
{
    m_fixture = std::make_unique<shelltest::ShellFixture>();
    platform::ProcessLauncher::setInstance(&m_processes);
    m_processes = platform::FakeProcessLauncher();
    m_main = std::make_unique<fBlue>();
    m_main->Load();
}

void TestLaunch::cleanup()
{
    m_main.reset();
    platform::ProcessLauncher::setInstance(nullptr);
    m_fixture.reset();
}

void TestLaunch::editorRunningIsShown()
{
    QTemporaryDir runtime;
    const QString name = runtime.filePath(u"editor-link"_s);
    platform::InstanceLink running(name);
    QVERIFY(running.listen());
    QSignalSpy shown(&running, &platform::InstanceLink::showRequested);
    QSignalSpy opened(&running, &platform::InstanceLink::pathReceived);
    CompanionPrograms::ExperimentEditor(name);
    QTRY_COMPARE(shown.size(), 1);
    QCOMPARE(opened.size(), 0);
    QVERIFY(m_processes.started.isEmpty());

    // Nobody on the link: the editor of the program folder starts.
    CompanionPrograms::ExperimentEditor(runtime.filePath(u"nobody"_s));
    QCOMPARE(m_processes.started.size(), 1);
    QCOMPARE(m_processes.started[0].program, m_fixture->program().file(u"Quillet"_s));
    QVERIFY(m_processes.started[0].arguments.isEmpty());
}

void TestLaunch::companionsStartFromTheProgramFolder_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("name");
    QTest::newRow("merge tool") << u"mMergeData"_s << u"Conflura"_s << u"The merge tool Conflura"_s;
    QTest::newRow("editor") << u"mnuQuillet"_s << u"Quillet"_s << u"The experiment editor Quillet"_s;
}

void TestLaunch::companionsStartFromTheProgramFolder()
{
    QFETCH(QString, action);
    QFETCH(QString, program);
    QFETCH(QString, name);
    QVERIFY(m_main->action(action)->isEnabled());
    m_main->action(action)->trigger();
    QCOMPARE(m_processes.started.size(), 1);
    QCOMPARE(m_processes.started[0].program, m_fixture->program().file(program));
    QVERIFY(m_fixture->dialogs().prompts().isEmpty());

    // One that is not installed is said so; nothing starts.
    m_processes.started.clear();
    m_processes.missing = QStringList{program};
    m_main->action(action)->trigger();
    QVERIFY(m_processes.started.isEmpty());
    QCOMPARE(m_fixture->dialogs().prompts(),
             QStringList{CompanionPrograms::NotInstalledText(name, m_fixture->program().file(program))});
}

void TestLaunch::realProcessInFolderWithBlanks()
{
    platform::ProcessLauncher::setInstance(nullptr);
    QTemporaryDir folder;
    const QString program = folder.filePath(u"my programs"_s);
    QVERIFY(QDir().mkpath(program));
    platform::PathHelper::setProgramFolder(program);
    // The merge tool stands in as a script that leaves a mark in its working folder.
    QFile script(program + u"/Conflura"_s);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho started > \"$PWD/mark.txt\"\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    trigger("mMergeData");
    QTRY_VERIFY(QFile::exists(program + u"/mark.txt"_s));
    QVERIFY(m_fixture->dialogs().prompts().isEmpty());
    platform::ProcessLauncher::setInstance(&m_processes);
}

void TestLaunch::explorerAndTutorial()
{
    QTemporaryDir experiment;
    QDir::setCurrent(experiment.path());
    trigger("mExplorer");
    QCOMPARE(m_processes.opened, QStringList{QDir::currentPath()});
    QVERIFY(m_processes.started.isEmpty());
    QVERIFY(QFile::exists(QStringLiteral(SUITE_SOURCE_DIR "/install/help/html/tutorial.htm")));
    QVERIFY(m_main->action(u"mTutorial"_s)->isEnabled());
}

void TestLaunch::viewFile_data()
{
    QTest::addColumn<bool>("spss");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("editor"); // the text editor started, if any
    QTest::newRow("cancelled") << false << QString() << QStringList() << QStringList() << QString();
    QTest::newRow("pattern back") << false << u"*.dat; *.txt; *.csv; *.sav"_s << QStringList() << QStringList()
                                  << QString();
    QTest::newRow("data file") << false << u"/data/s 1.csv"_s << QStringList() << QStringList{u"/data/s 1.csv"_s}
                               << QString();
    QTest::newRow("no program for its type")
        << true << u"/data/x.sps"_s << QStringList{u"/data/x.sps"_s, u"gnome-text-editor"_s}
        << QStringList{u"/data/x.sps"_s} << u"gedit"_s;
}

void TestLaunch::viewFile()
{
    QFETCH(bool, spss);
    QFETCH(QString, chosen);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, opened);
    QFETCH(QString, editor);
    m_processes.missing = missing;
    m_fixture->dialogs().queueText(chosen);
    trigger(spss ? "mEditDataSPSS" : "mEditDataOpen");
    const auto &shown = m_fixture->dialogs().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].prompt, spss ? u"Select SPSS input file to open"_s : u"Select data file to open"_s);
    QVERIFY(shown[0].filter.startsWith(spss ? u"SPSS (*.sps)|*.sps|"_s : u"Data (*.dat; *.txt; *.csv; *.sav)|"_s));
    QCOMPARE(m_processes.opened, opened);
    if (editor.isEmpty()) {
        QVERIFY(m_processes.started.isEmpty());
        return;
    }
    QCOMPARE(m_processes.started.size(), 1);
    QCOMPARE(m_processes.started[0].program, editor);
    QCOMPARE(m_processes.started[0].arguments, QStringList{chosen});
}

void TestLaunch::documentProgram_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("writerOnPath");
    QTest::addColumn<QString>("wordFolder");
    QTest::addColumn<QString>("wordPerfectFolder");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("message");
    QTest::newRow("writer found") << u"doc"_s << true << QString() << QString() << true << QString();
    QTest::newRow("no writer, no location") << u"doc"_s << false << QString() << QString() << false << QString();
    QTest::newRow("no writer, bad location") << u"doc"_s << false << u"C:\\Office\\winword.exe"_s << QString() << false
                                             << u"Microsoft Word can not be found. This item will be skipped."_s;
    QTest::newRow("no writer, location found")
        << u"doc"_s << false << u"/opt/office/program/swriter"_s << QString() << true << QString();
    QTest::newRow("wpd takes its own location")
        << u"wpd"_s << false << u"/opt/office/program/swriter"_s << u"C:\\Corel\\wpwin8.exe"_s << false
        << u"WordPerfect can not be found. This item will be skipped."_s;
}

void TestLaunch::documentProgram()
{
    QFETCH(QString, extension);
    QFETCH(bool, writerOnPath);
    QFETCH(QString, wordFolder);
    QFETCH(QString, wordPerfectFolder);
    QFETCH(bool, available);
    QFETCH(QString, message);
    if (!writerOnPath)
        m_processes.missing = QStringList{u"lowriter"_s, u"libreoffice"_s, u"soffice"_s, u"C:/Office/winword.exe"_s,
                                          u"C:/Corel/wpwin8.exe"_s};
    Session().Preferences.WordFolder = wordFolder;
    Session().Preferences.WordPerfectFolder = wordPerfectFolder;
    RunnerShell shell;
    shell.LaunchDocumentProgram(QString(), extension);
    QCOMPARE(Session().DocumentProgramAvailable, qint16(available ? -1 : 0));
    QCOMPARE(m_fixture->dialogs().prompts(), message.isEmpty() ? QStringList() : QStringList{message});
    QVERIFY(m_processes.started.isEmpty()); // documents are converted as they come
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
