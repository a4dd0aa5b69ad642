// Opening data files: a refusal by the system is told apart from any other
// failure, and an append reaches the disk whole.
#include "platform/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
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
    void fullDiskKeepsTheOldFile();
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

// A real small file system that cannot take the bytes: a replacement
// leaves the old file as it was (Qt's own save file would put the cut copy
// in its place and report success), an append is cut back to where it was.
void tst_fileaccess::fullDiskKeepsTheOldFile()
{
    QTemporaryDir mountPoint;
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                           QStringLiteral("size=200k"), QStringLiteral("tmpfs"), mountPoint.path()}) != 0)
        QSKIP("mounting a small tmpfs is not permitted here");
    auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {mountPoint.path()}); });
    const QString path = mountPoint.filePath(QStringLiteral("data.sav"));
    const QByteArray old(100 * 1024, 'o');
    QVERIFY(FileAccess::replaceWith(path, old));
    const QByteArray larger(150 * 1024, 'n');

    QString reason;
    QVERIFY(!FileAccess::replaceWith(path, larger, &reason));
    QCOMPARE(reason, QString::fromLocal8Bit(strerror(ENOSPC)));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old);
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.sav")});

    QFile appended;
    QCOMPARE(FileAccess::open(appended, path, FileAccess::Mode::Append), FileAccess::Result::Ok);
    QVERIFY(!FileAccess::writeAndClose(appended, larger, &reason));
    QCOMPARE(QFileInfo(path).size(), old.size());
}

QTEST_GUILESS_MAIN(tst_fileaccess)
#include "tst_fileaccess.moc"
