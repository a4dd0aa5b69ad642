#include "support/DocumentTestEnvironment.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/GridCopyBuffer.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTest>

using editor::frmDocument;

namespace {

QVariantMap expRow(const QString &condition, double position, const QString &file)
{
    return {{QStringLiteral("Condition"), condition},
            {QStringLiteral("Position"), position},
            {QStringLiteral("File"), file}};
}

QList<QVariantMap> fiveRows()
{
    QList<QVariantMap> rows;
    for (int i = 1; i <= 5; ++i)
        rows.append(expRow(QStringLiteral("1"), i, QStringLiteral("f%1.que").arg(i)));
    return rows;
}

void selectRows(frmDocument *window, int first, int last)
{
    // As the record selectors at the far left select them.
    window->Spread1()->selectBlock(-1, first, -1, last);
}

void run(DocumentTestEnvironment &env, const char *menuItem)
{
    env.main->menuItem(QString::fromLatin1(menuItem))->trigger();
}

} // namespace

class TestEditCommands : public QObject
{
    Q_OBJECT
private slots:
    void fillDownOverThreeRows();
    void fillRightKeepsTheKey();
    void pasteWholeRowsKeepsKeys();
    void pasteBlockKeepsItsShape();
    void selectAllCopiesIntoAnotherWindow();
    void deleteRows_data();
    void deleteRows();
    void externalCopyAndPaste();
    void expandAndCollapse();
};

void TestEditCommands::fillDownOverThreeRows()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("fill.exp"), fiveRows()));
    window->Spread1()->selectBlock(4, 2, 5, 4);
    window->SetText(5, 2, QStringLiteral("back.bmp"));
    run(env, "mnuFillDown");
    QCOMPARE(gridColumn(window, 4), list({"f1.que", "f2.que", "f2.que", "f2.que", "f5.que"}));
    QCOMPARE(gridColumn(window, 5), list({"none", "back.bmp", "back.bmp", "back.bmp", "none"}));
    QVERIFY(window->DAutoSave);
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("File"), QStringLiteral("position")),
             gridColumn(window, 4));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("BackImage"), QStringLiteral("position")),
             gridColumn(window, 5));

    // Whole columns fill from row 1 into every data row.
    window->Spread1()->selectColumn(5);
    run(env, "mnuFillDown");
    QCOMPARE(gridColumn(window, 6), QStringList(5, QStringLiteral("none")));
    QCOMPARE(gridColumn(window, 4).size(), 5);
}

void TestEditCommands::fillRightKeepsTheKey()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("right.exp"), fiveRows()));
    const QStringList keys = gridColumn(window, 1);
    QHeaderView *header = window->Spread1()->verticalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(5, header->sectionViewportPosition(1) + header->sectionSize(1) / 2));
    QCOMPARE(window->Spread1()->selectedBlock().col,
             -1); // the record selector selects the whole row
    QCOMPARE(window->Spread1()->selectedBlock().row, 2);
    selectRows(window, 2, 3);
    QCOMPARE(window->Spread1()->selectedBlock().col, -1);
    run(env, "mnuFillRight");
    QCOMPARE(gridColumn(window, 1), keys);
    // The first data column (the condition) runs across the text columns of the row.
    QCOMPARE(window->GetText(4, 2), QStringLiteral("1"));
    QCOMPARE(window->GetText(10, 3), QStringLiteral("1"));
    QCOMPARE(window->GetText(4, 1), QStringLiteral("f1.que"));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("ID"), QStringLiteral("position")), keys);
}

void TestEditCommands::pasteWholeRowsKeepsKeys()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("rows.exp"), fiveRows()));
    const QStringList keys = gridColumn(window, 1);
    selectRows(window, 1, 2);
    run(env, "mnuEditCopy");
    QVERIFY(editor::GridCopyBuffer::editorBuffer().wholeRows);
    QCOMPARE(editor::GridCopyBuffer::editorBuffer().columnCount, 10);

    // Pasting whole rows starts in column 1 whatever cell is selected.
    window->Spread1()->selectBlock(6, 4, 6, 4);
    run(env, "mnuEditPaste");
    QCOMPARE(gridColumn(window, 4), list({"f1.que", "f2.que", "f3.que", "f1.que", "f2.que"}));
    QCOMPARE(gridColumn(window, 3), list({"1", "2", "3", "1", "2"}));
    QCOMPARE(gridColumn(window, 1), keys);
    const QString working = window->record().WorkingPath;
    QCOMPARE(env.column(working, QStringLiteral("ID"), QStringLiteral("ID")), keys);
    QCOMPARE(env.column(working, QStringLiteral("File"), QStringLiteral("ID")), gridColumn(window, 4));

    // Past the last row the paste adds new records with keys of their own.
    window->Spread1()->selectBlock(2, 5, 2, 5);
    run(env, "mnuEditPaste");
    QCOMPARE(window->DataRowCnt(), 6);
    QCOMPARE(env.column(working, QStringLiteral("File"), QStringLiteral("ID")).size(), 6);
    QVERIFY(!keys.contains(window->GetText(1, 6)));
}

void TestEditCommands::pasteBlockKeepsItsShape()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("block.exp"), fiveRows()));
    window->Spread1()->selectBlock(4, 1, 6, 2); // 2 rows x 3 columns
    run(env, "mnuEditCopy");
    window->Spread1()->selectBlock(5, 3, 9, 5); // a larger target
    run(env, "mnuEditPaste");
    QCOMPARE(window->GetText(5, 3), QStringLiteral("f1.que"));
    QCOMPARE(window->GetText(7, 4), QStringLiteral("none"));
    QCOMPARE(window->GetText(5, 4), QStringLiteral("f2.que"));
    QCOMPARE(window->GetText(8, 3), QStringLiteral("none"));
    QCOMPARE(window->GetText(5, 5), QStringLiteral("none"));
}

void TestEditCommands::selectAllCopiesIntoAnotherWindow()
{
    DocumentTestEnvironment env;
    frmDocument *source = env.open(env.createDocument(QStringLiteral("from.exp"), fiveRows()));
    run(env, "mnuSelectAll");
    const editor::DocumentGrid::Block block = source->Spread1()->selectedBlock();
    QCOMPARE(block.col, -1);
    QCOMPARE(block.row, -1);
    run(env, "mnuEditCopy");
    QCOMPARE(editor::GridCopyBuffer::editorBuffer().rowCount, 5);
    QVERIFY(editor::GridCopyBuffer::editorBuffer().wholeColumns);

    frmDocument *target =
        env.open(env.createDocument(QStringLiteral("to.exp"), {expRow(QStringLiteral("9"), 1, QStringLiteral("x"))}));
    QVERIFY(target != source);
    const QString key = target->GetText(1, 1);
    target->Spread1()->selectBlock(4, 1, 4, 1);
    run(env, "mnuEditPaste");
    QCOMPARE(gridColumn(target, 4), gridColumn(source, 4));
    QCOMPARE(target->GetText(1, 1), key);
    QCOMPARE(env.column(target->record().WorkingPath, QStringLiteral("File"), QStringLiteral("ID")),
             gridColumn(source, 4));
}

void TestEditCommands::deleteRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("wholeRows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("left");

    const QString ok = QStringLiteral("This will delete the selected rows. Ok?");
    QTest::newRow("middle rows") << 5 << 2 << 3 << true << ok << list({"f1.que", "f4.que", "f5.que"});
    QTest::newRow("all rows keep row 1") << 5 << 1 << 5 << true << ok << list({"f1.que"});
    QTest::newRow("a block of cells") << 5 << 2 << 3 << false
                                      << "To delete entire row(s), first select the row(s) with "
                                         "the record selector at the far left"
                                      << list({"f1.que", "f2.que", "f3.que", "f4.que", "f5.que"});
    QTest::newRow("the only row") << 1 << 1 << 1 << true << "The file must contain at least one item."
                                  << list({"f1.que"});
}

void TestEditCommands::deleteRows()
{
    QFETCH(int, rows);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, wholeRows);
    QFETCH(QString, message);
    QFETCH(QStringList, left);

    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("del.exp"), fiveRows().mid(0, rows)));
    if (wholeRows) {
        selectRows(window, first, last);
        // The Del key on whole rows runs the menu command.
        QTest::keyClick(window->Spread1(), Qt::Key_Delete);
    } else {
        window->Spread1()->selectBlock(3, first, 5, last);
        QTest::keyClick(window->Spread1(), Qt::Key_Delete); // only reaches the grid
        QVERIFY(env.dialogs.shown().isEmpty());
        run(env, "mnuEditDelete");
    }
    QCOMPARE(env.dialogs.prompts(), QStringList{message});
    QCOMPARE(env.dialogs.shown().first().flags, int(platform::Msg::OkCancel | platform::Msg::Information));
    QCOMPARE(gridColumn(window, 4), left);
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("File"), QStringLiteral("position")), left);
    QVERIFY(window->record().Modified);
}

void TestEditCommands::externalCopyAndPaste()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("ext.exp"), fiveRows()));
    window->Spread1()->selectBlock(4, 1, 5, 2);
    run(env, "mnuEditCopyExternal");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("f1.que\tnone\r\nf2.que\tnone\r\n"));
    window->Spread1()->selectBlock(6, 4, 6, 4);
    run(env, "mnuEditPasteExternal");
    QCOMPARE(window->GetText(6, 4), QStringLiteral("f1.que"));
    QCOMPARE(window->GetText(7, 5), QStringLiteral("none"));
    QCOMPARE(window->GetText(6, 5), QStringLiteral("f2.que"));
    // What the clipboard put into the grid is in the working copy too.
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("BackSound"), QStringLiteral("position")),
             list({"none", "none", "none", "f1.que", "f2.que"}));

    // Cut empties the cells and fills the copy buffer.
    window->Spread1()->selectBlock(4, 3, 4, 3);
    run(env, "mnuEditCut");
    QCOMPARE(window->GetText(4, 3), QString());
    QCOMPARE(editor::GridCopyBuffer::editorBuffer().cells, QStringList{QStringLiteral("f3.que")});
}

void TestEditCommands::expandAndCollapse()
{
    DocumentTestEnvironment env;
    QVariantMap tall{{QStringLiteral("QuestionWording"), QStringLiteral("one\ntwo\nthree\nfour")}};
    frmDocument *window = env.open(env.createDocument(QStringLiteral("rows.que"), {tall, QVariantMap{}}));
    const int height = window->DefaultRowHeight();
    QVERIFY(height > 0);
    run(env, "mnuExpand");
    QVERIFY(window->Spread1()->rowHeight(0) > 1.5 * height);
    QCOMPARE(window->Spread1()->rowHeight(1), height);
    run(env, "mnuCollapse");
    QCOMPARE(window->Spread1()->rowHeight(0), height);
}

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
