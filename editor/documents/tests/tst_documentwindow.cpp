#include "platform/testing/ScriptedDialogService.h"
#include "support/DocumentTestEnvironment.h"

#include "docfiles/DocumentTable.h"
#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridDelegate.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/frmMain.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTest>
#include <QToolButton>

using docfiles::DocumentKind;
using editor::frmDocument;

namespace {

QVariantMap expRow(const char *condition, double position, const char *file = "a.que")
{
    return {{QStringLiteral("Condition"), QString::fromLatin1(condition)},
            {QStringLiteral("Position"), position},
            {QStringLiteral("File"), QString::fromLatin1(file)}};
}

QVariantMap queRow(double number, const char *name)
{
    return {{QStringLiteral("QuestionNumber"), number}, {QStringLiteral("VariableName"), QString::fromLatin1(name)}};
}

// Keys as a user types them: each to the widget that has the focus then.
void typeKeys(const QString &text)
{
    for (const QChar c : text) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, c.toLatin1());
    }
}

void press(frmDocument *window, const char *button)
{
    QToolButton *bar = window->findChild<QToolButton *>(QStringLiteral("Bar1_") + QString::fromLatin1(button));
    QVERIFY(bar);
    QTest::mouseClick(bar, Qt::LeftButton);
}

} // namespace

class TestDocumentWindow : public QObject
{
    Q_OBJECT
private slots:
    void newQuestionnaireHasOneDefaultRow();
    void experimentOpensInConditionTextOrder();
    void renumberAndSort_data();
    void renumberAndSort();
    void defaultFilling_data();
    void defaultFilling();
    void typedRowsReachTheWorkingCopy();
    void closeQuestion_data();
    void closeQuestion();
    void okAfterAnyButtonAsks();
    void yesOnANewDocumentGoesThroughSaveAs();
    void cellEvents();
    void editingStartReplacesTheText_data();
    void editingStartReplacesTheText();
    void typingAlongARow();
    void droppedTextIsStored();
};

void TestDocumentWindow::newQuestionnaireHasOneDefaultRow()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Questionnaire);
    QVERIFY(window);
    QCOMPARE(window->DataRowCnt(), 1);
    QCOMPARE(window->MaxCols(), 54);
    QVERIFY(window->Spread1()->isColumnHidden(0));
    QCOMPARE(window->gridModel().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Position"));
    QCOMPARE(window->gridModel().headerData(4, Qt::Horizontal).toString(),
             QStringLiteral("Question Wording / File Name"));
    QCOMPARE(window->gridModel().headerData(53, Qt::Horizontal).toString(), QStringLiteral("GoBack"));
    QCOMPARE(window->record().ColumnVisible, QVector<qint16>(54, -1));
    QCOMPARE(window->GetText(4, 1), QStringLiteral("SelectType"));
    QCOMPARE(window->GetText(15, 1), QStringLiteral("1"));
    QCOMPARE(window->GetText(18, 1), QStringLiteral("1"));
    QCOMPARE(window->gridModel().data(env.cell(window, 15, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(window->gridModel().data(env.cell(window, 16, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(env.context.help.CurrentHelpPage, QStringLiteral("queposition.htm"));
    QVERIFY(!window->record().Modified); // opening changes nothing
}

void TestDocumentWindow::experimentOpensInConditionTextOrder()
{
    DocumentTestEnvironment env;
    const QString path =
        env.createDocument(QStringLiteral("order.exp"),
                           {expRow("2", 1), expRow("10", 2), expRow("1", 2), expRow("10", 1), expRow("1", 1)});
    frmDocument *window = env.open(path);
    QVERIFY(window);
    QCOMPARE(gridColumn(window, 2), list({"1", "1", "10", "10", "2"}));
    QCOMPARE(gridColumn(window, 3), list({"1", "2", "1", "2", "1"}));
    QCOMPARE(window->gridModel().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Condition"));
    QCOMPARE(window->gridModel().headerData(3, Qt::Horizontal).toString(), QStringLiteral("File Name"));
    QCOMPARE(window->record().ColumnVisible.size(), 10);
}

void TestDocumentWindow::renumberAndSort_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("column2"); // typed into column 2 of rows 1..4
    QTest::addColumn<int>("checkedColumn");
    QTest::addColumn<QStringList>("expected");  // that column afterwards, in grid order
    QTest::addColumn<QStringList>("fileOrder"); // column 2 as the runner's order reads it

    QTest::newRow("experiment renumber restarts per run of a condition")
        << "r.exp"
        << "Renum" << list({"1", "1", "2", "1"}) << 3 << list({"1", "2", "1", "1"}) << list({"1", "1", "1", "2"});
    QTest::newRow("experiment sort by condition then position")
        << "s.exp"
        << "Sort" << list({"2", "1", "2", "1"}) << 2 << list({"1", "1", "2", "2"}) << list({"1", "1", "2", "2"});
    QTest::newRow("questionnaire renumber in grid order")
        << "r.que"
        << "Renum" << list({"4", "3", "9", "0.5"}) << 2 << list({"1", "2", "3", "4"}) << list({"1", "2", "3", "4"});
    QTest::newRow("questionnaire sort by number")
        << "s.que"
        << "Sort" << list({"4", "3", "9", "0.5"}) << 2 << list({"0.5", "3", "4", "9"}) << list({"0.5", "3", "4", "9"});
}

void TestDocumentWindow::renumberAndSort()
{
    QFETCH(QString, fileName);
    QFETCH(QString, button);
    QFETCH(QStringList, column2);
    QFETCH(int, checkedColumn);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, fileOrder);

    DocumentTestEnvironment env;
    const bool experiment = fileName.endsWith(QLatin1String("exp"));
    QList<QVariantMap> rows;
    for (int i = 1; i <= 4; ++i)
        rows.append(experiment ? expRow("1", i) : queRow(i, "v"));
    const QString path = env.createDocument(fileName, rows);
    frmDocument *window = env.open(path);
    for (int r = 1; r <= 4; ++r)
        env.typeInto(window, 2, r, column2.at(r - 1));
    QCOMPARE(gridColumn(window, 2), column2);

    press(window, button.toLatin1().constData());
    QCOMPARE(gridColumn(window, checkedColumn), expected);
    QVERIFY(window->record().Modified);

    // Save writes the rows as shown; the file's own order follows the fields.
    env.dialogs.queueAnswer(platform::Msg::Ok);
    press(window, "Save");
    QVERIFY(!window->record().Modified);
    const QString order = experiment ? QStringLiteral("condition, position") : QStringLiteral("questionnumber");
    QCOMPARE(env.column(path, experiment ? QStringLiteral("Condition") : QStringLiteral("QuestionNumber"), order),
             fileOrder);
    if (experiment && button == QLatin1String("Renum"))
        QCOMPARE(env.column(path, QStringLiteral("Position"), QStringLiteral("ID")), expected);
}

void TestDocumentWindow::defaultFilling_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QList<QVariantMap>>("rows");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");

    const auto que = [](std::initializer_list<std::pair<const char *, QVariant>> fields) {
        QVariantMap row;
        for (const auto &[name, value] : fields)
            row.insert(QString::fromLatin1(name), value);
        return row;
    };
    const QVariant empty = QString();
    QTest::newRow("question numbers continue from the row above")
        << "n.que"
        << QList<QVariantMap>{que({{"QuestionNumber", 0}}), que({{"QuestionNumber", 0}}),
                              que({{"QuestionNumber", 2.5}}), que({{"QuestionNumber", 7}})}
        << 2 << list({"1", "2", "2.5", "7"});
    QTest::newRow("blank texts become placeholders, a blank character stays")
        << "t.que"
        << QList<QVariantMap>{que({{"VariableName", empty}, {"QuestionType", empty}}),
                              que({{"VariableName", QStringLiteral(" ")}, {"QuestionType", QStringLiteral("Essay")}})}
        << 3 << list({"?", " "});
    QTest::newRow("item type placeholder")
        << "y.que" << QList<QVariantMap>{que({{"QuestionType", empty}})} << 4 << list({"Select Type"});
    QTest::newRow("point labels become none, not their number")
        << "p.que" << QList<QVariantMap>{que({{"PointLabel3", empty}}), que({})} << 20 << list({"none", "3"});
    QTest::newRow("write as text 0 becomes 2")
        << "w.que" << QList<QVariantMap>{que({{"WriteText", 0}}), que({{"WriteText", 1}})} << 17 << list({"2", "1"});
    QTest::newRow("experiment condition from the row above, 1 at the top")
        << "c.exp" << QList<QVariantMap>{expRow("", 1), expRow("B", 2), expRow("", 3)} << 2
        << list({"1", "1", "B"}); // the empty conditions come first
    QTest::newRow("experiment positions continue across conditions")
        << "q.exp" << QList<QVariantMap>{expRow("1", 0), expRow("1", 0), expRow("2", 0)} << 3 << list({"1", "2", "3"});
    QTest::newRow("experiment file required") << "f.exp" << QList<QVariantMap>{expRow("1", 1, "")} << 4 << list({"?"});
}

void TestDocumentWindow::defaultFilling()
{
    QFETCH(QString, fileName);
    QFETCH(QList<QVariantMap>, rows);
    QFETCH(int, column);
    QFETCH(QStringList, expected);

    DocumentTestEnvironment env;
    const QString path = env.createDocument(fileName, rows);
    frmDocument *window = env.open(path);
    window->FillInValues(2);
    QCOMPARE(gridColumn(window, column), expected);
    QVERIFY(!window->record().Modified);
    // Every filled row reached the working copy.
    QVERIFY(window->gridModel().markedRows().isEmpty());
    const QString field = window->gridModel().fieldName(column);
    const bool experiment = fileName.endsWith(QLatin1String("exp"));
    QStringList stored =
        env.column(window->record().WorkingPath, field,
                   experiment ? QStringLiteral("condition, position") : QStringLiteral("questionnumber"));
    if (column == 2 || column == 3) // numbering may reorder the stored rows
        std::sort(stored.begin(), stored.end());
    QStringList sortedExpected = expected;
    if (column == 2 || column == 3)
        std::sort(sortedExpected.begin(), sortedExpected.end());
    QCOMPARE(stored, sortedExpected);
}

void TestDocumentWindow::typedRowsReachTheWorkingCopy()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Experiment);
    // Typing into the row under the data starts a new record with its defaults.
    env.typeInto(window, 4, 2, QStringLiteral("second.que"));
    QCOMPARE(window->DataRowCnt(), 2);
    QCOMPARE(window->GetText(2, 2), QStringLiteral("1"));
    QCOMPARE(window->GetText(3, 2), QStringLiteral("2"));
    QCOMPARE(window->GetText(5, 2), QStringLiteral("none"));
    QVERIFY(window->record().Modified);
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("File"), QStringLiteral("position")),
             list({"none", "second.que"}));
    // A number column takes only the number of what is typed.
    env.typeInto(window, 3, 1, QStringLiteral("x2.5y"));
    QCOMPARE(window->GetText(3, 1), QStringLiteral("2.5"));
    QVERIFY(!window->SetText(3, 1, QStringLiteral("abc")));
    // The key column is never written through the cells.
    QVERIFY(!window->SetText(1, 1, QStringLiteral("99")));
    // Typing inside a cell's text inserts at the cursor: the text handed to
    // the row at every keystroke does not move the cursor to the end.
    env.typeInto(window, 4, 1, QStringLiteral("abcd.que"), false);
    auto *line = qobject_cast<QLineEdit *>(
        static_cast<editor::DocumentGridDelegate *>(window->Spread1()->itemDelegate())->activeEditor());
    QVERIFY(line);
    line->setCursorPosition(2);
    QTest::keyClicks(line, QStringLiteral("XY"));
    QCOMPARE(line->text(), QStringLiteral("abXYcd.que"));
    QCOMPARE(window->GetText(4, 1), QStringLiteral("abXYcd.que"));
    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(line->text() != QStringLiteral("abXYcd.que"));
}

void TestDocumentWindow::closeQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("inFile");

    QTest::newRow("yes saves the edit still being typed") << int(platform::Msg::Yes) << true << "typed.que";
    QTest::newRow("no closes without saving") << int(platform::Msg::No) << true << "none";
    QTest::newRow("cancel keeps the window") << int(platform::Msg::Cancel) << false << "none";
}

void TestDocumentWindow::closeQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(QString, inFile);

    DocumentTestEnvironment env;
    const QString path = env.createDocument(QStringLiteral("close.exp"), {expRow("1", 1, "none")});
    frmDocument *window = env.open(path);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    env.typeInto(window, 4, 1, QStringLiteral("typed.que"), false);

    env.dialogs.queueAnswer(answer);
    sub->close();
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Save close.exp before closing?")});
    QCOMPARE(env.dialogs.shown().first().flags, int(platform::Msg::YesNoCancel | platform::Msg::Question));
    QTRY_COMPARE(sub.isNull() || sub->isHidden(), closed);
    QCOMPARE(env.column(path, QStringLiteral("File"), QStringLiteral("position")), QStringList{inFile});
    if (closed)
        QCOMPARE(platform::SettingsStore::GetSetting(QStringLiteral("Sorvanta Experiment Editor"),
                                                     QStringLiteral("Recent Files"), QStringLiteral("1")),
                 QStringLiteral("close.exp -- ") + path);
}

void TestDocumentWindow::yesOnANewDocumentGoesThroughSaveAs()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Questionnaire);
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    env.typeInto(window, 3, 1, QStringLiteral("age"), false);

    env.dialogs.queueAnswer(platform::Msg::Yes); // the Save As dialog then answers cancel
    sub->close();
    QCOMPARE(env.dialogs.prompts(), list({"Save Untitled Questionnaire before closing?", "Save As"}));
    QCOMPARE(env.dialogs.shown().last().kind, platform::ScriptedDialogService::Shown::SaveFile);
    QVERIFY(!sub.isNull() && !sub->isHidden());

    const QString path = QDir(env.documents()).filePath(QStringLiteral("new.que"));
    env.dialogs.queueAnswer(platform::Msg::Yes);
    env.dialogs.queueText(path);
    sub->close();
    QTRY_VERIFY(sub.isNull() || sub->isHidden());
    QCOMPARE(env.column(path, QStringLiteral("VariableName"), QStringLiteral("questionnumber")),
             QStringList{QStringLiteral("age")});
}

void TestDocumentWindow::okAfterAnyButtonAsks()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("ok.que"), {queRow(1, "a")}));
    QPointer<QMdiSubWindow> sub = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    press(window, "Help");
    QCOMPARE(env.launcher.opened.size(), 1);
    QVERIFY(env.launcher.opened.first().endsWith(QLatin1String("help/html/queposition.htm")));
    env.dialogs.queueAnswer(platform::Msg::Cancel);
    press(window, "Ok");
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("Save ok.que before closing?")});
    QVERIFY(!sub.isNull() && !sub->isHidden());
}

void TestDocumentWindow::cellEvents()
{
    DocumentTestEnvironment env;
    const QString path = env.createDocument(
        QStringLiteral("cells.que"),
        {QVariantMap{{QStringLiteral("QuestionNumber"), 1}, {QStringLiteral("QuestionType"), QStringLiteral("HTML")}},
         QVariantMap{{QStringLiteral("QuestionNumber"), 2},
                     {QStringLiteral("QuestionType"), QStringLiteral("Essay")}}});
    frmDocument *window = env.open(path);
    editor::DocumentGrid *grid = window->Spread1();

    // The item-type cell offers "Select Type" and the catalogue's types.
    grid->setCurrentIndex(env.cell(window, 4, 1));
    grid->edit(env.cell(window, 4, 1));
    auto *types = grid->findChild<QComboBox *>(QStringLiteral("cellItemType"));
    QVERIFY(types);
    QCOMPARE(types->count(), env.context.catalogue.ItemTypeCount() + 1);
    QCOMPARE(types->itemText(0), QStringLiteral("Select Type"));
    QCOMPARE(types->itemText(1), env.context.catalogue.ItemTypeCatalogue().at(1).ItemType);
    QTest::keyClick(types, Qt::Key_Escape);

    // F1 opens the page of the column last entered.
    grid->setCurrentIndex(env.cell(window, 6, 2));
    QCOMPARE(env.context.help.CurrentHelpPage, env.context.help.HelpTopicTable(2, 6));
    QTest::keyClick(grid, Qt::Key_F1);
    QVERIFY(env.launcher.opened.last().endsWith(env.context.help.HelpTopicTable(2, 6)));

    // A type without wording keeps the file name equal to the wording as it is typed.
    env.typeInto(window, 5, 1, QStringLiteral("page.htm"), false);
    QCOMPARE(window->GetText(6, 1), QStringLiteral("page.htm"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Leaving the row copies an edited file name into the wording of such a type.
    env.typeInto(window, 6, 1, QStringLiteral("other.htm"), false);
    QCOMPARE(window->GetText(5, 1), QStringLiteral("page.htm"));
    grid->setCurrentIndex(env.cell(window, 3, 2));
    QCOMPARE(window->GetText(5, 1), QStringLiteral("other.htm"));
    // For an Essay nothing is copied.
    env.typeInto(window, 5, 2, QStringLiteral("Tell us more"));
    QCOMPARE(window->GetText(6, 2), QStringLiteral("none"));

    // A double click on a background cell picks a file for it.
    env.dialogs.queueText(QDir(env.documents()).filePath(QStringLiteral("back.bmp")));
    grid->scrollTo(env.cell(window, 7, 2));
    // A widget double click arrives after the press of its first click.
    const QPoint centre = grid->visualRect(env.cell(window, 7, 2)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!env.dialogs.shown().isEmpty());
    QCOMPARE(env.dialogs.shown().last().kind, platform::ScriptedDialogService::Shown::OpenFile);
    QVERIFY(window->GetText(7, 2).endsWith(QLatin1String("back.bmp")));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("FileName"), QStringLiteral("questionnumber")),
             list({"other.htm", "none"}));
    QVERIFY(env.column(window->record().WorkingPath, QStringLiteral("BackImage"), QStringLiteral("questionnumber"))
                .at(1)
                .endsWith(QLatin1String("back.bmp")));
    QVERIFY(window->record().Modified);
}

void TestDocumentWindow::editingStartReplacesTheText_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");

    // A new questionnaire row holds "1", "none", "SelectType", "none", ... "none".
    const struct
    {
        const char *start;
        QList<int> columns;
    } starts[] = {{"typing", {2, 3, 4, 5, 11}},
                  {"F2", {2, 3, 4, 5, 11}},
                  {"double click", {4, 11}},
                  {"click on the current cell", {3, 4, 5}}};
    const QMap<int, QString> typed = {{2, QStringLiteral("7")},
                                      {3, QStringLiteral("mood")},
                                      {4, QStringLiteral("Scale Response")},
                                      {5, QStringLiteral("Mood now?")},
                                      {11, QStringLiteral("(p7)")}};
    for (const auto &start : starts)
        for (int column : start.columns)
            QTest::addRow("%s, column %d", start.start, column)
                << QString::fromLatin1(start.start) << column << typed.value(column);
}

void TestDocumentWindow::editingStartReplacesTheText()
{
    QFETCH(QString, start);
    QFETCH(int, column);
    QFETCH(QString, typed);

    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Questionnaire);
    QVERIFY(window);
    editor::DocumentGrid *grid = window->Spread1();
    QVERIFY(!window->GetText(column, 1).isEmpty());
    grid->setFocus();
    grid->scrollTo(env.cell(window, column, 1));
    const QPoint centre = grid->visualRect(env.cell(window, column, 1)).center();
    // The cell is reached with the keyboard, or with a click for the mouse starts.
    if (start == u"typing" || start == u"F2")
        grid->setCurrentIndex(env.cell(window, column, 1));
    else
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(grid->currentIndex(), env.cell(window, column, 1));
    if (start == u"F2") {
        QTest::keyClick(grid, Qt::Key_F2);
    } else if (start == u"double click") {
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
    } else if (start == u"click on the current cell") {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    }
    if (start != u"typing")
        QTRY_VERIFY(static_cast<editor::DocumentGridDelegate *>(grid->itemDelegate())->activeEditor());
    typeKeys(typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(window->GetText(column, 1), typed);
}

void TestDocumentWindow::typingAlongARow()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.openNew(DocumentKind::Questionnaire);
    QVERIFY(window);
    editor::DocumentGrid *grid = window->Spread1();
    grid->setFocus();
    grid->setCurrentIndex(env.cell(window, 3, 1));
    // Name, Tab, item type, Tab, wording, Tab: each cell takes what is typed over it.
    for (const QString &text :
         {QStringLiteral("mood"), QStringLiteral("Scale Response"), QStringLiteral("Mood now?")}) {
        typeKeys(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(window->GetText(3, 1), QStringLiteral("mood"));
    QCOMPARE(window->GetText(4, 1), QStringLiteral("Scale Response"));
    QCOMPARE(window->GetText(5, 1), QStringLiteral("Mood now?"));
    QCOMPARE(grid->currentIndex(), env.cell(window, 6, 1));
    // The marked row reaches the working copy, as Save and closing write it.
    window->gridModel().SetCellDirtyFlag(1);
    QVERIFY(window->writeBackMarkedRows());
    QCOMPARE(
        env.column(window->record().WorkingPath, QStringLiteral("QuestionWording"), QStringLiteral("questionnumber")),
        list({"Mood now?"}));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("QuestionType"), QStringLiteral("questionnumber")),
             list({"Scale Response"}));
}

void TestDocumentWindow::droppedTextIsStored()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("drop.exp"), {expRow("1", 1), expRow("1", 2)}));
    editor::DocumentGrid *grid = window->Spread1();
    auto drop = [&](int column, int row, const QString &text) {
        QMimeData mime;
        mime.setText(text);
        const QPointF at = grid->visualRect(env.cell(window, column, row)).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::RightButton, {});
        QApplication::sendEvent(grid->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::RightButton, {});
        QApplication::sendEvent(grid->viewport(), &dropped);
        return dropped.isAccepted();
    };
    QVERIFY(drop(4, 2, QStringLiteral("dragged.que")));
    QCOMPARE(window->GetText(4, 2), QStringLiteral("dragged.que"));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("File"), QStringLiteral("position")),
             list({"a.que", "dragged.que"}));
    QVERIFY(window->record().Modified);
    // A number cell refuses a text and says so.
    drop(3, 1, QStringLiteral("text"));
    QCOMPARE(env.dialogs.shown().last().title, QStringLiteral("Error"));
    QCOMPARE(window->GetText(3, 1), QStringLiteral("1"));
}

QTEST_MAIN(TestDocumentWindow)
#include "tst_documentwindow.moc"
