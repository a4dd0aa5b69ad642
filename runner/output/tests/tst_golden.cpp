// Whole sessions through the start and end writers, compared byte for byte
// with the expected data files of each golden folder (tests/data/<case>/
// expected/<data folder>/<file>); "{ROOT}" in an expected file stands for the
// data root. OUTPUT_GOLDEN_UPDATE=1 rewrites the expected files.
#include "support/OutputFixture.h"

#include "platform/DialogService.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace fixture;

class tst_golden : public QObject
{
    Q_OBJECT

private slots:
    void sessions_data();
    void sessions();
    void psppReadsTheSyntaxFiles_data() { sessions_data(); }
    void psppReadsTheSyntaxFiles();
};

void tst_golden::sessions_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : QDir(QStringLiteral(SUITE_TEST_DATA)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFile::exists(QStringLiteral(SUITE_TEST_DATA "/") + name + QStringLiteral("/case.json")))
            QTest::newRow(qPrintable(name)) << name;
    }
}

void tst_golden::sessions()
{
    QFETCH(QString, name);
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    const GoldenCase golden = GoldenCase::load(name);
    golden.run(fixture);
    QStringList expectedMessages;
    for (const QJsonValue &m : golden.json[u"messages"].toArray())
        expectedMessages.append(m.toString());
    QCOMPARE(dialogs.prompts(), expectedMessages);

    const QString expectedRoot = QStringLiteral(SUITE_TEST_DATA "/") + name + QStringLiteral("/expected");
    const QByteArray root = QDir::toNativeSeparators(fixture.root()).toUtf8();
    if (qEnvironmentVariableIsSet("OUTPUT_GOLDEN_UPDATE")) {
        for (const QString &folder : {QStringLiteral("byquestionnaire"), QStringLiteral("byvariablename")}) {
            QDir(expectedRoot).mkpath(folder);
            const QDir actual(fixture.root() + QStringLiteral("/data/") + folder);
            for (const QString &file : actual.entryList({QStringLiteral("*.csv"), QStringLiteral("*.txt"),
                                                         QStringLiteral("*.sps")}, QDir::Files)) {
                QFile out(expectedRoot + u'/' + folder + u'/' + file);
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write(OutputFixture::read(actual.filePath(file)).replace(root, "{ROOT}"));
            }
        }
        QSKIP("expected files rewritten");
    }

    int compared = 0;
    QDirIterator it(expectedRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString expectedPath = it.next();
        const QString relative = QDir(expectedRoot).relativeFilePath(expectedPath);
        const QByteArray expected = OutputFixture::read(expectedPath).replace("{ROOT}", root);
        const QByteArray actual = OutputFixture::read(fixture.root() + QStringLiteral("/data/") + relative);
        if (actual != expected)
            qWarning().noquote() << relative << "\nactual:\n" << actual << "\nexpected:\n" << expected;
        QCOMPARE(actual, expected);
        ++compared;
    }
    QVERIFY(compared >= 6);
    // The SPSS data file is checked on its own; here it only has to exist.
    QVERIFY(!QDir(fixture.byVariable()).entryList({QStringLiteral("*.sav")}).isEmpty());
}

// A real peer runs the generated syntax over the data text of both folders.
void tst_golden::psppReadsTheSyntaxFiles()
{
    QFETCH(QString, name);
    const QString pspp = QStandardPaths::findExecutable(QStringLiteral("pspp"));
    if (pspp.isEmpty())
        QSKIP("pspp is not installed");
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    const GoldenCase golden = GoldenCase::load(name);
    if (!golden.json[u"pspp"].toBool())
        QSKIP("the case writes data that differ from their syntax on purpose");
    golden.run(fixture);

    for (const QString &folder : {fixture.byQuestionnaire(), fixture.byVariable()}) {
        for (const QString &sps : QDir(folder).entryList({QStringLiteral("*.sps")})) {
            // The syntax as it stands, then a listing of what it read.
            QFile check(fixture.root() + QStringLiteral("/check.sps"));
            QVERIFY(check.open(QIODevice::WriteOnly));
            check.write("INSERT FILE='" + QDir(folder).filePath(sps).replace(u'\'', QStringLiteral("''")).toUtf8()
                        + "'.\nLIST.\n");
            check.close();
            QProcess run;
            run.setWorkingDirectory(folder);
            run.start(pspp, {QStringLiteral("-O"), QStringLiteral("format=txt"), QStringLiteral("-o"),
                             fixture.root() + QStringLiteral("/pspp.txt"), check.fileName()});
            QVERIFY(run.waitForFinished(60000));
            const QByteArray output = OutputFixture::read(fixture.root() + QStringLiteral("/pspp.txt"))
                + run.readAllStandardOutput() + run.readAllStandardError();
            QVERIFY2(run.exitCode() == 0 && !output.contains("rror") && !output.contains("arning"),
                     qPrintable(folder + u'/' + sps + u'\n' + QString::fromUtf8(output)));
            // Every session became one case, its values in their places.
            for (const QJsonValue &expected : golden.json[u"listed"].toArray())
                QVERIFY2(output.contains(expected.toString().toUtf8()), output.constData());
        }
    }
}

QTEST_GUILESS_MAIN(tst_golden)
#include "tst_golden.moc"
