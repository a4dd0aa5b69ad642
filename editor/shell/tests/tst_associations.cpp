// File associations written into a temporary data folder: MIME types, the
// desktop entries with their open command, and the user's defaults.

#include "platform/testing/FakeProcessLauncher.h"
#include "support/EditorTestEnvironment.h"

#include "editor/shell/FileAssociations.h"
#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using editor::FileAssociations;

namespace {
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class TestAssociations : public QObject
{
    Q_OBJECT

private slots:
    void writesBothTypes();
    void inquisitMarkerLeavesExperimentsAlone();
    void openCommandQuoting_data();
    void openCommandQuoting();
};

void TestAssociations::writesBothTypes()
{
    QTemporaryDir editorFolder;
    QTemporaryDir data;
    platform::FakeProcessLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    // Another program's default stays in the list.
    QDir(data.path()).mkpath(QStringLiteral("applications"));
    QFile list(data.filePath(QStringLiteral("applications/mimeapps.list")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\ntext/plain=editor.desktop\n[Added Associations]\nimage/png=viewer.desktop\n");
    list.close();

    FileAssociations::RegisterFileTypes(editorFolder.path(), QStringLiteral("/opt/sorvanta/Quillet"), data.path());
    FileAssociations::RegisterFileTypes(editorFolder.path(), QStringLiteral("/opt/sorvanta/Quillet"), data.path());
    platform::ProcessLauncher::setInstance(nullptr);

    const QString experiment = readText(data.filePath(QStringLiteral("applications/Sorvanta.Experiment.desktop")));
    QVERIFY(experiment.contains(QStringLiteral("Name=Sorvanta Experiment\n")));
    QVERIFY(experiment.contains(QStringLiteral("Exec=\"/opt/sorvanta/Quillet\" %f\n")));
    QVERIFY(experiment.contains(QStringLiteral("MimeType=application/x-sorvanta-experiment;\n")));
    QVERIFY(experiment.contains(editorFolder.filePath(QStringLiteral("icons/experiment.svg"))));
    const QString questionnaire =
        readText(data.filePath(QStringLiteral("applications/Sorvanta.Questionnaire.desktop")));
    QVERIFY(questionnaire.contains(QStringLiteral("Name=Sorvanta Questionnaire\n")));
    QVERIFY(readText(data.filePath(QStringLiteral("mime/packages/Sorvanta.Experiment.xml")))
                .contains(QStringLiteral("<glob pattern=\"*.exp\"")));
    QVERIFY(readText(data.filePath(QStringLiteral("mime/packages/Sorvanta.Questionnaire.xml")))
                .contains(QStringLiteral("<glob pattern=\"*.que\"")));

    const QString defaults = readText(data.filePath(QStringLiteral("applications/mimeapps.list")));
    QCOMPARE(defaults, QStringLiteral("[Default Applications]\ntext/plain=editor.desktop\n"
                                      "application/x-sorvanta-experiment=Sorvanta.Experiment.desktop\n"
                                      "application/x-sorvanta-questionnaire=Sorvanta.Questionnaire.desktop\n"
                                      "[Added Associations]\nimage/png=viewer.desktop\n"));
}

void TestAssociations::inquisitMarkerLeavesExperimentsAlone()
{
    QTemporaryDir editorFolder;
    QTemporaryDir data;
    platform::FakeProcessLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    FileAssociations::RegisterFileTypes(editorFolder.path(), QStringLiteral("/old/Quillet"), data.path());
    QFile marker(editorFolder.filePath(QStringLiteral("inquisit.txt")));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    FileAssociations::RegisterFileTypes(editorFolder.path(), QStringLiteral("/new/Quillet"), data.path());
    platform::ProcessLauncher::setInstance(nullptr);

    // The earlier experiment association stays as it was; questionnaires move on.
    QVERIFY(readText(data.filePath(QStringLiteral("applications/Sorvanta.Experiment.desktop")))
                .contains(QStringLiteral("/old/Quillet")));
    QVERIFY(readText(data.filePath(QStringLiteral("applications/Sorvanta.Questionnaire.desktop")))
                .contains(QStringLiteral("/new/Quillet")));

    QTemporaryDir fresh;
    platform::ProcessLauncher::setInstance(&launcher);
    FileAssociations::RegisterFileTypes(editorFolder.path(), QStringLiteral("/new/Quillet"), fresh.path());
    platform::ProcessLauncher::setInstance(nullptr);
    QVERIFY(!QFile::exists(fresh.filePath(QStringLiteral("applications/Sorvanta.Experiment.desktop"))));
    QVERIFY(!QFile::exists(fresh.filePath(QStringLiteral("mime/packages/Sorvanta.Experiment.xml"))));
    QVERIFY(
        !readText(fresh.filePath(QStringLiteral("applications/mimeapps.list"))).contains(QStringLiteral("experiment")));
}

void TestAssociations::openCommandQuoting_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/s/Quillet"
                           << "\"/opt/s/Quillet\" %f";
    QTest::newRow("blank") << "/opt/my lab/Quillet"
                           << "\"/opt/my lab/Quillet\" %f";
    QTest::newRow("dollar and quote") << "/opt/$x\"y/Quillet"
                                      << "\"/opt/\\\\$x\\\\\"y/Quillet\" %f";
}

void TestAssociations::openCommandQuoting()
{
    QFETCH(QString, executable);
    QFETCH(QString, exec);
    QCOMPARE(FileAssociations::openCommand(executable), exec);
}

QTEST_MAIN(TestAssociations)
#include "tst_associations.moc"
