// Opening data files: a refusal by the system is told apart from any other
// failure, and an append reaches the disk whole.
#include "platform/FileAccess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using platform::FileAccess;

class tst_fileaccess : public QObject
{
    Q_OBJECT

private slots:
    void appendCreatesAndAdds();
    void missingFolderFails();
    void refusalOfTheSystem();
    void refusalHook();
};

void tst_fileaccess::appendCreatesAndAdds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.csv"));
    for (const QByteArray &part : {QByteArray("a,b\r\n"), QByteArray("1,2")}) {
        QFile file;
        QCOMPARE(FileAccess::open(file, path, FileAccess::Mode::Append), FileAccess::Result::Ok);
        QVERIFY(FileAccess::writeAndClose(file, part));
    }
    QFile file;
    QCOMPARE(FileAccess::open(file, path, FileAccess::Mode::Read), FileAccess::Result::Ok);
    QCOMPARE(file.readAll(), QByteArray("a,b\r\n1,2"));
    // ReadWrite never truncates.
    QFile again;
    QCOMPARE(FileAccess::open(again, path, FileAccess::Mode::ReadWrite), FileAccess::Result::Ok);
    QCOMPARE(again.size(), 8);
}

void tst_fileaccess::missingFolderFails()
{
    QTemporaryDir dir;
    QFile file;
    QCOMPARE(FileAccess::open(file, dir.filePath(QStringLiteral("no/such/data.txt")), FileAccess::Mode::Append),
             FileAccess::Result::Failed);
    QCOMPARE(FileAccess::open(file, dir.filePath(QStringLiteral("absent.txt")), FileAccess::Mode::Read),
             FileAccess::Result::Failed);
}

void tst_fileaccess::refusalOfTheSystem()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("held.txt"));
    QFile(path).open(QIODevice::WriteOnly);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    QFile file;
    QCOMPARE(FileAccess::open(file, path, FileAccess::Mode::Append), FileAccess::Result::Refused);
}

void tst_fileaccess::refusalHook()
{
    QTemporaryDir dir;
    const QString held = dir.filePath(QStringLiteral("held.txt"));
    platform::ScopedFileRefusal refusal(
        [&](const QString &path, FileAccess::Mode mode) { return path == held && mode != FileAccess::Mode::Read; });
    QFile file;
    QCOMPARE(FileAccess::open(file, held, FileAccess::Mode::Append), FileAccess::Result::Refused);
    QVERIFY(!QFile::exists(held));
    QCOMPARE(FileAccess::open(file, dir.filePath(QStringLiteral("other.txt")), FileAccess::Mode::Append),
             FileAccess::Result::Ok);
}

QTEST_GUILESS_MAIN(tst_fileaccess)
#include "tst_fileaccess.moc"
