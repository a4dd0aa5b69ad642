#include "platform/testing/FakeProcessLauncher.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/RoutineError.h"

#include "platform/PathHelper.h"
#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;

class TestFileHelpers : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileExists_data();
    void fileExists();
    void makeAndEnterFolder_data();
    void makeAndEnterFolder();
    void makeAndEnterFolderStays();
    void colourToHtmlHex_data();
    void colourToHtmlHex();
    void colourThatIsNoNumber();
    void registryValues();
    void registryProgramPathsFromPath();
    void recycleAndHelp();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

void TestFileHelpers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previous = QDir::currentPath();
    QDir(m_dir->path()).mkpath(u"Data/Sub"_s);
    QFile(m_dir->filePath(u"Data/List.TXT"_s)).open(QIODevice::WriteOnly);
    QFile(m_dir->filePath(u"top.txt"_s)).open(QIODevice::WriteOnly);
    QDir::setCurrent(m_dir->path());
    platform::SettingsStore::setRoot(m_dir->filePath(u"settings"_s));
}

void TestFileHelpers::cleanup()
{
    QDir::setCurrent(m_previous);
    platform::SettingsStore::setRoot(QString());
    platform::ProcessLauncher::setInstance(nullptr);
    platform::PathHelper::setProgramFolder(QString());
}

void TestFileHelpers::fileExists_data()
{
    QTest::addColumn<QString>("path"); // "@" stands for the temporary folder
    QTest::addColumn<bool>("exists");

    QTest::newRow("absolute") << "@/Data/List.TXT" << true;
    QTest::newRow("Windows separators, other case") << "@\\data\\list.txt" << true;
    QTest::newRow("current folder") << "top.txt" << true;
    QTest::newRow("relative with folder") << "Data\\List.TXT" << true;
    QTest::newRow("missing") << "@/Data/none.txt" << false;
    QTest::newRow("folder with trailing separator") << "@\\Data\\" << false;
    QTest::newRow("a folder is not a file") << "@/Data/Sub" << false;
    QTest::newRow("drive path") << "C:\\Data\\List.TXT" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFileHelpers::fileExists()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    path.replace(u"@"_s, m_dir->path());
    const qint32 result = FileExists(path);
    QCOMPARE(result != 0, exists);
    if (exists)
        QVERIFY(result > 1);
}

void TestFileHelpers::makeAndEnterFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("afterwards");
    QTest::addColumn<QString>("made"); // relative to the temporary folder; empty: nothing

    QTest::newRow("new levels") << "@/a/b" << -1 << "@/a/b"
                                << "a/b";
    QTest::newRow("trailing separator removed") << "@\\a\\b\\" << -1 << "@\\a\\b"
                                                << "a/b";
    QTest::newRow("existing in other case") << "@/data/sub" << -1 << "@/data/sub"
                                            << "Data/Sub";
    QTest::newRow("relative path makes nothing") << "rel\\x\\" << 0 << "rel\\x"
                                                 << "";
    QTest::newRow("drive path makes nothing") << "C:\\a" << 0 << "C:\\a"
                                              << "";
    QTest::newRow("root") << "/" << -1 << "/"
                          << "";
    QTest::newRow("under a file fails") << "@/top.txt/x" << 0 << "@/top.txt/x"
                                        << "";
}

void TestFileHelpers::makeAndEnterFolder()
{
    QFETCH(QString, path);
    QFETCH(int, result);
    QFETCH(QString, afterwards);
    QFETCH(QString, made);
    path.replace(u"@"_s, m_dir->path());
    afterwards.replace(u"@"_s, m_dir->path());

    QCOMPARE(int(MakeAndEnterFolder(path, 0)), result);
    QCOMPARE(path, afterwards);
    QCOMPARE(QDir::currentPath(), m_dir->path());
    if (!made.isEmpty())
        QVERIFY(QFileInfo(m_dir->filePath(made)).isDir());
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"rel"_s)));
}

void TestFileHelpers::makeAndEnterFolderStays()
{
    QString path = m_dir->path() + u"\\x\\y"_s;
    QCOMPARE(int(MakeAndEnterFolder(path, -1)), -1);
    QCOMPARE(QDir::currentPath(), m_dir->filePath(u"x/y"_s));

    QString deep = m_dir->path();
    for (int i = 0; i < 25; ++i)
        deep += u"/l"_s + QString::number(i);
    QCOMPARE(int(MakeAndEnterFolder(deep, 0)), 0);
    QCOMPARE(QDir::currentPath(), m_dir->filePath(u"x/y"_s));
}

void TestFileHelpers::colourToHtmlHex_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("hex");

    QTest::newRow("red") << "255"
                         << "FF0000";
    QTest::newRow("blue") << "16711680"
                          << "0000FF";
    QTest::newRow("black") << "0"
                           << "000000";
    QTest::newRow("mixed") << "1193046"
                           << "563412";
    QTest::newRow("blanks") << " 65280 "
                            << "00FF00";
    QTest::newRow("negative keeps six digits") << "-1"
                                               << "FFFFFF";
}

void TestFileHelpers::colourToHtmlHex()
{
    QFETCH(QString, colour);
    QFETCH(QString, hex);
    QCOMPARE(ColourToHtmlHex(colour), hex);
}

void TestFileHelpers::colourThatIsNoNumber()
{
    try {
        ColourToHtmlHex(u"white"_s);
        QFAIL("a type error was expected");
    } catch (const RoutineError &error) {
        QCOMPARE(error.number(), 13);
    }
    QVERIFY_THROWS_EXCEPTION(RoutineError, ColourToHtmlHex(u"99999999999"_s));
}

void TestFileHelpers::registryValues()
{
    const QString app = QString::fromUtf16(RegistryApplication);
    const QString key = u"HKEY_CLASSES_ROOT\\.doc"_s;
    platform::SettingsStore::SaveSetting(app, key, u"@"_s, u"  Word.Document.8 "_s);
    platform::SettingsStore::SaveSetting(app, key, u"Count"_s, u"dword:42"_s);
    platform::SettingsStore::SaveSetting(app, key, u"Empty"_s, QString());

    QCOMPARE(ReadRegistryValue(RegistryRoot::ClassesRoot, u".doc"_s, QString(), u"x"_s),
             QVariant(u"Word.Document.8"_s));
    QCOMPARE(ReadRegistryValue(RegistryRoot::ClassesRoot, u".doc"_s, u"count"_s, 0), QVariant(qint32(42)));
    QCOMPARE(ReadRegistryValue(RegistryRoot::ClassesRoot, u".doc"_s, u"Empty"_s, u"x"_s), QVariant(QString()));
    QCOMPARE(ReadRegistryValue(RegistryRoot::ClassesRoot, u".doc"_s, u"Missing"_s, u"dflt"_s), QVariant(u"dflt"_s));
    QCOMPARE(ReadRegistryValue(RegistryRoot::LocalMachine, u".doc"_s, QString(), u"dflt"_s), QVariant(u"dflt"_s));
}

void TestFileHelpers::registryProgramPathsFromPath()
{
    platform::FakeProcessLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    const QString appPaths = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"_s;
    // The fake finds every program that is not missing, as given.
    launcher.missing = QStringList{u"Inquisit.exe"_s, u"inquisit"_s};
    QCOMPARE(ReadRegistryValue(RegistryRoot::LocalMachine, appPaths + u"Inquisit.exe"_s, u"Path"_s, QString()),
             QVariant(QString()));

    const QString app = QString::fromUtf16(RegistryApplication);
    platform::SettingsStore::SaveSetting(app, u"HKEY_LOCAL_MACHINE\\"_s + appPaths + u"tachyra.exe"_s, u"Path"_s,
                                         u"/opt/tachyra "_s);
    QCOMPARE(ReadRegistryValue(RegistryRoot::LocalMachine, appPaths + u"tachyra.exe"_s, u"Path"_s, QString()),
             QVariant(u"/opt/tachyra"_s));
}

void TestFileHelpers::recycleAndHelp()
{
    platform::FakeProcessLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    platform::PathHelper::setProgramFolder(m_dir->path());
    OpenHelpTopic(u"codes.htm"_s);
    QCOMPARE(launcher.opened.size(), 1);
    QVERIFY(launcher.opened.first().endsWith(u"/help/html/codes.htm"_s));

    // Trash goes to the user's trash folder; keep the test's inside its own folder.
    qputenv("XDG_DATA_HOME", m_dir->filePath(u"xdg"_s).toLocal8Bit());
    QDir(m_dir->path()).mkpath(u"xdg"_s);
    RecycleFile(m_dir->filePath(u"Data"_s));
    RecycleFile(m_dir->filePath(u"missing"_s));
    QVERIFY(!QFileInfo::exists(m_dir->filePath(u"Data"_s)));
}

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
