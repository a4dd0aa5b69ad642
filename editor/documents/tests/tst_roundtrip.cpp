#include "platform/testing/ScriptedDialogService.h"
#include "support/DocumentTestEnvironment.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/frmMain.h"
#include "runner/engine/ExperimentTable.h"
#include "runner/engine/QuestionnaireReader.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/testing/RecordingSessionHooks.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;

using docfiles::DocumentKind;
using editor::frmDocument;

namespace {

struct Typed
{
    int column;
    QString typed;  // empty: a check box, pressed `presses` times with Space
    QString stored; // as the file holds it
    int presses = 0;
};

QList<Typed> questionnaireColumns()
{
    QList<Typed> columns = {
        {2, QStringLiteral("3"), QStringLiteral("3")},
        {3, QStringLiteral("mood"), QStringLiteral("mood")},
        {4, QStringLiteral("Scale Response"), QStringLiteral("Scale Response")},
        {5, QStringLiteral("How do you feel?"), QStringLiteral("How do you feel?")},
        {6, QStringLiteral("face.bmp"), QStringLiteral("face.bmp")},
        {7, QStringLiteral("back.bmp (10,20)"), QStringLiteral("back.bmp (10,20)")},
        {8, QStringLiteral("hum.wav"), QStringLiteral("hum.wav")},
        {9, QStringLiteral("clip.avi"), QStringLiteral("clip.avi")},
        {10, QStringLiteral("memo.doc"), QStringLiteral("memo.doc")},
        {11, QStringLiteral("(p5,d10)"), QStringLiteral("(p5,d10)")},
        {12, QStringLiteral("1"), QStringLiteral("1")},
        {13, QStringLiteral("2"), QStringLiteral("2")},
        {14, QStringLiteral("(3)"), QStringLiteral("(3)")},
        {15, {}, QStringLiteral("0"), 1},  // checked -> unchecked
        {16, {}, QStringLiteral("-1"), 2}, // unchecked -> undecided -> checked
        {17, QStringLiteral("1"), QStringLiteral("1")},
        {54, {}, QStringLiteral("-1"), 2},
    };
    for (int i = 1; i <= 12; ++i) {
        columns.append({17 + i, QStringLiteral("P%1").arg(i), QStringLiteral("P%1").arg(i)});
        columns.append({29 + i, QStringLiteral("Text %1").arg(i), QStringLiteral("Text %1").arg(i)});
        columns.append({41 + i, QStringLiteral("+%1").arg(i), QStringLiteral("+%1").arg(i)});
    }
    return columns;
}

QList<Typed> experimentColumns()
{
    return {
        {2, QStringLiteral("2"), QStringLiteral("2")},
        {3, QStringLiteral("1.5"), QStringLiteral("1.5")},
        {4, QStringLiteral("mood.que"), QStringLiteral("mood.que")},
        {5, QStringLiteral("back.bmp"), QStringLiteral("back.bmp")},
        {6, QStringLiteral("hum.wav"), QStringLiteral("hum.wav")},
        {7, QStringLiteral("clip.avi"), QStringLiteral("clip.avi")},
        {8, QStringLiteral("(d5)"), QStringLiteral("(d5)")},
        {9, QStringLiteral("1"), QStringLiteral("1")},
        {10, QStringLiteral("2"), QStringLiteral("2")},
    };
}

// Types every column once into row 1, then saves the new document as `path`.
void compose(DocumentTestEnvironment &env, frmDocument *window, const QList<Typed> &columns, const QString &path)
{
    for (const Typed &cell : columns) {
        if (cell.typed.isEmpty()) {
            editor::DocumentGrid *grid = window->Spread1();
            grid->setFocus();
            grid->setCurrentIndex(env.cell(window, cell.column, 1));
            for (int i = 0; i < cell.presses; ++i)
                QTest::keyClick(grid, Qt::Key_Space);
        } else {
            env.typeInto(window, cell.column, 1, cell.typed);
        }
    }
    // Save of a never-saved document asks first, then goes through Save As.
    env.dialogs.queueAnswer(platform::Msg::Ok);
    env.dialogs.queueText(path);
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Bar1_Save")), Qt::LeftButton);
}

void compareFile(const QString &path, const QList<Typed> &columns, const QStringList &fields)
{
    platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    platform::Recordset rows = db.openTable(QStringLiteral("table1"));
    QCOMPARE(rows.count(), 1);
    for (const Typed &cell : columns) {
        const QString field = fields.at(cell.column - 1);
        QVariant value = rows.value(field);
        const QString stored =
            value.typeId() == QMetaType::Double ? QString::number(float(value.toDouble())) : value.toString();
        QVERIFY2(stored == cell.stored, qPrintable(field + QStringLiteral(": ") + stored));
    }
}

// The same values as any SQLite client sees them: the sqlite3 command-line
// program, which knows nothing of the editor's collation or types.
void compareWithSqliteClient(const QString &path, const QList<Typed> &columns, const QStringList &fields)
{
    const QString client = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (client.isEmpty())
        QSKIP("the sqlite3 command-line client is not installed");
    QProcess process;
    process.start(client,
                  {QStringLiteral("-json"), QStringLiteral("-readonly"), path, QStringLiteral("SELECT * FROM Table1")});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    for (const Typed &cell : columns) {
        const QString field = fields.at(cell.column - 1);
        const QJsonValue value = row.value(field);
        const QString stored = value.isDouble() ? QString::number(float(value.toDouble())) : value.toString();
        QVERIFY2(stored == cell.stored, qPrintable(field + QStringLiteral(": ") + stored));
    }
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void questionnaire();
    void experiment();
};

void TestRoundTrip::questionnaire()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Questionnaire);
    QStringList fields;
    for (int c = 1; c <= window->MaxCols(); ++c)
        fields.append(window->gridModel().fieldName(c));
    const QString path = QDir(env.documents()).filePath(QStringLiteral("mood.que"));
    compose(env, window, questionnaireColumns(), path);
    QVERIFY(!window->record().Modified);
    QCOMPARE(window->record().Path, path);
    compareFile(path, questionnaireColumns(), fields);
    compareWithSqliteClient(path, questionnaireColumns(), fields);

    // The runner's reader takes the item as typed.
    RecordingSessionHooks hooks;
    platform::ScriptedDialogService runnerDialogs;
    platform::ScopedDialogService scopedDialogs(&runnerDialogs);
    SessionHooks::setInstance(&hooks);
    Session() = SessionState();
    Session().QuestionnaireList = QStringList{QString(), path};
    Session().QuestionnaireCount = 1;
    Session().CurrentQuestionnaireFile = path;
    const bool read = ReadQuestionnaire();
    SessionHooks::setInstance(nullptr);
    QVERIFY(read);
    QCOMPARE(int(Session().ItemCount), 1);
    const ItemRecord &item = Session().ItemTable[1];
    QCOMPARE(item.Type, QStringLiteral("scale response"));
    QCOMPARE(item.VarName, QStringLiteral("mood"));
    QCOMPARE(item.Wording, QStringLiteral("How do you feel?"));
    QCOMPARE(item.PL[5], QStringLiteral("P5"));
    QCOMPARE(item.TL[12], QStringLiteral("Text 12"));
    QCOMPARE(item.Skip[1], QStringLiteral("+1"));
    QCOMPARE(item.WriteData, false);
    QCOMPARE(item.WriteRT, true);
    QVERIFY(item.GoBackOk);
}

void TestRoundTrip::experiment()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Experiment);
    QStringList fields;
    for (int c = 1; c <= window->MaxCols(); ++c)
        fields.append(window->gridModel().fieldName(c));
    QCOMPARE(fields.mid(0, 3),
             (QStringList{QStringLiteral("ID"), QStringLiteral("Condition"), QStringLiteral("Position")}));
    const QString path = QDir(env.documents()).filePath(QStringLiteral("study.exp"));
    compose(env, window, experimentColumns(), path);
    compareFile(path, experimentColumns(), fields);
    compareWithSqliteClient(path, experimentColumns(), fields);

    // The runner's selection of one condition finds the row.
    platform::Recordset rows = ExperimentTable::conditionRows(path, QStringLiteral("2"));
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.value(QStringLiteral("File")).toString(), QStringLiteral("mood.que"));
    QCOMPARE(rows.value(QStringLiteral("Parameters")).toString(), QStringLiteral("(d5)"));
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
