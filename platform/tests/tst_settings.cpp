#include "platform/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using platform::SettingsStore;

class tst_settings : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        SettingsStore::setRoot(m_dir->path() + QStringLiteral("/config"));
    }
    void cleanupTestCase() { SettingsStore::setRoot({}); }

    void defaultRoot()
    {
        SettingsStore::setRoot({});
        QCOMPARE(SettingsStore::root(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                            QStringLiteral("/sorvanta-suite"));
        QCOMPARE(SettingsStore::fileOf(QStringLiteral("Sorvanta Experiment Editor")),
                 SettingsStore::root() + QStringLiteral("/Sorvanta Experiment Editor.ini"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Settings"
                               << "CharacterSet"
                               << "0";
        QTest::newRow("blanks in names") << "Recent Runs"
                                         << "Last File 1"
                                         << "/data/my exp.exp";
        QTest::newRow("boolean text") << "Settings"
                                      << "customContinue"
                                      << "True";
        QTest::newRow("comma") << "Settings"
                               << "List"
                               << "a, b,c";
        QTest::newRow("outer blanks") << "Settings"
                                      << "Padded"
                                      << "  x  ";
        QTest::newRow("quotes") << "Settings"
                                << "Quoted"
                                << "say \"hi\"";
        QTest::newRow("variant look-alike") << "Settings"
                                            << "At"
                                            << "@Variant(abc)";
        QTest::newRow("backslashes") << "Settings"
                                     << "Path"
                                     << "C:\\Program Files\\Tachyra\\";
        QTest::newRow("ini syntax") << "Settings"
                                    << "Ini"
                                    << "[x] a=b ;c #d";
        QTest::newRow("line break") << "Settings"
                                    << "Text"
                                    << "one\r\ntwo";
        QTest::newRow("non-ASCII") << "Einstellungen Ä"
                                   << "Größe"
                                   << "Ünïcødé €";
        QTest::newRow("empty value") << "Settings"
                                     << "Empty"
                                     << "";
        QTest::newRow("INI's own General") << "General"
                                           << "Key"
                                           << "v";
        QTest::newRow("escape look-alike key") << "Settings"
                                               << "%20 x"
                                               << "v";
    }
    void roundTrip()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString app = QStringLiteral("Sorvanta");
        QVERIFY(SettingsStore::SaveSetting(app, section, key, value));
        QVERIFY(QFile::exists(SettingsStore::root() + QStringLiteral("/Sorvanta.ini")));
        QCOMPARE(SettingsStore::GetSetting(app, section, key, QStringLiteral("default")), value);
        QVERIFY(SettingsStore::keys(app, section).contains(key));
        // Another key of the same section is untouched.
        QCOMPARE(SettingsStore::GetSetting(app, section, key + u'2', QStringLiteral("d")), QStringLiteral("d"));
    }

    void missingGivesDefault()
    {
        QCOMPARE(SettingsStore::GetSetting(QStringLiteral("Nobody"), QStringLiteral("S"), QStringLiteral("K")),
                 QString());
        QCOMPARE(SettingsStore::GetSetting(QStringLiteral("Nobody"), QStringLiteral("S"), QStringLiteral("K"),
                                           QStringLiteral("False")),
                 QStringLiteral("False"));
    }

    void namesWithoutRegardToCase()
    {
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                           QStringLiteral("CharacterSet"), QStringLiteral("1")));
        QCOMPARE(SettingsStore::GetSetting(QStringLiteral("sorvanta"), QStringLiteral("SETTINGS"),
                                           QStringLiteral("characterset")),
                 QStringLiteral("1"));
        // Saving under another spelling replaces the value and keeps the first spelling.
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("SORVANTA"), QStringLiteral("settings"),
                                           QStringLiteral("CHARACTERSET"), QStringLiteral("2")));
        QCOMPARE(SettingsStore::keys(QStringLiteral("Sorvanta"), QStringLiteral("Settings")),
                 QStringList{QStringLiteral("CharacterSet")});
        QCOMPARE(SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                           QStringLiteral("CharacterSet")),
                 QStringLiteral("2"));
        QCOMPARE(QDir(SettingsStore::root()).entryList(QDir::Files), QStringList{QStringLiteral("Sorvanta.ini")});
    }

    void applicationsAreSeparateFiles()
    {
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"),
                                           QStringLiteral("Path"), QStringLiteral("runner")));
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"),
                                           QStringLiteral("Path"), QStringLiteral("timing")));
        QCOMPARE(
            SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Settings"), QStringLiteral("Path")),
            QStringLiteral("runner"));
        QCOMPARE(
            SettingsStore::GetSetting(QStringLiteral("Tachyra"), QStringLiteral("Settings"), QStringLiteral("Path")),
            QStringLiteral("timing"));
    }

    void deleteKeyAndSection()
    {
        const QString app = QStringLiteral("Sorvanta");
        const QString sec = QStringLiteral("Settings");
        SettingsStore::SaveSetting(app, sec, QStringLiteral("a"), QStringLiteral("1"));
        SettingsStore::SaveSetting(app, sec, QStringLiteral("b"), QStringLiteral("2"));
        SettingsStore::SaveSetting(app, QStringLiteral("Other"), QStringLiteral("c"), QStringLiteral("3"));
        SettingsStore::DeleteSetting(app, QStringLiteral("SETTINGS"), QStringLiteral("A"));
        QCOMPARE(SettingsStore::keys(app, sec), QStringList{QStringLiteral("b")});
        SettingsStore::DeleteSetting(app, sec);
        QVERIFY(SettingsStore::keys(app, sec).isEmpty());
        QCOMPARE(SettingsStore::GetSetting(app, QStringLiteral("Other"), QStringLiteral("c")), QStringLiteral("3"));
    }

    // Another program of the suite writes the file while this one runs.
    void seesChangesOfAnotherWriter()
    {
        const QString app = QStringLiteral("Sorvanta");
        const QString sec = QStringLiteral("Settings");
        QVERIFY(SettingsStore::SaveSetting(app, sec, QStringLiteral("customContinue"), QStringLiteral("False")));
        {
            QSettings other(SettingsStore::fileOf(app), QSettings::IniFormat);
            other.setValue(QStringLiteral("Settings/customContinue"), QStringLiteral("True"));
        }
        QCOMPARE(SettingsStore::GetSetting(app, sec, QStringLiteral("customContinue")), QStringLiteral("True"));
    }

    void unwritableFolderFails()
    {
        // A folder that cannot be made (its parent is a file) fails even for root.
        QFile blocker(m_dir->path() + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore::setRoot(blocker.fileName() + QStringLiteral("/config"));
        QVERIFY(!SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("S"), QStringLiteral("K"),
                                            QStringLiteral("v")));
        QCOMPARE(SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("S"), QStringLiteral("K")),
                 QString());
    }

    // A lock of the settings file left by a runner that was killed: the next
    // save takes it over at once (Qt alone waits half a minute or more).
    void staleLockIsTakenOver_data()
    {
        QTest::addColumn<QString>("maker"); // what left the lock
        QTest::newRow("killed while making it (empty file)") << QStringLiteral("empty");
        QTest::newRow("killed, not yet reaped (zombie)") << QStringLiteral("zombie");
        QTest::newRow("killed and reaped") << QStringLiteral("dead");
    }
    void staleLockIsTakenOver()
    {
        QFETCH(QString, maker);
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                           QStringLiteral("Station"), QStringLiteral("A")));
        const QString lockPath = SettingsStore::fileOf(QStringLiteral("Sorvanta")) + QStringLiteral(".lock");

        // A real process of the lock's pid: one that has ended, or a zombie
        // that its parent (a shell turned into "sleep") never reaps.
        QProcess parent;
        qint64 pid = 0;
        if (maker != QStringLiteral("empty")) {
            parent.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"), maker == QStringLiteral("zombie")
                                                    ? QStringLiteral("sleep 0 & echo $!; exec sleep 30")
                                                    : QStringLiteral("sleep 0 & echo $!; wait")});
            QVERIFY(parent.waitForReadyRead(5000));
            pid = parent.readLine().trimmed().toLongLong();
            QVERIFY(pid > 0);
            if (maker == QStringLiteral("dead"))
                QVERIFY(parent.waitForFinished(5000));
            else
                QTRY_VERIFY([pid] {
                    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
                    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
                }());
        }
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        if (pid > 0)
            lock.write(QByteArray::number(pid) + "\nSorvanta\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        QElapsedTimer took;
        took.start();
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                           QStringLiteral("Station"), QStringLiteral("B")));
        QVERIFY2(took.elapsed() < 3000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(
            SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"), QStringLiteral("Station")),
            QStringLiteral("B"));
        QVERIFY(!QFile::exists(lockPath));
        if (parent.state() != QProcess::NotRunning) {
            parent.kill();
            parent.waitForFinished();
        }
    }

    // A live holder is waited for a few seconds, then the save fails and
    // says who holds the file; nothing waits for good.
    void liveHolderIsNamed()
    {
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                           QStringLiteral("Station"), QStringLiteral("A")));
        QLockFile held(SettingsStore::fileOf(QStringLiteral("Sorvanta")) + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral("Sorvanta.ini is held by process %1 ").arg(QCoreApplication::applicationPid())));
        QElapsedTimer took;
        took.start();
        QVERIFY(!SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                            QStringLiteral("Station"), QStringLiteral("B")));
        QVERIFY(took.elapsed() < 10000);
        // The saves that follow (a runner makes several before its first
        // item) do not wait again while the same holder keeps the file.
        took.restart();
        for (const QString &value : {QStringLiteral("C"), QStringLiteral("D")})
            QVERIFY(!SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                                QStringLiteral("Station"), value));
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        held.unlock();
        QCOMPARE(
            SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"), QStringLiteral("Station")),
            QStringLiteral("A"));
        // Once it has let go, saves are written again.
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                           QStringLiteral("Station"), QStringLiteral("E")));
        QCOMPARE(
            SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"), QStringLiteral("Station")),
            QStringLiteral("E"));
    }

    // A folder where the lock file belongs holds nobody's lock: it is taken
    // over at once.
    void folderAsLockIsTakenOver()
    {
        const QString lockPath = SettingsStore::fileOf(QStringLiteral("Sorvanta")) + QStringLiteral(".lock");
        QVERIFY(QDir().mkpath(lockPath + QStringLiteral("/inside")));
        QElapsedTimer took;
        took.start();
        QVERIFY(SettingsStore::SaveSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"),
                                           QStringLiteral("Station"), QStringLiteral("F")));
        QVERIFY2(took.elapsed() < 1000, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(
            SettingsStore::GetSetting(QStringLiteral("Sorvanta"), QStringLiteral("Options"), QStringLiteral("Station")),
            QStringLiteral("F"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
