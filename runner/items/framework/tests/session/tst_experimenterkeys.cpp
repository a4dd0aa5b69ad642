#include "support/RoadFixture.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"

#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;
using Reply = ScriptedItemWindow::Reply;

namespace {

bool sessionEnded(const RoadFixture &f)
{
    return f.log.indexOf(u"UnloadCodesDialog"_s) >= 0;
}

// PrematureEnd is cleared at the session's end; its effect shows in the
// start-list question the end asks only after an early end.
bool endedEarly(const RoadFixture &f)
{
    return !f.log.starting(u"MsgBox(Reset Autostart File?|"_s).isEmpty();
}

} // namespace

class TestExperimenterKeys : public QObject
{
    Q_OBJECT

private slots:
    void itemKeys_data();
    void itemKeys();
    void ctrlOnLastItemOfLastFileEndsEarly();
    void ctrlKeepsTheSkipTarget();
    void fileLevelKeys_data();
    void fileLevelKeys();
    void sessionWindowTakesTheRightArrow();
    void earlyEndOfTheLargestQuestionnaire_data();
    void earlyEndOfTheLargestQuestionnaire();
};

void TestExperimenterKeys::itemKeys_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("presented");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("early");

    QTest::newRow("ctrl skips the item") << int(Qt::ControlModifier) << QStringList{u"q1"_s, u"q2"_s, u"q3"_s} << false
                                         << false;
    QTest::newRow("ctrl+shift skips the item")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << QStringList{u"q1"_s, u"q2"_s, u"q3"_s} << false << false;
    QTest::newRow("alt+shift skips the questionnaire")
        << int(Qt::AltModifier | Qt::ShiftModifier) << QStringList{u"q1"_s, u"q2"_s} << true << true;
    QTest::newRow("ctrl+alt ends the session")
        << int(Qt::ControlModifier | Qt::AltModifier) << QStringList{u"q1"_s, u"q2"_s} << true << true;
    QTest::newRow("ctrl+alt+shift ends the session") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                                     << QStringList{u"q1"_s, u"q2"_s} << true << true;
    QTest::newRow("alt alone does nothing") << int(Qt::AltModifier) << QStringList{u"q1"_s, u"q2"_s} << false << false;
    QTest::newRow("shift alone does nothing")
        << int(Qt::ShiftModifier) << QStringList{u"q1"_s, u"q2"_s} << false << false;
    QTest::newRow("plain arrow does nothing") << int(Qt::NoModifier) << QStringList{u"q1"_s, u"q2"_s} << false << false;
}

void TestExperimenterKeys::itemKeys()
{
    QFETCH(int, modifiers);
    QFETCH(QStringList, presented);
    QFETCH(bool, ended);
    QFETCH(bool, early);

    RoadFixture f;
    f.SetUpQuestionnaire({u"q1"_s, u"q2"_s, u"q3"_s, u"q4"_s});
    Session().AutoStartMode = -1;
    f.dialogs.script.queueAnswer(platform::Msg::No); // "Reset Autostart File?" when asked
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    f.factory.current()->Answer(Reply{});
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::KeyboardModifiers(modifiers));

    QCOMPARE(f.factory.loadedNames(), presented);
    QCOMPARE(sessionEnded(f), ended);
    QCOMPARE(endedEarly(f), early);
    if (ended)
        QCOMPARE(f.log.indexOf(u"WriteDataByQuestionnaire"_s) >= 0, true); // the data are written
    // The item skipped by a key stores nothing.
    if (!ended && presented.size() == 3)
        QVERIFY(!Session().Responses(1, 2, 1).isValid());
}

void TestExperimenterKeys::earlyEndOfTheLargestQuestionnaire_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("modifiers");
    for (const int items : {32765, 32766, 32767}) {
        QTest::addRow("%d items, ctrl+alt", items) << items << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::addRow("%d items, alt+shift", items) << items << int(Qt::AltModifier | Qt::ShiftModifier);
    }
}

// A questionnaire as long as a position can count, ended early by the
// experimenter on its first item: the session ends and its data are written.
void TestExperimenterKeys::earlyEndOfTheLargestQuestionnaire()
{
    QFETCH(int, items);
    QFETCH(int, modifiers);
    QStringList names;
    names.reserve(items);
    for (int i = 1; i <= items; ++i)
        names.append(u"q"_s + QString::number(i));
    RoadFixture f;
    f.SetUpQuestionnaire(names);
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::KeyboardModifiers(modifiers));

    QVERIFY2(f.log.starting(u"MsgBox("_s).isEmpty(), qPrintable(f.log.starting(u"MsgBox("_s).join(u'\n')));
    QCOMPARE(f.factory.loadedNames(), QStringList{u"q1"_s});
    QVERIFY(sessionEnded(f));
    QVERIFY(f.log.indexOf(u"WriteDataByQuestionnaire"_s) >= 0);
    QVERIFY(f.log.indexOf(u"WriteDataByVariable"_s) >= 0);
}

void TestExperimenterKeys::ctrlOnLastItemOfLastFileEndsEarly()
{
    RoadFixture f;
    f.SetUpQuestionnaire({u"q1"_s, u"q2"_s});
    Session().AutoStartMode = -1;
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(!endedEarly(f));
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(sessionEnded(f));
    QVERIFY(endedEarly(f));
}

void TestExperimenterKeys::ctrlKeepsTheSkipTarget()
{
    // Reached by a named jump, the item carries "none": Ctrl goes on with the next position.
    RoadFixture f;
    f.SetUpQuestionnaire({u"q1"_s, u"q2"_s, u"q3"_s, u"q4"_s});
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    Reply jump;
    jump.skipTarget = u"q3"_s;
    f.factory.current()->Answer(jump);
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.factory.loadedNames(), (QStringList{u"q1"_s, u"q3"_s, u"q4"_s}));
}

void TestExperimenterKeys::fileLevelKeys_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("presented");
    QTest::addColumn<bool>("early");

    QTest::newRow("ctrl skips the file") << int(Qt::ControlModifier) << QStringList{u"a.jpg"_s, u"b.jpg"_s} << false;
    QTest::newRow("ctrl+alt ends the session")
        << int(Qt::ControlModifier | Qt::AltModifier) << QStringList{u"a.jpg"_s} << true;
    QTest::newRow("alt+shift does nothing at file level")
        << int(Qt::AltModifier | Qt::ShiftModifier) << QStringList{u"a.jpg"_s} << false;
}

void TestExperimenterKeys::fileLevelKeys()
{
    QFETCH(int, modifiers);
    QFETCH(QStringList, presented);
    QFETCH(bool, early);

    RoadFixture f;
    f.WriteExperimentFile(u"a.jpg"_s);
    f.WriteExperimentFile(u"b.jpg"_s);
    SessionState &s = Session();
    s.FileList = QList<FileEntry>(3);
    for (int i = 0; i < 3; ++i) {
        s.FileList[i].WGR2 = QString::number(i);
        s.FileList[i].BGR2 = QString::number(i);
    }
    s.FileList[1].File = u"a.jpg"_s;
    s.FileList[2].File = u"b.jpg"_s;
    s.FileCount = 2;
    s.AutoStartMode = -1;
    f.factory.answerAtOnce = false;
    fMain::LoadSessionWindow(&f.factory)->NextFile();
    QTest::keyClick(f.factory.current(), Qt::Key_Right, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.factory.loadedNames(), presented);
    QCOMPARE(endedEarly(f), early);
}

void TestExperimenterKeys::sessionWindowTakesTheRightArrow()
{
    // A timing-program item shows no window: the session window takes the key.
    RoadFixture f;
    f.SetUpQuestionnaire({u"t1"_s, u"q2"_s});
    Session().ItemTable[1].Type = u"tachyra"_s;
    f.factory.answerAtOnce = false;
    f.StartQuestionnaire();
    fMain *window = fMain::instance();
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.factory.loadedNames(), QStringList{u"q2"_s});
    // Closing the active window closed nothing: the session window stays.
    QCOMPARE(fMain::instance(), window);
}

QTEST_MAIN(TestExperimenterKeys)
#include "tst_experimenterkeys.moc"
