// Whole sessions through the start and end writers, compared byte for byte
// with the expected data files of each golden folder (tests/data/<case>/
// expected/<data folder>/<file>); "{ROOT}" in an expected file stands for the
// data root. OUTPUT_GOLDEN_UPDATE=1 rewrites the expected files.
#include "platform/testing/ScriptedDialogService.h"
#include "support/OutputFixture.h"

#include "platform/DialogService.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace runner::output;

using namespace fixture;

class tst_golden : public QObject
{
    Q_OBJECT

private slots:
    void sessions_data();
    void sessions();
    void csvRowsHaveTheFieldsOfTheirHeader_data() { sessions_data(); }
    void csvRowsHaveTheFieldsOfTheirHeader();
    void psppReadsTheOutput_data() { sessions_data(); }
    void psppReadsTheOutput();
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
            for (const QString &file : actual.entryList(
                     {QStringLiteral("*.csv"), QStringLiteral("*.txt"), QStringLiteral("*.sps")}, QDir::Files)) {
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

// A comma inside a value of a comma-separated file would move every later
// value of its row into the wrong column, for any reader of the file.
void tst_golden::csvRowsHaveTheFieldsOfTheirHeader()
{
    QFETCH(QString, name);
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scoped(&dialogs);
    OutputFixture fixture;
    const GoldenCase golden = GoldenCase::load(name);
    for (const QJsonValue &session : golden.json[u"sessions"].toArray())
        if (session[u"columns"].isArray())
            QSKIP("the layout changes between the sessions of this case, and with it the row length");
    golden.run(fixture);
    int files = 0;
    for (const QString &folder : {fixture.byQuestionnaire(), fixture.byVariable()}) {
        for (const QString &file : QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            const QList<QByteArray> lines = OutputFixture::read(QDir(folder).filePath(file)).split('\n');
            const qsizetype fields = lines.first().count(',');
            for (const QByteArray &line : lines.mid(1))
                QVERIFY2(line.trimmed().isEmpty() || line.count(',') == fields,
                         qPrintable(file + QStringLiteral(": ") + QString::fromLatin1(line)));
            ++files;
        }
    }
    QVERIFY(files >= 2);
}

// A real peer runs the generated syntax over the data text of both folders
// and opens the SPSS data file.
void tst_golden::psppReadsTheOutput()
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

    auto runPspp = [&](const QString &folder, const QByteArray &commands) {
        QFile check(fixture.root() + QStringLiteral("/check.sps"));
        if (!check.open(QIODevice::WriteOnly))
            return QByteArray("cannot write check.sps");
        check.write(commands);
        check.close();
        QProcess run;
        run.setWorkingDirectory(folder);
        run.start(pspp, {QStringLiteral("-O"), QStringLiteral("format=txt"), QStringLiteral("-o"),
                         fixture.root() + QStringLiteral("/pspp.txt"), check.fileName()});
        run.waitForFinished(60000);
        QByteArray output = OutputFixture::read(fixture.root() + QStringLiteral("/pspp.txt")) +
                            run.readAllStandardOutput() + run.readAllStandardError();
        if (run.exitCode() != 0)
            output += "\nerror: exit code " + QByteArray::number(run.exitCode());
        return output;
    };
    auto quotedPath = [](const QString &path) { return QString(path).replace(u'\'', QStringLiteral("''")).toUtf8(); };

    QStringList expected;
    for (const QJsonValue &e : golden.json[u"listed"].toArray())
        expected.append(e.toString());
    for (const QString &folder : {fixture.byQuestionnaire(), fixture.byVariable()}) {
        for (const QString &sps : QDir(folder).entryList({QStringLiteral("*.sps")})) {
            // The syntax as it stands, then a listing of what it read.
            const QByteArray output =
                runPspp(folder, "INSERT FILE='" + quotedPath(QDir(folder).filePath(sps)) + "'.\nLIST.\n");
            QVERIFY2(!output.contains("rror") && !output.contains("arning"), output.constData());
            for (const QString &e : expected)
                QVERIFY2(output.contains(e.toUtf8()), output.constData());
        }
    }
    for (const QString &sav : QDir(fixture.byVariable()).entryList({QStringLiteral("*.sav")})) {
        const QByteArray output =
            runPspp(fixture.byVariable(), "GET FILE='" + quotedPath(QDir(fixture.byVariable()).filePath(sav)) +
                                              "'.\nDISPLAY DICTIONARY.\nLIST.\n");
        QVERIFY2(!output.contains("rror") && !output.contains("arning"), output.constData());
        for (const QJsonValue &e : golden.json[u"sav"].toArray())
            QVERIFY2(output.contains(e.toString().toUtf8()),
                     qPrintable(e.toString() + u'\n' + QString::fromUtf8(output)));
    }
}

QTEST_GUILESS_MAIN(tst_golden)
#include "tst_golden.moc"
