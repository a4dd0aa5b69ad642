#include "platform/ProcessLauncher.h"
#include "platform/testing/FakeProcessLauncher.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace platform;
using namespace Qt::StringLiterals;

// Receives what the desktop would have opened.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class tst_process : public QObject
{
    Q_OBJECT

private slots:
    void startAndWait_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("echo") << u"/bin/echo"_s << QStringList{u"hello"_s} << 0;
        QTest::newRow("found on PATH") << u"true"_s << QStringList{} << 0;
        QTest::newRow("exit code") << u"/bin/false"_s << QStringList{} << 1;
        // Each argument reaches the program whole and literally: no shell splits or expands it.
        QTest::newRow("no shell") << u"test"_s << QStringList{u"a b; $(x) *"_s, u"="_s, u"a b; $(x) *"_s} << 0;
        QTest::newRow("missing program") << u"/nonexistent/program"_s << QStringList{} << -1;
        QTest::newRow("empty program") << QString() << QStringList{} << -1;
    }
    void startAndWait()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QCOMPARE(QtProcessLauncher().startAndWait(program, arguments, 10000, {}), exitCode);
    }

    void startAndWaitInFolderAndTimeLimit()
    {
        QTemporaryDir dir;
        QFile(dir.filePath(u"marker"_s)).open(QIODevice::WriteOnly);
        QtProcessLauncher launcher;
        QCOMPARE(launcher.startAndWait(u"test"_s, {u"-f"_s, u"marker"_s}, -1, dir.path()), 0);
        QCOMPARE(launcher.startAndWait(u"test"_s, {u"-f"_s, u"marker"_s}, -1, u"/"_s), 1);

        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(launcher.startAndWait(u"sleep"_s, {u"10"_s}, 200, {}), -1);
        QVERIFY(elapsed.elapsed() < 5000);
    }

    void startDetached()
    {
        QTemporaryDir dir;
        QtProcessLauncher launcher;
        const QString literal = u"x; touch y"_s;
        QVERIFY(launcher.start(u"touch"_s, {literal}, dir.path()));
        QTRY_VERIFY(QFile::exists(dir.filePath(literal)));
        QVERIFY(!QFile::exists(dir.filePath(u"y"_s)));
        QVERIFY(!launcher.start(u"/nonexistent/program"_s, {}, {}));
        QVERIFY(!launcher.start(u"no-such-program-of-the-suite"_s, {}, {}));
    }

    void startOwned_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("captured");
        QTest::addColumn<int>("exitCode"); // -2: not started
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("output and errors kept") << u"sh"_s << QStringList{u"-c"_s, u"echo out; echo err >&2; exit 3"_s}
                                                << true << 3 << QByteArray("out\nerr\n");
        QTest::newRow("output forwarded") << u"/bin/echo"_s << QStringList{u"-n"_s} << false << 0 << QByteArray();
        QTest::newRow("crash") << u"sh"_s << QStringList{u"-c"_s, u"kill -9 $$"_s} << true << -1 << QByteArray();
        QTest::newRow("missing program") << u"/nonexistent/program"_s << QStringList{} << true << -2 << QByteArray();
        QTest::newRow("empty program") << QString() << QStringList{} << true << -2 << QByteArray();
    }
    void startOwned()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, captured);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        std::unique_ptr<OwnedProgram> owned = QtProcessLauncher().startOwned(
            program, arguments, captured ? ProgramOutput::Captured : ProgramOutput::Forwarded);
        if (exitCode == -2) {
            QVERIFY(!owned);
            return;
        }
        QVERIFY(owned);
        QSignalSpy ended(owned.get(), &OwnedProgram::ended);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 10000);
        QCOMPARE(ended.at(0).at(0).toInt(), exitCode);
        QVERIFY(!owned->isRunning());
        QCOMPARE(owned->readOutput(), output);
    }

    // A program stopped by its owner ends within the grace or is killed after
    // it, also when it ignores the request; its end is not reported as its own.
    void stopOwned_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("graceMs");
        QTest::newRow("ends when asked") << u"exec sleep 30"_s << 3000;
        QTest::newRow("ignores the request") << u"trap '' TERM; exec sleep 30"_s << 300;
        QTest::newRow("killed at once") << u"trap '' TERM; exec sleep 30"_s << 0;
    }
    void stopOwned()
    {
        QFETCH(QString, script);
        QFETCH(int, graceMs);
        std::unique_ptr<OwnedProgram> owned = QtProcessLauncher().startOwned(u"sh"_s, {u"-c"_s, script});
        QVERIFY(owned);
        QSignalSpy ended(owned.get(), &OwnedProgram::ended);
        const qint64 pid = owned->processId();
        QVERIFY(pid > 0);
        QTest::qWait(100); // the script has reached its sleep
        QElapsedTimer elapsed;
        elapsed.start();
        owned->stop(graceMs);
        QVERIFY(elapsed.elapsed() < graceMs + 5000);
        QVERIFY(!owned->isRunning());
        QVERIFY(!QFileInfo::exists(u"/proc/%1"_s.arg(pid)));
        QTest::qWait(50);
        QCOMPARE(ended.size(), 0);
    }

    void ownedProgramEndsWithItsHandle()
    {
        std::unique_ptr<OwnedProgram> owned = QtProcessLauncher().startOwned(u"sleep"_s, {u"30"_s});
        QVERIFY(owned);
        const qint64 pid = owned->processId();
        owned.reset();
        QVERIFY(!QFileInfo::exists(u"/proc/%1"_s.arg(pid)));
    }

    void findProgram_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // "*/echo": any path ending so
        QTest::newRow("path") << u"/bin/echo"_s << u"/bin/echo"_s;
        QTest::newRow("path in other case") << u"/BIN/Echo"_s << u"/bin/echo"_s;
        QTest::newRow("on PATH") << u"echo"_s << u"*/echo"_s;
        QTest::newRow("missing name") << u"no-such-program-of-the-suite"_s << QString();
        QTest::newRow("missing path") << u"/nonexistent/echo"_s << QString();
        QTest::newRow("folder") << u"/bin"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void findProgram()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        const QString result = QtProcessLauncher().findProgram(name);
        if (found.startsWith(u'*'))
            QVERIFY2(result.endsWith(found.mid(1)), qPrintable(result));
        else
            QCOMPARE(result, found);
    }

    void openWithDesktop()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(u"Stimuli"_s);
        QFile(dir.filePath(u"Stimuli/Face1.JPG"_s)).open(QIODevice::WriteOnly);
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(u"file"_s, &catcher, "open");
        QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
        QtProcessLauncher launcher;
        QVERIFY(launcher.openWithDesktop(dir.path() + u"\\stimuli\\face1.jpg"_s));
        QVERIFY(launcher.openWithDesktop(u"https://example.org/a b"_s));
        QVERIFY(!launcher.openWithDesktop(dir.path() + u"/missing.doc"_s));
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls.at(0), QUrl::fromLocalFile(dir.filePath(u"Stimuli/Face1.JPG"_s)));
        QCOMPARE(catcher.urls.at(1).host(), u"example.org"_s);
    }

    void fake()
    {
        FakeProcessLauncher fake;
        fake.missing = {u"winword"_s};
        fake.exitCode = 3;
        {
            ScopedProcessLauncher scoped(&fake);
            ProcessLauncher &launcher = ProcessLauncher::instance();
            QVERIFY(launcher.start(u"quillet"_s, {u"a.exp"_s}, u"/lab"_s));
            QVERIFY(!launcher.start(u"/usr/bin/winword"_s, {}, {}));
            QCOMPARE(launcher.startAndWait(u"tachyra"_s, {u"S1"_s, u"2"_s}), 3);
            QCOMPARE(launcher.findProgram(u"winword"_s), QString());
            QCOMPARE(launcher.findProgram(u"conflura"_s), u"conflura"_s);
            QVERIFY(launcher.openWithDesktop(u"/lab/show.pps"_s));
            QVERIFY(!launcher.startOwned(u"winword"_s, {}));
            fake.output = "converted";
            std::unique_ptr<OwnedProgram> office = launcher.startOwned(u"soffice"_s, {u"a.doc"_s});
            QVERIFY(office && office->isRunning());
            QSignalSpy ended(office.get(), &OwnedProgram::ended);
            // The test ends the program; a second end is no end.
            fake.started.last().ended(0);
            fake.started.last().ended(0);
            QCOMPARE(ended.size(), 1);
            QCOMPARE(ended.at(0).at(0).toInt(), 0);
            QCOMPARE(office->readOutput(), QByteArray("converted"));
            std::unique_ptr<OwnedProgram> editor = launcher.startOwned(u"soffice"_s, {u"b.odt"_s});
            editor->stop(3000);
            QVERIFY(!editor->isRunning());
            QCOMPARE(fake.stopped, 1);
        }
        QVERIFY(dynamic_cast<QtProcessLauncher *>(&ProcessLauncher::instance()));
        QCOMPARE(fake.started.size(), 6);
        QCOMPARE(fake.started.at(0).program, u"quillet"_s);
        QCOMPARE(fake.started.at(0).arguments, QStringList{u"a.exp"_s});
        QCOMPARE(fake.started.at(0).workingFolder, u"/lab"_s);
        QVERIFY(!fake.started.at(0).waited);
        QCOMPARE(fake.started.at(1).program, u"/usr/bin/winword"_s);
        QVERIFY(fake.started.at(2).waited);
        QCOMPARE(fake.opened, QStringList{u"/lab/show.pps"_s});
        QCOMPARE(fake.started.at(3).program, u"winword"_s);
        QCOMPARE(fake.started.at(4).arguments, QStringList{u"a.doc"_s});
    }
};

QTEST_MAIN(tst_process)
#include "tst_process.moc"
