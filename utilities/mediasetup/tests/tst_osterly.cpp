#include "utilities/mediasetup/MediaSetup.h"

#include <QProcess>
#include <QTest>

using namespace osterly;

class TestOsterly : public QObject
{
    Q_OBJECT

private slots:
    void versionTable_data();
    void versionTable();
    void programSaysNothingIsStarted();
};

void TestOsterly::versionTable_data()
{
    QTest::addColumn<int>("platformId");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("installs");
    QTest::newRow("95") << 1 << 4 << 0 << QStringLiteral("Windows 95") << true;
    QTest::newRow("98") << 1 << 4 << 10 << QStringLiteral("Windows 98") << true;
    QTest::newRow("ME") << 1 << 4 << 90 << QStringLiteral("Windows ME") << true;
    QTest::newRow("95 family, other minor") << 1 << 4 << 3 << QString() << false;
    QTest::newRow("NT 3.51") << 2 << 3 << 51 << QStringLiteral("Windows NT 3.51") << true;
    QTest::newRow("NT 4.0") << 2 << 4 << 0 << QStringLiteral("Windows NT 4.0") << true;
    QTest::newRow("2000") << 2 << 5 << 0 << QStringLiteral("Windows 2000") << false;
    QTest::newRow("XP") << 2 << 5 << 1 << QStringLiteral("Windows XP") << false;
    QTest::newRow("Server 2003") << 2 << 5 << 2 << QStringLiteral("Windows XP") << false;
    QTest::newRow("Vista") << 2 << 6 << 0 << QString() << false;
    QTest::newRow("failed call") << 0 << 0 << 0 << QStringLiteral("Failed") << false;
}

void TestOsterly::versionTable()
{
    QFETCH(int, platformId);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, name);
    QFETCH(bool, installs);
    const QString got = MediaSetup::GetWindowsVersionName({major, minor, platformId});
    QCOMPARE(got, name);
    QCOMPARE(MediaSetup::NeedsInstaller(got), installs);
}

void TestOsterly::programSaysNothingIsStarted()
{
    QProcess osterly;
    osterly.start(QStringLiteral(SUITE_OUTPUT_DIR "/utilities/mediasetup/Osterly"), {});
    QVERIFY(osterly.waitForFinished(10000));
    QCOMPARE(osterly.exitCode(), 0);
    QVERIFY(osterly.readAllStandardOutput().contains("nothing was started"));
}

QTEST_GUILESS_MAIN(TestOsterly)
#include "tst_osterly.moc"
