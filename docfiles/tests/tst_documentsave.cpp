// Saving documents: compaction into the user's file with nothing left
// behind, Save As with its name rules and questions, and failed saves that
// leave the user's file as it was and the document marked modified.

#include "platform/testing/ScriptedDialogService.h"
#include "support/DocumentLifecycleSupport.h"

#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "platform/Database.h"

#include "platform/FileAccess.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTest>

#include <cerrno>

using docfiles::DocumentKind;
using docfiles::DocumentOperations;
using docfiles::DocumentTable;
using SaveResult = docfiles::DocumentOperations::SaveResult;

namespace {

// Adds a row to the working copy, as an edit in the document window would.
void editWorkingCopy(int number, const QString &variable)
{
    docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    platform::Database db = platform::Database::open(record.WorkingPath);
    db.addRow(QStringLiteral("Table1"), {{QStringLiteral("VariableName"), variable}});
    record.Modified = true;
}

QStringList variables(const QString &path)
{
    QStringList names;
    platform::Recordset rows = platform::Database::open(path, platform::Database::Mode::ReadOnly)
                                   .query(QStringLiteral("select * from [table1] order by [ID]"));
    for (; !rows.eof(); rows.moveNext())
        names << rows.value(QStringLiteral("VariableName")).toString();
    return names;
}

const QString overwriteMessage = QStringLiteral(
    "Could not overwrite existing file. Make sure the file is not currently in use by Sorvanta or being edited "
    "elsewhere.");

} // namespace

class TestDocumentSave : public QObject
{
    Q_OBJECT

private slots:
    void init() { DocumentTable::instance().clear(); }

    void saveCompactsOverTheFile();
    void unconfirmedSaveAsksFirst();
    void saveAs_data();
    void saveAs();
    void newDocumentSavesThroughSaveAs();
    void failedFinalCopyKeepsFileAndChanges();
    void failedCompactionKeepsFileAndChanges();
    void fullDiskKeepsFileAndChanges();
    void failedSaveAsKeepsTheRecord();
    void savesTheNamedDocument();
};

void TestDocumentSave::saveCompactsOverTheFile()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("Study.que"), DocumentKind::Questionnaire, 1);
    const int number = env.open(path);
    editWorkingCopy(number, QStringLiteral("added"));
    // Scratch files of a save that ended early are never used again.
    QFile stale(env.workingFolder->scratchPath(QStringLiteral("new.mdb")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write("left over");
    stale.close();

    QCOMPARE(env.operations->SaveDocument(number, true), SaveResult::Saved);
    QVERIFY(env.dialogs.shown().isEmpty()); // confirmed: no question
    QVERIFY(!DocumentTable::instance().record(number).Modified);
    QVERIFY(env.operations->saveSucceeded());
    QCOMPARE(variables(path), (QStringList{QStringLiteral("none"), QStringLiteral("added")}));
    QCOMPARE(DocumentOperations::GetFileVersion(path, DocumentKind::Questionnaire), 4.2f);
    // Only the working copy stays; no scratch file, no partial file beside the document.
    QCOMPARE(lifecycle::filesIn(env.workingFolder->path()),
             QStringList{QFileInfo(DocumentTable::instance().record(number).WorkingPath).fileName()});
    QCOMPARE(lifecycle::filesIn(env.documents()), QStringList{QStringLiteral("Study.que")});
    // The saved file opens again without conversion.
    const int again = env.open(path);
    QVERIFY(!DocumentTable::instance().record(again).Modified);
}

void TestDocumentSave::unconfirmedSaveAsksFirst()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("ask.exp"), DocumentKind::Experiment, 1);
    const int number = env.open(path);
    DocumentTable::instance().record(number).Modified = true;
    const QByteArray before = lifecycle::fileBytes(path);
    env.dialogs.queueAnswer(platform::Msg::Cancel);
    QCOMPARE(env.operations->SaveDocument(number, false), SaveResult::Cancelled);
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Replace existing file?")});
    QCOMPARE(env.dialogs.shown().first().buttons(), int(platform::Msg::OkCancel));
    QCOMPARE(env.dialogs.shown().first().icon(), int(platform::Msg::Question));
    QVERIFY(DocumentTable::instance().record(number).Modified);
    QCOMPARE(lifecycle::fileBytes(path), before);

    env.dialogs.queueAnswer(platform::Msg::Ok);
    QCOMPARE(env.operations->SaveDocument(number, false), SaveResult::Saved);
    QVERIFY(!DocumentTable::instance().record(number).Modified);
}

void TestDocumentSave::saveAs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("replaceAnswer");
    QTest::addColumn<int>("result");
    QTest::newRow("name without extension") << "Study"
                                            << "Study.exp" << false << 0 << int(SaveResult::Saved);
    QTest::newRow("upper-case extension") << "STUDY.EXP"
                                          << "STUDY.EXP" << false << 0 << int(SaveResult::Saved);
    QTest::newRow("other extension") << "study.txt"
                                     << "study.txt.exp" << false << 0 << int(SaveResult::Saved);
    QTest::newRow("replace: yes") << "taken.exp"
                                  << "taken.exp" << true << int(platform::Msg::Yes) << int(SaveResult::Saved);
    QTest::newRow("replace: no") << "taken.exp"
                                 << "taken.exp" << true << int(platform::Msg::No) << int(SaveResult::Cancelled);
    QTest::newRow("cancelled") << ""
                               << "" << false << 0 << int(SaveResult::Cancelled);
}

void TestDocumentSave::saveAs()
{
    QFETCH(QString, typed);
    QFETCH(QString, expectedTitle);
    QFETCH(bool, existing);
    QFETCH(int, replaceAnswer);
    QFETCH(int, result);
    lifecycle::Environment env;
    const QString original = env.createDocument(QStringLiteral("orig.exp"), DocumentKind::Experiment, 1);
    const int number = env.open(original);
    QDir(env.documents()).mkpath(QStringLiteral("elsewhere"));
    const QString folder = env.document(QStringLiteral("elsewhere"));
    if (existing)
        env.createDocument(QStringLiteral("elsewhere/") + expectedTitle, DocumentKind::Experiment, 0);
    if (!typed.isEmpty())
        env.dialogs.queueText(QDir(folder).filePath(typed));
    if (replaceAnswer)
        env.dialogs.queueAnswer(replaceAnswer);
    DocumentTable::instance().record(number).Modified = true;

    QCOMPARE(int(env.operations->SaveDocumentAs(number)), result);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QCOMPARE(env.dialogs.shown().first().prompt, QStringLiteral("Save As"));
    QCOMPARE(env.dialogs.shown().first().filter,
             QStringLiteral("Sorvanta Experiment (*.exp)|*.exp|All Files (*.*)|*.*"));
    if (result == int(SaveResult::Saved)) {
        const QString newPath = QDir(folder).filePath(expectedTitle);
        QCOMPARE(record.Path, newPath);
        QCOMPARE(record.Title, expectedTitle);
        QCOMPARE(record.Folder, folder + QLatin1Char('/'));
        QCOMPARE(record.Caption, expectedTitle + QStringLiteral(" -- ") + newPath);
        QVERIFY(!record.Modified);
        QCOMPARE(env.host.captions, QStringList{QString::number(number) + QLatin1Char(':') + record.Caption});
        QCOMPARE(platform::Database::open(newPath, platform::Database::Mode::ReadOnly)
                     .openTable(QStringLiteral("Table1"))
                     .count(),
                 1);
        QCOMPARE(DocumentOperations::GetFileVersion(newPath, DocumentKind::Experiment), 4.2f);
        if (existing)
            QCOMPARE(env.dialogs.prompts().last(),
                     expectedTitle + QStringLiteral(" already exists in this folder.  Do you want to replace it?"));
    } else {
        QCOMPARE(record.Path, original);
        QVERIFY(record.Modified);
        QVERIFY(env.host.captions.isEmpty());
        QVERIFY(!env.operations->saveSucceeded()); // a close that asked for the save stays open
    }
    QCOMPARE(lifecycle::filesIn(env.workingFolder->path()).size(), 1);
}

void TestDocumentSave::newDocumentSavesThroughSaveAs()
{
    lifecycle::Environment env;
    DocumentKind kind = DocumentKind::Questionnaire;
    bool isNew = true;
    QString path;
    QString title;
    const int number = env.operations->OpenDocument(kind, isNew, path, title);
    docfiles::FileOperations::CreateQuestionnaireFile(number, 1); // as the window does when it loads
    env.dialogs.queueAnswer(platform::Msg::Ok);
    env.dialogs.queueText(env.document(QStringLiteral("fresh")));
    QCOMPARE(env.operations->SaveDocument(number, false), SaveResult::Saved);
    QCOMPARE(env.dialogs.shown().at(0).prompt, QStringLiteral("Replace existing file?"));
    QCOMPARE(env.dialogs.shown().at(1).kind, platform::ScriptedDialogService::Shown::SaveFile);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QVERIFY(!record.IsNew);
    QCOMPARE(record.Path, env.document(QStringLiteral("fresh.que")));

    // Afterwards Save writes there without the Save As dialog.
    env.dialogs.clear();
    QCOMPARE(env.operations->SaveDocument(number, true), SaveResult::Saved);
    QVERIFY(env.dialogs.shown().isEmpty());
}

void TestDocumentSave::failedFinalCopyKeepsFileAndChanges()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("locked.que"), DocumentKind::Questionnaire, 1);
    const int number = env.open(path);
    editWorkingCopy(number, QStringLiteral("unsaved"));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QByteArray before = lifecycle::fileBytes(path);

    QCOMPARE(env.operations->SaveDocument(number, true), SaveResult::Failed);
    QCOMPARE(env.dialogs.prompts(), QStringList{overwriteMessage});
    QCOMPARE(env.dialogs.shown().first().icon(), int(platform::Msg::Information));
    QVERIFY(!env.operations->saveSucceeded());
    QVERIFY(DocumentTable::instance().record(number).Modified);
    QCOMPARE(lifecycle::fileBytes(path), before);
    QCOMPARE(lifecycle::filesIn(env.workingFolder->path()).size(), 1);
    QCOMPARE(lifecycle::filesIn(env.documents()), QStringList{QStringLiteral("locked.que")});
}

// The disk fills while the saved copy goes over the user's file: the file
// stays as it was, the save is reported failed, the changes are kept.
void TestDocumentSave::fullDiskKeepsFileAndChanges()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("full.que"), DocumentKind::Questionnaire, 1);
    const int number = env.open(path);
    editWorkingCopy(number, QStringLiteral("unsaved"));
    const QByteArray before = lifecycle::fileBytes(path);

    platform::ScopedWriteFault full([&](const QString &written) { return written == path ? ENOSPC : 0; });
    QCOMPARE(env.operations->SaveDocument(number, true), SaveResult::Failed);
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(!env.operations->saveSucceeded());
    QVERIFY(DocumentTable::instance().record(number).Modified);
    QCOMPARE(lifecycle::fileBytes(path), before);
    QCOMPARE(lifecycle::filesIn(env.documents()), QStringList{QStringLiteral("full.que")});
}

void TestDocumentSave::failedCompactionKeepsFileAndChanges()
{
    lifecycle::Environment env;
    const QString path = env.createDocument(QStringLiteral("broken.que"), DocumentKind::Questionnaire, 1);
    const int number = env.open(path);
    docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    record.Modified = true;
    // The working copy is damaged (a full disk, a crash of another program).
    QFile working(record.WorkingPath);
    QVERIFY(working.open(QIODevice::WriteOnly | QIODevice::Truncate));
    working.write("garbage that is no database");
    working.close();
    const QByteArray before = lifecycle::fileBytes(path);

    QCOMPARE(env.operations->SaveDocument(number, true), SaveResult::Failed);
    QCOMPARE(env.dialogs.shown().size(), 1);
    QVERIFY(env.dialogs.prompts().first().startsWith(QStringLiteral("Could not save broken.que")));
    QVERIFY(!env.operations->saveSucceeded());
    QVERIFY(record.Modified);
    QCOMPARE(lifecycle::fileBytes(path), before);
    QCOMPARE(lifecycle::filesIn(env.workingFolder->path()).size(), 1);
}

void TestDocumentSave::failedSaveAsKeepsTheRecord()
{
    lifecycle::Environment env;
    const QString original = env.createDocument(QStringLiteral("keep.exp"), DocumentKind::Experiment, 1);
    const QString target = env.createDocument(QStringLiteral("protected.exp"), DocumentKind::Experiment, 0);
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    const QByteArray before = lifecycle::fileBytes(target);
    const int number = env.open(original);
    DocumentTable::instance().record(number).Modified = true;
    env.dialogs.queueText(target);
    env.dialogs.queueAnswer(platform::Msg::Yes);
    QCOMPARE(env.operations->SaveDocumentAs(number), SaveResult::Failed);
    QCOMPARE(env.dialogs.prompts().last(), overwriteMessage);
    const docfiles::DocumentRecord &record = DocumentTable::instance().record(number);
    QCOMPARE(record.Path, original);
    QCOMPARE(record.Caption, QStringLiteral("keep.exp -- ") + original);
    QVERIFY(record.Modified);
    QCOMPARE(lifecycle::fileBytes(target), before);
}

void TestDocumentSave::savesTheNamedDocument()
{
    lifecycle::Environment env;
    const QString first = env.createDocument(QStringLiteral("first.que"), DocumentKind::Questionnaire, 1);
    const QString second = env.createDocument(QStringLiteral("second.que"), DocumentKind::Questionnaire, 1);
    const int one = env.open(first);
    const int two = env.open(second);
    editWorkingCopy(one, QStringLiteral("first edit"));
    editWorkingCopy(two, QStringLiteral("second edit"));
    QCOMPARE(env.operations->SaveDocument(one, true), SaveResult::Saved);
    QCOMPARE(variables(first), (QStringList{QStringLiteral("none"), QStringLiteral("first edit")}));
    QCOMPARE(variables(second), QStringList{QStringLiteral("none")});
    QVERIFY(DocumentTable::instance().record(two).Modified);
}

QTEST_MAIN(TestDocumentSave)
#include "tst_documentsave.moc"
