// The fill-in-the-blank window driven by keys as the participant types,
// with a manual clock and scripted message boxes.
#include "support/ChoiceFixture.h"
#include "support/StandInDisplay.h"

#include "platform/ui/testing/ForeignKeys.h"

#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/text/fFillBlank.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

// The control of the item window on screen that has the focus.
QWidget *focused()
{
    auto *window = qobject_cast<QWidget *>(Session().ActiveItemForm);
    return window ? window->focusWidget() : nullptr;
}

// Each character to the control that has the focus, as typing does.
void typeFocused(const QString &text)
{
    for (QChar c : text) {
        QWidget *focus = focused();
        QVERIFY(focus);
        QTest::keyClick(focus, c.toLatin1());
    }
}

void pressFocused(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = focused();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : u"<missing>"_s;
}

} // namespace

class TestFillBlank : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void refusalLocksEnterFor200ms();
    void maskBoxes();
    void longMaskFitsTheItemArea();
    void codeKey();
    void goBackAndExperimenterKeys();
    void firstKeyTime();
    void tabToContinueAnswersAtTheTabsTime();
    void timeOutEndsOnceWithWhatStands();
    void multiLineBox();
    void fullBoxShowsMessage122();
    void charactersTheFilesCannotHoldAreRefused_data();
    void charactersTheFilesCannotHoldAreRefused();
    void answerFile_data();
    void answerFile();
};

void TestFillBlank::answers_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("message");

    QTest::newRow("mask with a fixed dash") << u"***-**"_s << 0.f << 0.f << u"12345"_s << u"123-45"_s << QString();
    QTest::newRow("fixed point counts in the range") << u"**.*"_s << 0.f << 100.f << u"123"_s << u"12.3"_s << QString();
    QTest::newRow("commas dropped without a range") << QString() << 0.f << 0.f << u"1,000"_s << u"1000"_s << QString();
    QTest::newRow("leading minus in range") << QString() << -10.f << 10.f << u"-5"_s << u"-5"_s << QString();
    QTest::newRow("trailing minus") << QString() << -10.f << 10.f << u"5-"_s << QString() << u"not a number"_s;
    QTest::newRow("two points") << QString() << 0.f << 10.f << u"1.2.3"_s << QString() << u"not a number"_s;
    QTest::newRow("sign alone") << QString() << -10.f << 10.f << u"-"_s << QString() << u"not a number"_s;
    QTest::newRow("out of range") << QString() << 1.f << 7.f << u"8"_s << QString() << u"Between 1 to 7"_s;
    // Beyond single precision, and beyond a double's range: refused as out of range.
    QTest::newRow("beyond single precision")
        << QString() << 1.f << 7.f << u"1"_s + QString(39, u'0') << QString() << u"Between 1 to 7"_s;
    QTest::newRow("309 digits") << QString() << 1.f << 7.f << QString(309, u'9') << QString() << u"Between 1 to 7"_s;
    QTest::newRow("309 digits below") << QString() << -7.f << 7.f << u"-"_s + QString(309, u'9') << QString()
                                      << u"Between -7 to 7"_s;
    QTest::newRow("single-precision bounds")
        << QString() << 0.1f << 2.5f << u"3"_s << QString() << u"Between 0.1 to 2.5"_s;
    QTest::newRow("mask longer than the design's boxes")
        << QString(26, u'*') << 0.f << 0.f << u"abcdefghijklmnopqrstuvwxyz"_s << u"abcdefghijklmnopqrstuvwxyz"_s
        << QString();
    QTest::newRow("fixed dash not in the number") << u"*-*"_s << 0.f << 99.f << u"12"_s << u"1-2"_s << QString();
}

void TestFillBlank::answers()
{
    QFETCH(QString, mask);
    QFETCH(float, low);
    QFETCH(float, high);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);

    ChoiceFixture f;
    Session().Message(104) = u"not a number"_s;
    Session().Message(105) = u"Between "_s;
    ItemRecord &r = f.item(1);
    r.Type = u"fill-in-the-blank"_s;
    r.VarName = u"age"_s;
    r.ParVal = QString();
    r.Mask = mask;
    r.RangeLo = low;
    r.RangeHi = high;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QCOMPARE(window->mode(), mask.isEmpty() ? fFillBlank::Mode::SingleLine : fFillBlank::Mode::CharacterBoxes);
    f.clock.advance(1200);
    typeFocused(typed);
    pressFocused(Qt::Key_Return);

    if (stored.isEmpty()) {
        QCOMPARE(f.dialogs.prompts(), QStringList{message});
        QVERIFY(!window->isUnloaded());
        QCOMPARE(window->txFillBlank()->text(), QString());
        QVERIFY(!f.response(1, 1).isValid());
        return;
    }
    QVERIFY(f.dialogs.prompts().isEmpty());
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(stored));
    QCOMPARE(f.time(1, 1), 1200);
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(Session().AnswerCount, qint16(1));
    QCOMPARE(Session().AnswerList.at(1).VarName, u"age"_s);
    QCOMPARE(Session().AnswerList.at(1).Answer, stored);
}

void TestFillBlank::refusalLocksEnterFor200ms()
{
    ChoiceFixture f;
    Session().Message(105) = u"Please answer from "_s;
    ItemRecord &r = f.item(1);
    r.RangeLo = 1;
    r.RangeHi = 7;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QTest::keyClick(window->txFillBlank(), Qt::Key_8);
    QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
    QCOMPARE(f.dialogs.prompts(), QStringList{u"Please answer from 1 to 7"_s});
    QCOMPARE(window->txFillBlank()->text(), QString());

    // Enter again at once, and 199 ms later: nothing happens at all.
    QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
    f.clock.advance(199);
    QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
    QCOMPARE(f.dialogs.prompts().size(), 1);
    QVERIFY(!window->isUnloaded());

    f.clock.advance(1);
    QTest::keyClick(window->txFillBlank(), Qt::Key_5);
    QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"5"_s));
}

void TestFillBlank::maskBoxes()
{
    ChoiceFixture f;
    f.item(1).Mask = u"***-**"_s;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QCOMPARE(window->BoxCount(), 6);
    QVERIFY(window->Box(1)->isVisible());
    QVERIFY(!window->Box(7)->isVisible());
    QCOMPARE(window->Box(4)->text(), u"-"_s);
    QVERIFY(!window->Box(4)->isEnabled());
    QCOMPARE(focused(), window->Box(1));
    // Boxes stand side by side, left to right.
    for (int i = 2; i <= 6; ++i)
        QVERIFY(window->Box(i)->x() > window->Box(i - 1)->x());

    typeFocused(u"123"_s);
    QCOMPARE(focused(), window->Box(5)); // over the fixed "-"
    // Backspace in the empty box goes back over the fixed one; a typed
    // character replaces what the box held.
    pressFocused(Qt::Key_Backspace);
    QCOMPARE(focused(), window->Box(3));
    typeFocused(u"9"_s);
    QCOMPARE(window->Box(3)->text(), u"9"_s);
    pressFocused(Qt::Key_Left);
    QCOMPARE(focused(), window->Box(3));
    pressFocused(Qt::Key_End);
    typeFocused(u"45"_s);
    QCOMPARE(focused(), window->Box(6)); // stays at the last box
    pressFocused(Qt::Key_Return);
    QCOMPARE(f.response(1, 1), QVariant(u"129-45"_s));
}

void TestFillBlank::longMaskFitsTheItemArea()
{
    // The 24 boxes of the longest mask in the response font of the default
    // preferences, on a full-screen main window of 1024 by 768.
    ChoiceFixture f;
    SessionState &s = Session();
    s.Geometry.Width = 1024 * 15;
    s.Geometry.Height = 768 * 15;
    s.Preferences.ResponseFont.Name = u"Arial"_s;
    s.Preferences.ResponseFont.Size = 14;
    f.item(1).Mask = QString(24, u'*');
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QCOMPARE(window->BoxCount(), 24);
    typeFocused(QString(24, u'W'));

    // Every box stands inside the item area and shows its character.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(window->Picture1()->mapTo(window, QPoint(0, 0)), window->Picture1()->size());
    const QColor ink = window->Box(1)->palette().color(QPalette::Text);
    for (int i = 1; i <= 24; ++i) {
        const QRect box = window->Box(i)->geometry();
        QVERIFY2(area.contains(box), qPrintable(u"box %1 at %2 to %3, the area ends at %4"_s.arg(i)
                                                    .arg(box.left())
                                                    .arg(box.right())
                                                    .arg(area.right())));
        if (i > 1)
            QVERIFY(box.left() > window->Box(i - 1)->geometry().right());
        int inked = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                inked += shot.pixelColor(x, y) == ink;
        QVERIFY2(inked >= 10, qPrintable(u"box %1 shows no character"_s.arg(i)));
    }
    pressFocused(Qt::Key_Return);
    QCOMPARE(f.response(1, 1), QVariant(QString(24, u'W')));
}

void TestFillBlank::codeKey()
{
    ChoiceFixture f;
    f.item(1).Mask = u"**"_s;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    f.clock.advance(640);
    pressFocused(Qt::Key_7, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(777));
    QCOMPARE(f.time(1, 1), 640);
    QCOMPARE(Session().AnswerCount, qint16(0));
    QCOMPARE(Session().SkipTarget, u"none"_s);
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
}

void TestFillBlank::goBackAndExperimenterKeys()
{
    ChoiceFixture f;
    // On the first item Ctrl+Left is an ordinary key.
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QTest::keyClick(window->txFillBlank(), Qt::Key_Left, Qt::ControlModifier);
    QVERIFY(!window->isUnloaded());
    // The Right arrow goes to the experimenter keys (Ctrl: on without an answer).
    QTest::keyClick(window->txFillBlank(), Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.services.calls.value(0), u"HandleExperimenterKeys(39,2,fFillBlank)"_s);
    QVERIFY(window->isUnloaded());
    QVERIFY(!f.response(1, 1).isValid());

    f.present(2);
    f.services.calls.clear();
    window = f.load<fFillBlank>();
    QTest::keyClick(window->txFillBlank(), Qt::Key_Left, Qt::ControlModifier);
    QVERIFY(window->isUnloaded());
    QCOMPARE(Session().GoBackRequest, qint16(-1));
    QCOMPARE(Session().SkipTarget, u"none"_s);
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
}

void TestFillBlank::firstKeyTime()
{
    ChoiceFixture f;
    f.item(1).Variables = 1;
    f.item(2).Variables = 1;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    f.clock.advance(300);
    QTest::keyClick(window->txFillBlank(), Qt::Key_A);
    f.clock.advance(700);
    QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
    QCOMPARE(f.time(1, 1), 300);

    // No key on the next item: its Continue gives the time, not the key of item 1.
    f.present(2);
    window = f.load<fFillBlank>();
    f.clock.advance(900);
    QToolButton *button = window->Bar1()->button(u"Continue"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(2, 1), QVariant(QString()));
    QCOMPARE(f.time(2, 1), 900);
}

void TestFillBlank::tabToContinueAnswersAtTheTabsTime()
{
    ChoiceFixture f;
    StandInDisplay display(f.clock);
    display.serverAheadMs = 3000;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QVERIFY(window);
    // Tab moves on to the off-screen button, which stands for Continue: the
    // item ends from a queued call, once the key's delivery is over. The key
    // was pressed 640 ms after the onset and reaches the window 120 ms late.
    const ulong tab = display.server() + 640;
    f.clock.advance(640 + 120);
    // The window has the keys and the box the caret, as on a display (the
    // offscreen platform does not activate again the stage shown anew).
    QApplication::setActiveWindow(window->window());
    window->txFillBlank()->setFocus(Qt::MouseFocusReason);
    serverKey(window->txFillBlank(), Qt::Key_Tab, tab);
    f.clock.advance(30);
    QTRY_VERIFY(!window || window->isUnloaded());
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(f.time(1, 1), 640);
}

void TestFillBlank::timeOutEndsOnceWithWhatStands()
{
    ChoiceFixture f;
    Session().Message(105) = u"Range "_s;
    ItemRecord &r = f.item(1);
    r.Duration = 2000;
    r.Mask = u"**"_s;
    r.RangeLo = 50;
    r.RangeHi = 60;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QVERIFY(!window->Bar1()->button(u"Continue"_s)); // no Continue under a time limit
    typeFocused(u"7"_s);
    f.clock.advance(2001);
    QTRY_VERIFY(window.isNull() || window->isUnloaded());
    QTest::qWait(300); // further ticks would show boxes or end the item again
    QVERIFY(f.dialogs.prompts().isEmpty());
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(f.response(1, 1), QVariant(u"7"_s));
    QCOMPARE(f.time(1, 1), 2001);
}

void TestFillBlank::multiLineBox()
{
    ChoiceFixture f;
    ItemRecord &r = f.item(1);
    r.Spacing = 3;
    r.ParVal = u"0"_s;
    r.Top = 120;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QCOMPARE(window->mode(), fFillBlank::Mode::MultiLine);
    QCOMPARE(window->txFillBlankML()->y(), 120); // t places the multi-line box too
    QVERIFY(window->txFillBlankML()->isVisible());
    QVERIFY(!window->lFillBlank()->isVisible());
    QVERIFY(window->txFillBlankML()->height() > 2 * window->txFillBlank()->height());
    QTest::keyClicks(window->txFillBlankML(), u"red"_s);
    QTest::keyClick(window->txFillBlankML(), Qt::Key_Return); // a new line, no Continue
    QTest::keyClicks(window->txFillBlankML(), u"blue, green"_s);
    QVERIFY(!window->isUnloaded());
    QTest::keyClick(window->txFillBlankML(), Qt::Key_Escape);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"red blue green"_s));
}

void TestFillBlank::fullBoxShowsMessage122()
{
    ChoiceFixture f;
    Session().Message(122) = u"That is the longest answer."_s;
    f.item(1).ParVal = u"5"_s;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    QTest::keyClicks(window->txFillBlank(), u"abcde"_s);
    QVERIFY(f.dialogs.prompts().isEmpty());
    QTest::keyClick(window->txFillBlank(), Qt::Key_F);
    QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
    QCOMPARE(f.dialogs.prompts(), QStringList(2, u"That is the longest answer."_s));
    QVERIFY(!window->isUnloaded());
    QCOMPARE(window->txFillBlank()->text(), u"abcde"_s);
    QTest::keyClick(window->txFillBlank(), Qt::Key_Escape);
    QCOMPARE(f.response(1, 1), QVariant(u"abcde"_s));
}

void TestFillBlank::charactersTheFilesCannotHoldAreRefused_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<QString>("stored");
    // Typed in each: "a", Cyrillic, Greek, Chinese, "é", the euro sign, "b".
    QTest::newRow("single line") << QString() << 1.0 << u"aé€b"_s;
    QTest::newRow("multi-line") << QString() << 3.0 << u"aé€b"_s;
    QTest::newRow("character boxes") << u"****"_s << 1.0 << u"aé€b"_s;
}

// The data files are Windows-1252: what they cannot hold would be stored as
// "?", so the boxes do not take it, as they take nothing beyond their length.
void TestFillBlank::charactersTheFilesCannotHoldAreRefused()
{
    QFETCH(QString, mask);
    QFETCH(double, spacing);
    QFETCH(QString, stored);
    ChoiceFixture f;
    ItemRecord &r = f.item(1);
    r.Mask = mask;
    r.Spacing = float(spacing);
    r.ParVal = u"0"_s;
    QPointer<fFillBlank> window = f.load<fFillBlank>();
    for (const QString &typed : {u"a"_s, u"Ж"_s, u"λ"_s, u"中"_s, u"é"_s, u"€"_s, u"b"_s}) {
        QWidget *focus = focused();
        QVERIFY(focus);
        typeAsKeys(focus, typed);
    }
    if (mask.isEmpty()) {
        QWidget *box = spacing > 1 ? static_cast<QWidget *>(window->txFillBlankML()) : window->txFillBlank();
        QCOMPARE(focused(), box);
        QCOMPARE(spacing > 1 ? window->txFillBlankML()->toPlainText() : window->txFillBlank()->text(), stored);
    }
    QVERIFY(f.dialogs.prompts().isEmpty());
    if (spacing > 1)
        pressFocused(Qt::Key_Escape);
    else
        pressFocused(Qt::Key_Return);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(stored));
}

void TestFillBlank::answerFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("written"); // relative to the experiment folder; empty = refused
    QTest::newRow("in the data folder") << u"answer.txt"_s << u"data/answer.txt"_s;
    QTest::newRow("upper case extension") << u"Sub\\Answer.TXT"_s << u"data/Sub/Answer.TXT"_s;
    QTest::newRow("out of the data folder") << u"..\\answer.txt"_s << QString();
    QTest::newRow("full path") << u"c:\\answer.txt"_s << QString();
}

void TestFillBlank::answerFile()
{
    QFETCH(QString, file);
    QFETCH(QString, written);
    ChoiceFixture f;
    QDir(f.dataFolder()).mkpath(u"Sub"_s);
    for (int i : {1, 2}) {
        f.item(i).File = file;
        f.item(i).ParVal = QString();
    }
    for (const QString &answer : {u"first"_s, u"second, last"_s}) {
        QPointer<fFillBlank> window = f.load<fFillBlank>();
        QTest::keyClicks(window->txFillBlank(), answer);
        QTest::keyClick(window->txFillBlank(), Qt::Key_Return);
        QVERIFY(window->isUnloaded());
        f.present(2);
    }
    // The answer is stored either way.
    QCOMPARE(f.response(2, 1), QVariant(u"second last"_s));
    if (written.isEmpty()) {
        // The document's name, with this platform's separator.
        QString shown = file;
        shown.replace(u'\\', u'/');
        QCOMPARE(f.dialogs.prompts(), QStringList(2, u"Path "_s + shown + u" not found."_s));
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files), QStringList());
        return;
    }
    QVERIFY(f.dialogs.prompts().isEmpty());
    // A later item naming the same file replaces it.
    QCOMPARE(readFile(f.folder.filePath(written)), u"~second last\r\n"_s);
}

QTEST_MAIN(TestFillBlank)
#include "tst_fillblank.moc"
