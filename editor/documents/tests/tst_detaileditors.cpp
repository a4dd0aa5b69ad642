#include "support/DocumentTestEnvironment.h"

#include "editor/documents/DocumentGrid.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/DocumentInfoDialog.h"
#include "editor/documents/frmDocument.h"
#include "editor/documents/frmExpDetail.h"
#include "editor/documents/frmQueDetail.h"
#include "editor/shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using editor::frmDocument;
using editor::frmQueDetail;

namespace {

QVariantMap fields(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap row;
    for (const auto &[name, value] : values)
        row.insert(QString::fromLatin1(name), value);
    return row;
}

void click(QWidget *dialog, const char *button)
{
    auto *widget = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY2(widget, button);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void typeField(QWidget *field, const QString &text)
{
    field->window()->activateWindow();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// The scale grid's open rows: those drawn white.
int openScaleRows(const frmQueDetail &dialog)
{
    int open = 0;
    for (int r = 0; r < 12; ++r) {
        if (dialog.scaleGrid()->item(r, 0)->background().color() == QColor(0xFFFFFF))
            ++open;
    }
    return open;
}

} // namespace

class TestDetailEditors : public QObject
{
    Q_OBJECT
private slots:
    void detailsButtonOpensTheCurrentRow();
    void rowHeaderDoubleClickNamesTheType();
    void fieldRules_data();
    void fieldRules();
    void pointCount_data();
    void pointCount();
    void navigationWritesRows();
    void closeBoxDropsEdits();
    void parametersGetParentheses_data();
    void parametersGetParentheses();
    void typeChoiceAppliesAtOnce();
    void experimentDetailEditor();
    void infoDialog_data();
    void infoDialog();
};

void TestDetailEditors::detailsButtonOpensTheCurrentRow()
{
    DocumentTestEnvironment env;
    const QString path = env.createDocument(
        QStringLiteral("d.que"), {fields({{"QuestionNumber", 1}, {"QuestionType", QStringLiteral("Essay")}}),
                                  fields({{"QuestionNumber", 2}, {"QuestionType", QStringLiteral("Essay")}})});
    frmDocument *window = env.open(path);
    window->Spread1()->setCurrentIndex(env.cell(window, 3, 2));
    int shownRow = 0;
    QString caption;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<frmQueDetail *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        shownRow = dialog->DetailRow();
        caption = dialog->windowTitle();
        typeField(dialog->fieldWidget(3), QStringLiteral("mood"));
        // Position 0.5 puts the item first once the close button sorts.
        typeField(dialog->fieldWidget(2), QStringLiteral("0.5"));
        click(dialog, "cbNavigate5");
    });
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Bar1_Details")), Qt::LeftButton);
    QCOMPARE(shownRow, 2);
    QCOMPARE(caption, QStringLiteral("Item Details -- d.que "));
    QCOMPARE(window->record().CurrentRow, 2);
    QCOMPARE(window->GetText(3, 1), QStringLiteral("mood"));
    QCOMPARE(window->GetText(2, 1), QStringLiteral("0.5"));
    QVERIFY(window->record().Modified);
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("VariableName"), QStringLiteral("questionnumber")),
             list({"mood", "none"}));
}

void TestDetailEditors::rowHeaderDoubleClickNamesTheType()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(
        env.createDocument(QStringLiteral("h.que"), {fields({{"QuestionNumber", 1}}),
                                                     fields({{"QuestionType", QString()}, {"QuestionNumber", 2}})}));
    QString type;
    whenModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<frmQueDetail *>(modal)) {
            type = dialog->pdQuestionType()->currentText();
            // Under "Select Type" every field but the position is closed.
            if (dialog->isFieldEnabled(3) || !dialog->isFieldEnabled(2) || dialog->checkBox(15)->isEnabled())
                type = QStringLiteral("fields left open");
            // A closed file field offers no picker.
            env.dialogs.clear();
            QTest::mouseDClick(dialog->fieldWidget(6), Qt::LeftButton);
            if (!env.dialogs.shown().isEmpty())
                type = QStringLiteral("picker on a closed field");
        }
        modal->close();
    });
    QHeaderView *header = window->Spread1()->verticalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(5, header->sectionViewportPosition(1) + header->sectionSize(1) / 2));
    QCOMPARE(type, QStringLiteral("Select Type"));
    QCOMPARE(window->record().CurrentRow, 2);
    // The commit before the editor opened stored the type.
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("QuestionType"), QStringLiteral("questionnumber")),
             list({"SelectType", "Select Type"}));
}

void TestDetailEditors::fieldRules_data()
{
    QTest::addColumn<QVariantMap>("row");
    QTest::addColumn<QString>("wording");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("wordingOpen");
    QTest::addColumn<int>("openRows");
    QTest::addColumn<bool>("skipOpen"); // row 1's skip target can be edited

    QTest::newRow("scale type with default parameters")
        << fields({{"QuestionType", QStringLiteral("Scale Response")}}) << "none"
        << "none"
        << "(p7)"
        << "none" << true << 7 << true;
    QTest::newRow("given parameters are kept")
        << fields({{"QuestionType", QStringLiteral("Multiple Response")}, {"Parameters", QStringLiteral("(p3)")}})
        << "none"
        << "none"
        << "(p3)"
        << "none" << true << 3 << true;
    QTest::newRow("wording follows the required file name") << fields({{"QuestionType", QStringLiteral("HTML")},
                                                                       {"QuestionWording", QStringLiteral("old")},
                                                                       {"BackImage", QStringLiteral("b.bmp")}})
                                                            << "?"
                                                            << "?"
                                                            << "none"
                                                            << "none" << false << 0 << true;
    QTest::newRow("type without a scale keeps one skip target")
        << fields({{"QuestionType", QStringLiteral("Essay")}, {"Skip1", QStringLiteral("end")}}) << "none"
        << "none"
        << "none"
        << "none" << true << 0 << true;
    QTest::newRow("custom without a point count") << fields({{"QuestionType", QStringLiteral("Custom")},
                                                             {"Parameters", QStringLiteral("(v1)")},
                                                             {"FileName", QStringLiteral("c.exe")}})
                                                  << "none"
                                                  << "c.exe"
                                                  << "(v1)"
                                                  << "none" << true << 0 << true;
    QTest::newRow("no catalogue type leaves the fields")
        << fields({{"QuestionType", QStringLiteral("voice response")}, {"BackImage", QStringLiteral("b.bmp")}})
        << "none"
        << "none"
        << "none"
        << "b.bmp" << true << 0 << true;
}

void TestDetailEditors::fieldRules()
{
    QFETCH(QVariantMap, row);
    QFETCH(QString, wording);
    QFETCH(QString, fileName);
    QFETCH(QString, parameters);
    QFETCH(QString, background);
    QFETCH(bool, wordingOpen);
    QFETCH(int, openRows);
    QFETCH(bool, skipOpen);

    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("rules.que"), {row}));
    window->record().CurrentRow = 1;
    frmQueDetail dialog(*window);
    dialog.show();
    QCOMPARE(dialog.fieldText(5), wording);
    QCOMPARE(dialog.fieldText(6), fileName);
    QCOMPARE(dialog.fieldText(11), parameters);
    QCOMPARE(dialog.fieldText(7), background);
    QCOMPARE(dialog.isFieldEnabled(5), wordingOpen);
    QCOMPARE(openScaleRows(dialog), openRows);
    QCOMPARE(bool(dialog.scaleGrid()->item(0, 2)->flags() & Qt::ItemIsEditable), skipOpen);
    if (openRows > 0) {
        QCOMPARE(dialog.scaleGrid()->item(openRows - 1, 0)->text(), QString::number(openRows));
        QCOMPARE(dialog.scaleGrid()->item(openRows, 0)->text(), QStringLiteral("none"));
    }
    // Writing the row back stores what the rules made of it.
    dialog.SetValues(1);
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("Parameters"), QStringLiteral("ID")),
             QStringList{parameters});
}

void TestDetailEditors::pointCount_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<double>("count");
    QTest::newRow("p5") << "(p5)" << 5.0;
    QTest::newRow("after another code") << "(d5,p7)" << 7.0;
    QTest::newRow("before another code") << "(p7,d5)" << 7.0;
    QTest::newRow("no closing parenthesis") << "(p7" << 7.0;
    QTest::newRow("capital P") << "(P7)" << 0.0;
    QTest::newRow("first p inside another value") << "($plain,p4)" << 0.0;
    QTest::newRow("blanks ignored") << "(p 1 2)" << 12.0;
    QTest::newRow("negative") << "(p-3)" << -3.0;
    QTest::newRow("none") << "none" << 0.0;
}

void TestDetailEditors::pointCount()
{
    QFETCH(QString, parameters);
    QFETCH(double, count);
    QCOMPARE(frmQueDetail::pointCount(parameters), count);
}

void TestDetailEditors::navigationWritesRows()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(
        QStringLiteral("nav.que"),
        {fields({{"QuestionNumber", 1}, {"QuestionType", QStringLiteral("Essay")}, {"WriteText", 2}}),
         fields({{"QuestionNumber", 2}, {"QuestionType", QStringLiteral("Essay")}, {"WriteText", 0}})}));
    window->FillInValues(2);
    window->SetText(17, 2, QStringLiteral("0")); // a stored 0 shows unticked
    window->record().CurrentRow = 0;             // 0 shows row 1
    frmQueDetail dialog(*window);
    dialog.show();
    QCOMPARE(dialog.DetailRow(), 1);
    QCOMPARE(dialog.checkBox(17)->checkState(), Qt::Checked);

    click(&dialog, "cbNavigate2"); // previous on the first row
    QCOMPARE(env.dialogs.prompts(),
             QStringList{QStringLiteral("You are at the first item in this questionnaire file.")});

    QTest::mouseClick(dialog.checkBox(17), Qt::LeftButton); // Checked -> Unchecked
    typeField(dialog.fieldWidget(14), QStringLiteral("3"));
    click(&dialog, "cbNavigate3");
    QCOMPARE(dialog.DetailRow(), 2);
    QCOMPARE(window->GetText(17, 1), QStringLiteral("1"));
    QCOMPARE(window->GetText(14, 1), QStringLiteral("3"));
    QCOMPARE(dialog.checkBox(17)->checkState(), Qt::Unchecked);

    click(&dialog, "cbNavigate3"); // next on the last row
    QCOMPARE(env.dialogs.prompts().last(), QStringLiteral("You are at the last item in this questionnaire file."));
    click(&dialog, "cbNavigate1");
    QCOMPARE(window->GetText(17, 2), QStringLiteral("1"));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("WriteText"), QStringLiteral("ID")),
             list({"1", "1"}));
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("OmitConditions"), QStringLiteral("ID")),
             list({"3", "none"}));
}

void TestDetailEditors::closeBoxDropsEdits()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(
        QStringLiteral("drop.que"), {fields({{"QuestionNumber", 2}, {"QuestionType", QStringLiteral("Essay")}}),
                                     fields({{"QuestionNumber", 1}, {"QuestionType", QStringLiteral("Essay")}})}));
    window->record().CurrentRow = 1;
    frmQueDetail dialog(*window);
    dialog.show();
    typeField(dialog.fieldWidget(3), QStringLiteral("lost"));
    dialog.close();
    QCOMPARE(window->GetText(3, 1), QStringLiteral("none"));
}

void TestDetailEditors::parametersGetParentheses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("bare") << "p5"
                          << "(p5)";
    QTest::newRow("opened") << "(p5"
                            << "(p5)";
    QTest::newRow("closed") << "p5)"
                            << "(p5)";
    QTest::newRow("empty") << ""
                           << "()";
    QTest::newRow("None stays") << "None"
                                << "None";
    QTest::newRow("question mark stays") << "?"
                                         << "?";
}

void TestDetailEditors::parametersGetParentheses()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    DocumentTestEnvironment env;
    frmDocument *window = env.open(
        env.createDocument(QStringLiteral("par.que"), {fields({{"QuestionType", QStringLiteral("Scale Response")}})}));
    window->record().CurrentRow = 1;
    frmQueDetail dialog(*window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    typeField(dialog.fieldWidget(11), typed);
    dialog.fieldWidget(12)->setFocus();
    QCOMPARE(dialog.fieldText(11), kept);
}

void TestDetailEditors::typeChoiceAppliesAtOnce()
{
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(QStringLiteral("type.que"), {fields({})}));
    window->record().CurrentRow = 1;
    frmQueDetail dialog(*window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QComboBox *type = dialog.pdQuestionType();
    type->setFocus();
    QTRY_VERIFY(type->hasFocus());
    type->setCurrentIndex(type->findText(QStringLiteral("Image File")));
    // Within the timer's tick the focus moves on and the type's rules apply.
    QTRY_VERIFY(dialog.fieldWidget(2)->hasFocus());
    QVERIFY(!dialog.isFieldEnabled(5));
    QCOMPARE(dialog.fieldText(6), QStringLiteral("?"));
    QCOMPARE(dialog.fieldText(5), QStringLiteral("?"));
    // Typing the file name repeats it in the wording.
    typeField(dialog.fieldWidget(6), QStringLiteral("pic.bmp"));
    QCOMPARE(dialog.fieldText(5), QStringLiteral("pic.bmp"));

    // A text that is no catalogue type keeps the focus until the list is left.
    type->setFocus();
    QTRY_VERIFY(type->hasFocus());
    type->setEditText(QStringLiteral("image file"));
    QTest::qWait(250);
    QVERIFY(type->hasFocus());
    dialog.fieldWidget(3)->setFocus();
    QCOMPARE(dialog.CurrentTypeIndex(), 0);
    QCOMPARE(dialog.fieldText(6), QStringLiteral("pic.bmp"));
}

void TestDetailEditors::experimentDetailEditor()
{
    DocumentTestEnvironment env;
    QVariantMap first{{QStringLiteral("Condition"), QStringLiteral("1")},
                      {QStringLiteral("Position"), 1},
                      {QStringLiteral("File"), QStringLiteral("a.que")}};
    QVariantMap second = first;
    second[QStringLiteral("Position")] = 2;
    second[QStringLiteral("File")] = QStringLiteral("b.que");
    frmDocument *window = env.open(env.createDocument(QStringLiteral("my-list.exp"), {first, second}));
    window->record().CurrentRow = 0;
    editor::frmExpDetail dialog(*window);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("File Details -- my"));
    QCOMPARE(dialog.field(4)->text(), QStringLiteral("a.que"));
    // F1 in a field opens that field's page and no other.
    env.launcher.opened.clear();
    dialog.field(6)->setFocus();
    QTest::keyClick(dialog.field(6), Qt::Key_F1);
    QCOMPARE(env.launcher.opened.size(), 1);
    QVERIFY(env.launcher.opened.first().endsWith(QLatin1String("expbacksound.htm")));
    typeField(dialog.field(4), QStringLiteral("c.que"));
    typeField(dialog.field(8), QStringLiteral("(d5)"));
    click(&dialog, "cbNext");
    QCOMPARE(window->GetText(4, 1), QStringLiteral("c.que"));
    QCOMPARE(window->GetText(8, 1), QStringLiteral("(d5)"));
    QCOMPARE(dialog.field(4)->text(), QStringLiteral("b.que"));
    click(&dialog, "cbNext");
    QCOMPARE(env.dialogs.prompts(), QStringList{QStringLiteral("You are at the last item in this experiment file.")});
    // A cancelled picker leaves the field as it was.
    QTest::mouseDClick(dialog.field(5), Qt::LeftButton);
    QCOMPARE(dialog.field(5)->text(), QStringLiteral("none"));
    typeField(dialog.field(3), QStringLiteral("x"));
    typeField(dialog.field(10), QStringLiteral("2"));
    click(&dialog, "cbCheck");
    QCOMPARE(window->GetText(10, 2), QStringLiteral("2"));
    QCOMPARE(window->GetText(3, 2), QStringLiteral("2")); // a number cell keeps its number
    QCOMPARE(env.column(window->record().WorkingPath, QStringLiteral("File"), QStringLiteral("position")),
             list({"c.que", "b.que"}));
}

void TestDetailEditors::infoDialog_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("caption");
    QTest::newRow("experiment title before its hyphen") << "pre-test.exp"
                                                        << "Experiment Info -- pre";
    QTest::newRow("questionnaire") << "info.que"
                                   << "Questionnaire Info -- info.que ";
}

void TestDetailEditors::infoDialog()
{
    QFETCH(QString, fileName);
    QFETCH(QString, caption);
    DocumentTestEnvironment env;
    frmDocument *window = env.open(env.createDocument(fileName, {QVariantMap{}}));
    QString shown, version;
    whenModal([&](QWidget *modal) {
        shown = modal->windowTitle();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("Label1")))
            version = label->text();
        if (auto *name = modal->findChild<QLineEdit *>(QStringLiteral("txtName")))
            typeField(name, QStringLiteral("My study"));
        modal->close();
    });
    QTest::mouseClick(window->findChild<QToolButton *>(QStringLiteral("Bar1_Info")), Qt::LeftButton);
    QCOMPARE(shown, caption);
    QCOMPARE(version, QStringLiteral("Sorvanta Experiment Editor, Version 4.2"));
    const QString table = fileName.endsWith(QLatin1String("exp")) ? QStringLiteral("ExperimentInfo")
                                                                  : QStringLiteral("QuestionnaireInfo");
    platform::Database db = platform::Database::open(window->record().WorkingPath, platform::Database::Mode::ReadOnly);
    platform::Recordset info = db.openTable(table);
    QCOMPARE(info.value(QStringLiteral("Name")).toString(), QStringLiteral("My study"));
    QVERIFY(window->record().Modified);
}

QTEST_MAIN(TestDetailEditors)
#include "tst_detaileditors.moc"
