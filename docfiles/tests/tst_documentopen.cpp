// Opening documents into working copies: the record, the byte-identical copy
// of a current file, the conversion of older layouts with the layout's
// defaults, files that must not be opened, and unique working copies.

#include "platform/testing/ManualClock.h"
#include "support/DocumentLifecycleSupport.h"

#include "docfiles/DocumentSchema.h"
#include "docfiles/DocumentTable.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using docfiles::DocumentKind;
using docfiles::DocumentTable;

class TestDocumentOpen : public QObject
{
    Q_OBJECT

private slots:
    void init() { DocumentTable::instance().clear(); }

    void opensCurrentFileAsByteIdenticalCopy();
    void kindFromExtension_data();
    void kindFromExtension();
    void refusesFilesThatAreNoDocuments_data();
    void refusesFilesThatAreNoDocuments();
    void convertsOlderQuestionnaire();
    void convertsOlderExperiment();
    void missingFileOpensEmpty();
    void readOnlyFileWarnsAndOpens();
    void newDocument_data();
    void newDocument();
    void cancelledDialogMakesNoRecord();
    void copyFailureKeepsRecordWithoutWindow();
    void workingCopiesAreUniqueAndPrivate();
    void fileChecks();
};

void TestDocumentOpen::opensCurrentFileAsByteIdenticalCopy()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("Study.exp"), DocumentKind::Experiment, 3);
    const int number = env.open(path);
    QCOMPARE(number, 1);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QCOMPARE(record.Caption, QStringLiteral("Study.exp -- ") + path);
    QCOMPARE(record.Title, QStringLiteral("Study.exp"));
    QCOMPARE(record.Folder, env.documents() + QLatin1Char('/'));
    QCOMPARE(record.Kind, DocumentKind::Experiment);
    QVERIFY(!record.IsNew);
    QVERIFY(!record.Modified);
    QVERIFY(record.WorkingPath.startsWith(env.workingFolder->path() + QLatin1Char('/')));
    QVERIFY(record.WorkingPath.endsWith(QLatin1String(".exp")));
    QCOMPARE(lifecycle::fileBytes(record.WorkingPath), lifecycle::fileBytes(path));
    QCOMPARE(env.host.windows, QList<int>{1});
    QVERIFY(env.host.statusTexts.isEmpty()); // no conversion
    QCOMPARE(platform::SettingsStore::GetSetting(QStringLiteral("Sorvanta Experiment Editor"),
                                                 QStringLiteral("Settings"), QStringLiteral("InitDir")),
             record.Folder);
    QCOMPARE(env.host.folder, record.Folder);

    // The same file again: a second record, window and working copy.
    QCOMPARE(env.open(path), 2);
    QVERIFY(DocumentTable::instance().record(2).WorkingPath != record.WorkingPath);
}

void TestDocumentOpen::kindFromExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("workingEnding");
    QTest::newRow("upper-case extension") << "Study.EXP" << int(DocumentKind::Experiment) << ".exp";
    QTest::newRow("questionnaire") << "mood.que" << int(DocumentKind::Questionnaire) << ".que";
    QTest::newRow("no dot") << "studyexp" << int(DocumentKind::Experiment) << "yexp";
    QTest::newRow("other type") << "notes.mdb" << 0 << "";
}

void TestDocumentOpen::kindFromExtension()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, workingEnding);
    lifecycle::Environment env;
    const QString path = env.createDocument(name, kind ? DocumentKind(kind) : DocumentKind::Questionnaire, 1);
    const int number = env.open(path);
    if (!kind) {
        QCOMPARE(number, 0);
        QCOMPARE(DocumentTable::instance().DocumentCount(), 0);
        QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("This is not an editable Sorvanta file type")});
        QCOMPARE(env.dialogs.shown().first().icon(), int(platform::Msg::Information));
        return;
    }
    QCOMPARE(int(DocumentTable::instance().record(number).Kind), kind);
    QVERIFY(DocumentTable::instance().record(number).WorkingPath.endsWith(workingEnding));
}

void TestDocumentOpen::refusesFilesThatAreNoDocuments_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("text file") << "text";
    QTest::newRow("database without Table1") << "no table";
    QTest::newRow("newer layout") << "newer";
    QTest::newRow("damaged data pages") << "damaged";
}

void TestDocumentOpen::refusesFilesThatAreNoDocuments()
{
    QFETCH(QString, content);
    lifecycle::Environment env;
    QString path;
    if (content == QLatin1String("text")) {
        path = env.document(QStringLiteral("notes.que"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("These are my notes, not a questionnaire.\r\n");
    } else if (content == QLatin1String("no table")) {
        path = env.buildFromSql(QStringLiteral("no_document.sql"), QStringLiteral("contacts.exp"));
    } else if (content == QLatin1String("damaged")) {
        // Rows enough for many pages, then the second half of the file
        // overwritten, as a failing disk leaves it: the schema still reads.
        path = env.createDocument(QStringLiteral("damaged.que"), DocumentKind::Questionnaire, 1);
        {
            platform::Database db = platform::Database::open(path);
            for (int i = 0; i < 200; ++i)
                db.execute(QStringLiteral("INSERT INTO Table1 (VariableName, QuestionWording) VALUES (?, ?)"),
                           {QStringLiteral("v%1").arg(i), QString(300, QLatin1Char('w'))});
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 half = file.size() / 2;
        QVERIFY(file.seek(half));
        file.write(QByteArray(file.size() - half, char(0x5a)));
    } else {
        path = env.createDocument(QStringLiteral("future.que"), DocumentKind::Questionnaire, 1);
        platform::Database::open(path).execute(QStringLiteral("UPDATE QuestionnaireInfo SET Version = 5.1"));
    }
    const QByteArray before = lifecycle::fileBytes(path);
    QCOMPARE(env.open(path), 0);
    QCOMPARE(DocumentTable::instance().DocumentCount(), 0);
    QVERIFY(env.host.windows.isEmpty());
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.prompts().first().startsWith(QStringLiteral("The file ") + path));
    if (content == QLatin1String("damaged"))
        QCOMPARE(env.dialogs.prompts().first(),
                 QStringLiteral("The file ") + path +
                     QStringLiteral(" is damaged and can not be opened: 3343 database disk image is malformed"));
    QCOMPARE(lifecycle::fileBytes(path), before);
    QVERIFY(lifecycle::filesIn(env.workingFolder->path()).isEmpty());
}

void TestDocumentOpen::convertsOlderQuestionnaire()
{
    lifecycle::Environment env;
    const QString path = env.buildFromSql(QStringLiteral("older_questionnaire.sql"), QStringLiteral("mood.que"));
    const QByteArray before = lifecycle::fileBytes(path);
    const int number = env.open(path);
    QVERIFY(number > 0);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QVERIFY(record.Modified);
    QCOMPARE(env.host.statusTexts, QStringList{QStringLiteral("Converting...")});
    QCOMPARE(env.host.timerSwitches, (QList<bool>{false, true}));
    QCOMPARE(env.host.windows, QList<int>{number});
    QCOMPARE(lifecycle::fileBytes(path), before); // only Save replaces the older file

    const platform::Database db = platform::Database::open(record.WorkingPath, platform::Database::Mode::ReadOnly);
    QCOMPARE(db.fieldNames(QStringLiteral("Table1")).size(), 54);
    platform::Recordset rows = db.query(QStringLiteral("select * from [table1] order by [questionnumber]"));
    QCOMPARE(rows.count(), 3);
    const QList<QVariant> ids = {1, 2, 3};
    for (int i = 0; i < 3; ++i, rows.moveNext()) {
        QCOMPARE(rows.value(QStringLiteral("ID")), ids.at(i));
        QCOMPARE(rows.value(QStringLiteral("VariableName")).toString(), QStringLiteral("q%1").arg(i + 1));
        // Fields the older layout lacks take the layout's defaults.
        QCOMPARE(rows.value(QStringLiteral("GoBack")).toInt(), 0);
        QCOMPARE(rows.value(QStringLiteral("BackDoc")).toString(), QStringLiteral("none"));
        QCOMPARE(rows.value(QStringLiteral("OmitConditions")).toString(), QStringLiteral("none"));
        QCOMPARE(rows.value(QStringLiteral("WriteText")).toInt(), 2);
        QCOMPARE(rows.value(QStringLiteral("PointLabel10")).toString(), QStringLiteral("10"));
        QCOMPARE(rows.value(QStringLiteral("PointLabel12")).toString(), QStringLiteral("12"));
        QCOMPARE(rows.value(QStringLiteral("TextLabel11")).toString(), QStringLiteral("none"));
        QCOMPARE(rows.value(QStringLiteral("Skip12")).toString(), QStringLiteral("none"));
        QVERIFY(!rows.hasField(QStringLiteral("Obsolete")));
    }
    rows.moveFirst();
    QCOMPARE(rows.value(QStringLiteral("QuestionType")).toString(), QStringLiteral("Scale Response"));
    QCOMPARE(rows.value(QStringLiteral("PointLabel1")).toString(), QStringLiteral("9"));
    QCOMPARE(rows.value(QStringLiteral("TextLabel9")).toString(), QStringLiteral("label 9"));
    QCOMPARE(rows.value(QStringLiteral("WriteData")).toInt(), -1);
    rows.moveNext();
    QCOMPARE(platform::Database::toSingle(rows.value(QStringLiteral("QuestionNumber"))), 2.5f);
    QCOMPARE(rows.value(QStringLiteral("WriteRT")).toInt(), -1);
    rows.moveNext();
    // A Null arrives as Null; a field the old row never set keeps what it had (Null).
    QVERIFY(rows.value(QStringLiteral("QuestionWording")).isNull());

    platform::Recordset info = db.openTable(QStringLiteral("QuestionnaireInfo"));
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.value(QStringLiteral("Name")).toString(), QStringLiteral("Mood survey"));
    QCOMPARE(info.value(QStringLiteral("Comments")).toString(), QStringLiteral("pilot 1998"));
    QCOMPARE(platform::Database::toSingle(info.value(QStringLiteral("Version"))), 4.2f);
}

void TestDocumentOpen::convertsOlderExperiment()
{
    lifecycle::Environment env;
    const QString path = env.buildFromSql(QStringLiteral("older_experiment.sql"), QStringLiteral("old.exp"));
    const int number = env.open(path);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QVERIFY(record.Modified);
    const platform::Database db = platform::Database::open(record.WorkingPath, platform::Database::Mode::ReadOnly);
    platform::Recordset rows = db.openTable(QStringLiteral("Table1"));
    QCOMPARE(rows.count(), 3);
    // Copied in the older table's stored order and numbered afresh.
    QStringList files;
    QList<qint64> ids;
    for (; !rows.eof(); rows.moveNext()) {
        files << rows.value(QStringLiteral("File")).toString();
        ids << rows.value(QStringLiteral("ID")).toLongLong();
        QCOMPARE(rows.value(QStringLiteral("BackVideo")).toString(), QStringLiteral("none"));
    }
    QCOMPARE(ids, (QList<qint64>{1, 2, 3}));
    QCOMPARE(files.size(), 3);
    rows.moveFirst();
    rows.moveNext();
    QCOMPARE(rows.value(QStringLiteral("File")).toString(), QStringLiteral("face.jpg"));
    QCOMPARE(rows.value(QStringLiteral("BackImage")).toString(), QStringLiteral("bg.bmp"));
    QCOMPARE(rows.value(QStringLiteral("Parameters")).toString(), QStringLiteral("(d5)"));
    QCOMPARE(rows.value(QStringLiteral("WGR")).toString(), QStringLiteral("1"));
    QCOMPARE(platform::Database::toSingle(rows.value(QStringLiteral("Position"))), 2.0f);
    rows.moveNext();
    // A position that is no number is refused and keeps the default 1.
    QCOMPARE(rows.value(QStringLiteral("File")).toString(), QStringLiteral("outro.que"));
    QCOMPARE(platform::Database::toSingle(rows.value(QStringLiteral("Position"))), 1.0f);
    QCOMPARE(rows.value(QStringLiteral("Condition")).toString(), QStringLiteral("2"));

    platform::Recordset info = db.openTable(QStringLiteral("ExperimentInfo"));
    QCOMPARE(info.count(), 1);
    QCOMPARE(info.value(QStringLiteral("Name")).toString(), QStringLiteral("Untitled Experiment"));
    QCOMPARE(info.value(QStringLiteral("Comments")).toString(), QStringLiteral("Insert Comments Here"));
}

void TestDocumentOpen::missingFileOpensEmpty()
{
    lifecycle::Environment env;
    const QString path = env.document(QStringLiteral("typed.que"));
    const int number = env.open(path);
    QVERIFY(number > 0);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QVERIFY(!record.Modified);
    QVERIFY(env.dialogs.shown().isEmpty()); // no read-only warning for a missing file
    QCOMPARE(env.host.timerSwitches, (QList<bool>{false, true}));
    QCOMPARE(env.host.windows, QList<int>{number});
    const platform::Database db = platform::Database::open(record.WorkingPath, platform::Database::Mode::ReadOnly);
    QCOMPARE(db.openTable(QStringLiteral("Table1")).count(), 0);
    QCOMPARE(db.openTable(QStringLiteral("QuestionnaireInfo")).count(), 1);
    QVERIFY(!QFileInfo::exists(path));
}

void TestDocumentOpen::readOnlyFileWarnsAndOpens()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("cd.que"), DocumentKind::Questionnaire, 1);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QVERIFY(env.open(path) > 0);
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.prompts().first().startsWith(QStringLiteral("The file ") + path +
                                                     QStringLiteral(" has been set to 'read-only.'")));
    QCOMPARE(env.host.windows.size(), 1);
}

void TestDocumentOpen::newDocument_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ending");
    QTest::newRow("experiment") << int(DocumentKind::Experiment) << "Untitled Experiment"
                                << ".exp";
    QTest::newRow("questionnaire") << int(DocumentKind::Questionnaire) << "Untitled Questionnaire"
                                   << ".que";
}

void TestDocumentOpen::newDocument()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, ending);
    lifecycle::Environment env;
    DocumentKind documentKind = DocumentKind(kind);
    bool isNew = true;
    QString path;
    QString fileTitle;
    const int number = env.operations->OpenDocument(documentKind, isNew, path, fileTitle);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QVERIFY(record.IsNew);
    QCOMPARE(record.Title, title);
    QCOMPARE(record.Caption, title);
    QVERIFY(record.Path.isEmpty() && record.Folder.isEmpty());
    QVERIFY(record.WorkingPath.endsWith(ending));
    QVERIFY(!QFileInfo::exists(record.WorkingPath)); // the window creates it
    QVERIFY(env.dialogs.shown().isEmpty());
    QVERIFY(platform::SettingsStore::GetSetting(QStringLiteral("Sorvanta Experiment Editor"),
                                                QStringLiteral("Settings"), QStringLiteral("InitDir"))
                .isEmpty());
}

void TestDocumentOpen::cancelledDialogMakesNoRecord()
{
    lifecycle::Environment env;
    env.host.folder = QStringLiteral("/start/here/");
    QCOMPARE(env.open(QString()), 0);
    QCOMPARE(DocumentTable::instance().DocumentCount(), 0);
    QCOMPARE(env.dialogs.shown().size(), 1);
    const auto &shown = env.dialogs.shown().first();
    QCOMPARE(shown.prompt, QStringLiteral("Open"));
    QCOMPARE(shown.folder, QStringLiteral("/start/here/"));
    QCOMPARE(shown.filter, QStringLiteral("Sorvanta Files (*.exp; *.que)|*.exp;*.que|All Files (*.*)|*.*"));

    // A chosen file fills path and title.
    const QString path = env.createDocument(QStringLiteral("chosen.que"), DocumentKind::Questionnaire, 1);
    env.dialogs.queueText(path);
    DocumentKind kind = DocumentKind::ByExtension;
    bool isNew = false;
    QString openPath;
    QString title;
    QCOMPARE(env.operations->OpenDocument(kind, isNew, openPath, title), 1);
    QCOMPARE(openPath, path);
    QCOMPARE(title, QStringLiteral("chosen.que"));
    QCOMPARE(kind, DocumentKind::Questionnaire);
}

void TestDocumentOpen::copyFailureKeepsRecordWithoutWindow()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("a.que"), DocumentKind::Questionnaire, 1);
    // An installation without its "temp" folder.
    docfiles::WorkingFolder missing(env.temp() + QStringLiteral("/not-there"));
    QVERIFY(!missing.isValid());
    docfiles::DocumentOperations operations(env.host, missing);
    DocumentKind kind = DocumentKind::ByExtension;
    bool isNew = false;
    QString openPath = path;
    QString title = QStringLiteral("a.que");
    QCOMPARE(operations.OpenDocument(kind, isNew, openPath, title), 1);
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Error opening file.  Check disk space and try again")});
    QVERIFY(env.host.windows.isEmpty());
    QCOMPARE(env.open(path), 2); // the next document gets the next number
}

void TestDocumentOpen::workingCopiesAreUniqueAndPrivate()
{
    lifecycle::Environment env;
    platform::ManualClock clock(0xFFFFFFFBu);
    platform::ScopedClock scoped(&clock);
    const QString path = env.createDocument(QStringLiteral("same.que"), DocumentKind::Questionnaire, 1);
    // Two documents in one millisecond, one of them new (its copy not made yet).
    DocumentKind kind = DocumentKind::Questionnaire;
    bool isNew = true;
    QString none;
    QString title;
    const int fresh = env.operations->OpenDocument(kind, isNew, none, title);
    const int opened = env.open(path);
    const QString first = DocumentTable::instance().record(fresh).WorkingPath;
    const QString second = DocumentTable::instance().record(opened).WorkingPath;
    QVERIFY(first != second);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("-5.que")); // the counter as a signed number
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("-4.que"));

    // A second editor keeps its copies elsewhere; its exit leaves ours alone.
    {
        docfiles::WorkingFolder other(env.temp());
        QVERIFY(other.isValid());
        QVERIFY(other.path() != env.workingFolder->path());
        QFile copy(other.newWorkingPath(QStringLiteral(".que")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.close();
        other.removeAll();
        QVERIFY(!QFileInfo::exists(other.path()));
    }
    QVERIFY(QFileInfo::exists(second));
    env.workingFolder->removeAll();
    QVERIFY(!QFileInfo::exists(second));
    QVERIFY(QFileInfo(env.temp()).isDir());
}

void TestDocumentOpen::fileChecks()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("x.exp"), DocumentKind::Experiment, 0);
    QVERIFY(docfiles::DocumentOperations::DocumentFileExists(path));
    QVERIFY(!docfiles::DocumentOperations::DocumentFileExists(path + QStringLiteral("x")));
    QVERIFY(!docfiles::DocumentOperations::DocumentFileExists(env.documents()));
    QCOMPARE(docfiles::DocumentOperations::GetFileVersion(path, DocumentKind::Experiment), 4.2f);
    QCOMPARE(docfiles::DocumentOperations::GetFileVersion(path, DocumentKind::Questionnaire), 0.0f);
    platform::Database::open(path).execute(QStringLiteral("DELETE FROM ExperimentInfo"));
    QCOMPARE(docfiles::DocumentOperations::GetFileVersion(path, DocumentKind::Experiment), 0.0f);
    QCOMPARE(docfiles::DocumentOperations::GetFileVersion(env.document(QStringLiteral("none.exp")),
                                                          DocumentKind::Experiment),
             0.0f);
}

QTEST_MAIN(TestDocumentOpen)
#include "tst_documentopen.moc"
