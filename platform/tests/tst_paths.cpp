#include "platform/PathHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::PathHelper;

namespace {
QString folderBeforeApplication;

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
} // namespace

class tst_paths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path();
        for (const char *file : {"stimuli/face1.jpg", "Reverse/Face1.JPG", "Pictures/Big Cat.PNG", "dup/a.txt",
                                 "dup/A.txt", "folder/sub/x.txt"})
            touch(m_root + u'/' + QString::fromLatin1(file));
        m_savedCurrent = QDir::currentPath();
    }
    void cleanup()
    {
        QDir::setCurrent(m_savedCurrent);
        PathHelper::setProgramFolder({});
    }

    void toNativeAndAbsolute_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("native");
        QTest::addColumn<bool>("absolute");
        QTest::newRow("relative") << "Stimuli\\Face1.JPG"
                                  << "Stimuli/Face1.JPG" << false;
        QTest::newRow("rooted") << "\\styles\\messages.txt"
                                << "/styles/messages.txt" << true;
        QTest::newRow("native") << "/home/lab/exp.exp"
                                << "/home/lab/exp.exp" << true;
        QTest::newRow("drive stays text") << "C:\\data\\x.txt"
                                          << "C:/data/x.txt" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void toNativeAndAbsolute()
    {
        QFETCH(QString, given);
        QFETCH(QString, native);
        QFETCH(bool, absolute);
        QCOMPARE(PathHelper::toNative(given), native);
        QCOMPARE(PathHelper::isAbsolute(given), absolute);
    }

    void join_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("joined");
        QTest::newRow("windows relative") << "/lab"
                                          << "Stimuli\\Face1.JPG"
                                          << "/lab/Stimuli/Face1.JPG";
        QTest::newRow("leading backslash") << "/opt/suite"
                                           << "\\styles\\messages.txt"
                                           << "/opt/suite/styles/messages.txt";
        QTest::newRow("trailing separator") << "/lab/"
                                            << "x.txt"
                                            << "/lab/x.txt";
        QTest::newRow("windows folder") << "\\lab\\exp\\"
                                        << "data.txt"
                                        << "/lab/exp/data.txt";
        QTest::newRow("dot dot") << "/lab/exp"
                                 << "..\\other\\x.txt"
                                 << "/lab/other/x.txt";
        QTest::newRow("empty folder") << ""
                                      << "a\\b"
                                      << "a/b";
        QTest::newRow("empty relative") << "/lab"
                                        << ""
                                        << "/lab";
    }
    void join()
    {
        QFETCH(QString, folder);
        QFETCH(QString, relative);
        QFETCH(QString, joined);
        QCOMPARE(PathHelper::join(folder, relative), joined);
    }

    void resolve_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("found"); // empty: nothing exists, the path comes back as given
        const struct
        {
            const char *name, *given, *found;
        } cases[] = {
            {"document names other case", "Stimuli\\Face1.JPG", "stimuli/face1.jpg"},
            {"reverse", "reverse\\face1.jpg", "Reverse/Face1.JPG"},
            {"exact", "stimuli/face1.jpg", "stimuli/face1.jpg"},
            {"blanks", "pictures\\big cat.png", "Pictures/Big Cat.PNG"},
            {"folder", "STIMULI", "stimuli"},
            {"exact wins over other case", "dup\\a.txt", "dup/a.txt"},
            {"several match: first in code-point order", "DUP\\a.TXT", "dup/A.txt"},
            {"dot dot", "Folder\\Sub\\..\\SUB\\X.TXT", "folder/sub/x.txt"},
            {"missing file", "Stimuli\\Face2.jpg", ""},
            {"missing folder", "Nowhere\\Face1.jpg", ""},
        };
        for (bool relative : {false, true}) {
            for (const auto &c : cases) {
                QTest::addRow("%s %s", relative ? "relative" : "absolute", c.name)
                    << relative << QString::fromLatin1(c.given) << QString::fromLatin1(c.found);
            }
        }
    }
    void resolve()
    {
        QFETCH(bool, relative);
        QFETCH(QString, given);
        QFETCH(QString, found);
        QString prefix;
        if (relative)
            QVERIFY(QDir::setCurrent(m_root));
        else
            prefix = m_root + u'/';
        const QString expected = found.isEmpty() ? PathHelper::toNative(prefix + given) : prefix + found;
        QCOMPARE(PathHelper::resolve(prefix + given), expected);
        QCOMPARE(PathHelper::exists(prefix + given), !found.isEmpty());
    }

    void resolveUpFromCurrentFolder()
    {
        QVERIFY(QDir::setCurrent(m_root + QStringLiteral("/stimuli")));
        QCOMPARE(PathHelper::resolve(QStringLiteral("..\\pictures\\BIG CAT.png")),
                 QStringLiteral("../Pictures/Big Cat.PNG"));
    }

    void programFolder()
    {
        QCOMPARE(PathHelper::programFolder(), QCoreApplication::applicationDirPath());
        QCOMPARE(folderBeforeApplication, QCoreApplication::applicationDirPath());

        PathHelper::setProgramFolder(m_root);
        touch(m_root + QStringLiteral("/styles/Messages.txt"));
        QCOMPARE(PathHelper::programPath(QStringLiteral("\\styles\\messages.txt")),
                 m_root + QStringLiteral("/styles/Messages.txt"));
        QCOMPARE(PathHelper::programPath(QStringLiteral("\\ini\\new.ini")), m_root + QStringLiteral("/ini/new.ini"));
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
    QString m_savedCurrent;
};

int main(int argc, char **argv)
{
    // The program folder is asked for before the application object exists.
    folderBeforeApplication = PathHelper::programFolder();
    QCoreApplication app(argc, argv);
    tst_paths test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paths.moc"
