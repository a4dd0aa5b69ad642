// The rating-scale window driven as a participant drives it.
#include "platform/testing/ScriptedDialogService.h"
#include "support/ChoiceFixture.h"

#include "runner/engine/Twips.h"
#include "runner/items/choice/fScale.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

class TestScale : public QObject
{
    Q_OBJECT

private slots:
    void keyTable_data();
    void keyTable();
    void clickAfterOnset_data();
    void clickAfterOnset();
    void braceValueAnswerListAndFile();
    void specifiedAnswer_data();
    void specifiedAnswer();
    void answerFileStaysInTheDataFolder();
    void skipToItself_data();
    void skipToItself();
    void goBack();
    void timeOutEndsTheItemOnce();
    void countdownCountsSeconds_data();
    void countdownCountsSeconds();
    void onsetDelay();
    void timesCountFromTheFrameShown();
    void missingPointCount();
    void layout();
    void readableOnScreen_data();
    void readableOnScreen();
};

void TestScale::keyTable_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QVariant>("expected");

    const QVariant none;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << QVariant(1);
    QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << QVariant(1);
    QTest::newRow("top-row 1") << int(Qt::Key_1) << 0 << QVariant(1);
    QTest::newRow("Shift+2") << int(Qt::Key_2) << int(Qt::ShiftModifier) << QVariant(2);
    QTest::newRow("Shift+2 as the keyboard reports it") << int(Qt::Key_At) << int(Qt::ShiftModifier) << QVariant(2);
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << QVariant(5);
    QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << QVariant(5);
    QTest::newRow("F6") << int(Qt::Key_F6) << 0 << none;
    QTest::newRow("keypad 6") << int(Qt::Key_6) << int(Qt::KeypadModifier) << none;
    QTest::newRow("top-row 6") << int(Qt::Key_6) << 0 << none;
    QTest::newRow("0") << int(Qt::Key_0) << 0 << none;
    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << none;
    QTest::newRow("A") << int(Qt::Key_A) << 0 << none;
    QTest::newRow("Ctrl+Alt+3") << int(Qt::Key_3) << int(Qt::ControlModifier | Qt::AltModifier) << QVariant(333);
}

void TestScale::keyTable()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QVariant, expected);
    ChoiceFixture f;
    f.item(1).Skip[3] = u"v5"_s;
    auto window = f.load<fScale>();
    QVERIFY(window->isVisible());
    f.clock.advance(500);
    press(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!expected.isValid()) {
        QVERIFY(!f.response(1, 1).isValid());
        QCOMPARE(f.time(1, 1), 0);
        QVERIFY(!window->isUnloaded());
        QVERIFY(!f.services.calls.contains(u"NextQuestion"_s));
        return;
    }
    QCOMPARE(f.response(1, 1), expected);
    QCOMPARE(f.time(1, 1), 500);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.services.calls.last(), u"NextQuestion"_s);
    // The code key goes on whatever point 3's own skip target says.
    QCOMPARE(Session().SkipTarget, expected == QVariant(3) ? u"v5"_s : u"none"_s);
    // Only the answers taken as points enter the answer list.
    QCOMPARE(int(Session().AnswerCount), expected.toInt() == 333 ? 0 : 1);
}

void TestScale::clickAfterOnset_data()
{
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("taken");
    QTest::newRow("100 ms: ignored") << 100 << false;
    QTest::newRow("101 ms: taken") << 101 << true;
}

void TestScale::clickAfterOnset()
{
    QFETCH(int, after);
    QFETCH(bool, taken);
    ChoiceFixture f;
    auto window = f.load<fScale>();
    QCOMPARE(Session().ItemOnsetTime, f.clock.milliseconds());
    f.clock.advance(std::uint32_t(after));
    QTest::mouseClick(window->findChild<QPushButton *>(u"bResponse(4)"_s), Qt::LeftButton);
    if (!taken) {
        QVERIFY(!f.response(1, 1).isValid());
        QVERIFY(!window->isUnloaded());
        return;
    }
    QCOMPARE(f.response(1, 1), QVariant(4));
    QCOMPARE(f.time(1, 1), after);
    QCOMPARE(Session().ChosenPoint, QVariant(4));
}

void TestScale::braceValueAnswerListAndFile()
{
    ChoiceFixture f;
    f.item(1).TL[2] = u"Often {7}"_s;
    f.item(1).File = u"answer.txt"_s;
    auto window = f.load<fScale>();
    QCOMPARE(window->findChild<QLabel *>(u"lText(2)"_s)->text(), u"Often"_s);
    f.clock.advance(250);
    press(window, Qt::Key_2);
    QCOMPARE(f.response(1, 1), QVariant(u"7"_s));
    QCOMPARE(f.time(1, 1), 250);
    QCOMPARE(int(Session().AnswerCount), 1);
    QCOMPARE(Session().AnswerList[1].VarName, u"v1"_s);
    QCOMPARE(Session().AnswerList[1].Answer, u"Often {7}"_s);
    QFile file(f.dataFolder() + u"/answer.txt"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("~Often {7}\r\n"));
}

void TestScale::specifiedAnswer_data()
{
    QTest::addColumn<QString>("message124");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("stored");
    QTest::newRow("message with the label put in")
        << u"Which <insert answer>?"_s << u"Cats"_s << u"Which Other?"_s << u"Cats"_s;
    QTest::newRow("built-in prompt, nothing typed")
        << QString() << QString() << u"You selected 'Other'. Please specify..."_s << u"<Cancel>"_s;
}

void TestScale::specifiedAnswer()
{
    QFETCH(QString, message124);
    QFETCH(QString, typed);
    QFETCH(QString, prompt);
    QFETCH(QString, stored);
    ChoiceFixture f;
    Session().Message(124) = message124;
    f.item(1).TL[4] = u"Other<specify>"_s;
    auto window = f.load<fScale>();
    QCOMPARE(window->findChild<QLabel *>(u"lText(4)"_s)->text(), u"Other"_s);
    f.dialogs.queueText(typed);
    f.clock.advance(300);
    QTest::mouseClick(window->bResponse(4), Qt::LeftButton);
    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.shown().at(0).kind, platform::ScriptedDialogService::Shown::Input);
    QCOMPARE(f.dialogs.shown().at(0).prompt, prompt);
    QCOMPARE(f.dialogs.shown().at(0).title, u"Please Specify"_s);
    QCOMPARE(Session().Message(125), u"Please Specify"_s); // kept for the rest of the session
    QCOMPARE(f.response(1, 1), QVariant(stored));
    QCOMPARE(f.time(1, 1), 300); // the time in the prompt is not counted
    QCOMPARE(f.textFlag(1, 1), qint16(1));
    QCOMPARE(Session().AnswerList[1].Answer, stored);
}

void TestScale::answerFileStaysInTheDataFolder()
{
    ChoiceFixture f;
    f.item(1).File = u"..\\escape.txt"_s;
    auto window = f.load<fScale>();
    f.clock.advance(300);
    press(window, Qt::Key_3);
    QCOMPARE(f.dialogs.prompts(), QStringList{u"Path ../escape.txt not found."_s});
    QVERIFY(!QFile::exists(f.folder.filePath(u"escape.txt"_s)));
    QCOMPARE(f.response(1, 1), QVariant(3)); // the answer itself is stored either way
    QVERIFY(fScale::AnswerFilePath(u"/etc/passwd.txt"_s).isEmpty());
    QVERIFY(fScale::AnswerFilePath(u"c:\\answers.txt"_s).isEmpty());
    QCOMPARE(fScale::AnswerFilePath(u"sub\\..\\a.txt"_s), f.dataFolder() + u"/a.txt"_s);
}

void TestScale::skipToItself_data()
{
    QTest::addColumn<QString>("varName");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<bool>("taken");
    QTest::newRow("skip to the item itself") << u"v1"_s << u"v1"_s << false;
    QTest::newRow("another letter case is a later item") << u"v1"_s << u"V1"_s << true;
    QTest::newRow("no name, no skip") << u"none"_s << u"none"_s << true;
    QTest::newRow("empty name, empty skip") << QString() << QString() << true;
}

void TestScale::skipToItself()
{
    QFETCH(QString, varName);
    QFETCH(QString, skip);
    QFETCH(bool, taken);
    ChoiceFixture f;
    Session().Message(123) = u"Not there"_s;
    Session().Message(111) = u"Study"_s;
    f.item(1).VarName = varName;
    f.item(1).Skip[2] = skip;
    auto window = f.load<fScale>();
    f.clock.advance(300);
    press(window, Qt::Key_2);
    QCOMPARE(window->isUnloaded(), taken);
    QCOMPARE(f.response(1, 1).isValid(), taken);
    if (!taken) {
        QCOMPARE(f.dialogs.shown().size(), 1);
        QCOMPARE(f.dialogs.shown().at(0).prompt, u"Not there"_s);
        QCOMPARE(f.dialogs.shown().at(0).title, u"Study"_s);
    } else {
        QVERIFY(f.dialogs.shown().isEmpty());
        QCOMPARE(Session().SkipTarget, skip);
    }
}

void TestScale::goBack()
{
    ChoiceFixture f;
    f.present(2);
    f.item(2).GoBackOk = true;
    auto window = f.load<fScale>();
    f.clock.advance(199);
    press(window, Qt::Key_Backspace);
    QVERIFY(!window->isUnloaded());
    f.clock.advance(1);
    press(window, Qt::Key_Backspace);
    QVERIFY(window->isUnloaded());
    QCOMPARE(Session().GoBackRequest, qint16(-1));
    QCOMPARE(Session().SkipTarget, u"none"_s);
    QVERIFY(!f.response(2, 1).isValid());

    // Ctrl+Left goes back from item 2 on, whether or not the bar offers Go Back.
    f.present(1);
    Session().GoBackRequest = 0;
    auto first = f.load<fScale>();
    f.clock.advance(300);
    press(first, Qt::Key_Left, Qt::ControlModifier);
    QVERIFY(!first->isUnloaded());
    QCOMPARE(Session().GoBackRequest, qint16(0));
}

void TestScale::timeOutEndsTheItemOnce()
{
    ChoiceFixture f;
    f.services.closeOnSkip = false; // even a window left standing is not timed out again
    Session().Message(102) = u"Time is up"_s;
    f.item(1).Duration = 1000;
    f.item(1).Variables = -1; // keys off: the time-out must not rely on a key
    auto window = f.load<fScale>();
    f.clock.advance(1001);
    QTRY_COMPARE(f.services.calls.count(u"HandleExperimenterKeys(39,2,fScale)"_s), 1);
    QTest::qWait(350);
    QCOMPARE(f.services.calls.count(u"HandleExperimenterKeys(39,2,fScale)"_s), 1);
    QCOMPARE(f.dialogs.prompts(), QStringList{u"Time is up"_s});
    QVERIFY(!f.response(1, 1).isValid());
}

void TestScale::countdownCountsSeconds_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("shown"); // empty: hidden
    QTest::newRow("30 s, 10.1 s before the end") << 30000 << QString() << 19900 << QString();
    QTest::newRow("30 s, first second of the count") << 30000 << QString() << 20050 << u"9"_s;
    QTest::newRow("30 s, one second later") << 30000 << QString() << 21050 << u"8"_s;
    QTest::newRow("30 s, last second") << 30000 << QString() << 29950 << u"0"_s;
    QTest::newRow("29 s: no count-down") << 29000 << QString() << 28000 << QString();
    QTest::newRow("! 5 with 20 s") << 20000 << u"5"_s << 15050 << u"4"_s;
    QTest::newRow("! 5 with 20 s, 3 s later") << 20000 << u"5"_s << 18050 << u"1"_s;
    QTest::newRow("! 1 with 40 s") << 40000 << u"1"_s << 30500 << u"0"_s;
}

void TestScale::countdownCountsSeconds()
{
    QFETCH(int, duration);
    QFETCH(QString, warning);
    QFETCH(int, at);
    QFETCH(QString, shown);
    ChoiceFixture f;
    f.item(1).Duration = duration;
    f.item(1).Warning = warning;
    auto window = f.load<fScale>();
    QLabel *label = window->lWarning();
    QVERIFY(window->Timer1());
    QSignalSpy ticks(window->Timer1(), &QTimer::timeout);
    f.clock.advance(std::uint32_t(at));
    QTRY_VERIFY(ticks.size() >= 2); // the 100 ms timer has seen the new time
    if (shown.isEmpty()) {
        QVERIFY(!label->isVisible());
    } else {
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), shown);
    }
    QVERIFY(!window->isUnloaded());
}

void TestScale::onsetDelay()
{
    ChoiceFixture f;
    f.item(1).Onset = 500;
    auto window = f.load<fScale>();
    QVERIFY(window->isVisible());
    QVERIFY(!window->itemStarted());
    QVERIFY(window->lQuestion()->text().isEmpty()); // on the screen without its wording
    f.clock.advance(300);
    press(window, Qt::Key_2); // before the start: no answer
    QTest::qWait(20);
    QVERIFY(!window->itemStarted());
    f.clock.advance(201);
    QTRY_VERIFY(window->itemStarted());
    QCOMPARE(window->lQuestion()->text(), u"Question 1"_s);
    QCOMPARE(Session().ItemOnsetTime, f.clock.milliseconds()); // times count from the start
    QVERIFY(!f.response(1, 1).isValid());
    f.clock.advance(400);
    press(window, Qt::Key_2);
    QCOMPARE(f.time(1, 1), 400);
}

void TestScale::timesCountFromTheFrameShown()
{
    ChoiceFixture f;
    f.item(1).Onset = 300;
    f.item(1).Duration = 1000;
    f.services.closeOnSkip = false;
    QPointer<fScale> window = new fScale;
    window->Load();
    f.clock.advance(80); // the first frame (without the wording) is late
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const std::uint32_t frame = f.clock.milliseconds();
    // The onset delay runs from the frame, not from the call to show.
    f.clock.advance(300);
    QTest::qWait(20);
    QVERIFY(!window->itemStarted());
    f.clock.advance(1);
    QTRY_VERIFY(window->itemStarted());
    const std::uint32_t onset = Session().ItemOnsetTime;
    QCOMPARE(onset, frame + 301);
    // The 100 ms lock and the time limit count from that onset.
    f.clock.advance(100);
    press(window, Qt::Key_2);
    QVERIFY(!f.response(1, 1).isValid());
    QVERIFY(window->Timer1());
    QSignalSpy ticks(window->Timer1(), &QTimer::timeout);
    f.clock.advance(900);
    QTRY_VERIFY(ticks.size() >= 2); // the time limit has seen the new time
    QVERIFY(!f.services.calls.contains(u"HandleExperimenterKeys(39,2,fScale)"_s));
    f.clock.advance(1);
    QTRY_VERIFY(f.services.calls.contains(u"HandleExperimenterKeys(39,2,fScale)"_s));
}

void TestScale::missingPointCount()
{
    ChoiceFixture f;
    f.item(1).ParVal = u"NONE"_s;
    Session().ChosenPoint = 2;
    f.item(1).Skip[2] = u"v4"_s; // an earlier answer's number chooses nothing here
    auto window = f.load<fScale>();
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.dialogs.prompts(),
             QStringList{u"The current scale item response has no parameter value. Edit the current questionnaire "
                         u"and add a parameter value for this item.  For example, a value of (p5) would result in 5 "
                         u"scale points."_s});
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(Session().SkipTarget, u"none"_s);
}

void TestScale::layout()
{
    ChoiceFixture f;
    f.item(1).Spacing = 2;
    f.item(1).TL[3] = u"Apple {7} (w40)"_s;
    f.item(1).TL[4] = u"Pear (7)"_s;
    auto window = f.load<fScale>();
    const int pitch = window->bResponse(2)->y() - window->bResponse(1)->y();
    QCOMPARE(pitch, Twips::toPixelsY(765));
    QCOMPARE(window->lText(1)->height(), Twips::toPixelsY(675));
    QCOMPARE(window->bResponse(3)->width(), 40);
    QCOMPARE(window->lText(3)->text(), u"Apple"_s);
    QCOMPARE(Session().LabelValues[3], QVariant(u"7"_s));
    QCOMPARE(window->lText(4)->text(), u"Pear (7)"_s);
    QVERIFY(window->bResponse(5)->isVisible());
    QVERIFY(!window->bResponse(6)->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"Question 1"_s);
}

void TestScale::readableOnScreen_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("design size") << 9600 << 7200;
    QTest::newRow("1280 x 800 screen") << 19200 << 12000;
}

// The points with the installed preference file's question font (16 pt bold):
// every label shows a whole line, every point button its own caption.
void TestScale::readableOnScreen()
{
    QFETCH(int, width);
    QFETCH(int, height);
    ChoiceFixture f;
    Session().Preferences.QuestionFont = {u"Arial"_s, 16.0f, true, false};
    Session().Geometry.Width = qint16(width);
    Session().Geometry.Height = qint16(height);
    f.item(1).ParVal = u"7"_s;
    f.item(1).TL[1] = u"Not at all"_s;
    f.item(1).TL[4] = u"Moderately"_s;
    f.item(1).TL[7] = u"Extremely busy"_s;
    auto window = f.load<fScale>();
    QCOMPARE(window->height(), Twips::toPixelsY(height));
    for (int i = 1; i <= 7; ++i) {
        QLabel *label = window->lText(i);
        if (!label->text().isEmpty())
            QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->text()));
        QPushButton *button = window->bResponse(i);
        QCOMPARE(button->text(), f.item(1).PL[size_t(i)]);
        QVERIFY(button->palette().color(QPalette::ButtonText) != button->palette().color(QPalette::Button));
        QVERIFY2(visiblePixels(button) > 10, qPrintable(button->text()));
    }
}

QTEST_MAIN(TestScale)
#include "tst_scale.moc"
