// The instruction window driven by keys and clicks, with a manual clock.
#include "support/ChoiceFixture.h"

#include "runner/items/framework/BackgroundMedia.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/text/fInstruction.h"

#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

class InstructionFixture : public ChoiceFixture
{
public:
    InstructionFixture()
    {
        for (int i : {1, 2}) {
            item(i).Type = u"instructions"_s;
            item(i).Wording = u"Read this."_s;
            item(i).SkipTo = u"none"_s;
        }
    }
    QPointer<fInstruction> instruction() { return load<fInstruction>(); }
};

bool ended(const QPointer<fInstruction> &window)
{
    return window.isNull() || window->isUnloaded();
}

} // namespace

class TestInstruction : public QObject
{
    Q_OBJECT

private slots:
    void continueAtOnce();
    void delayedContinue();
    void timeLimitEndsByItself();
    void delayedWording();
    void password_data();
    void password();
    void passwordBoxTypesSpaceAndBackspace();
    void clickOncePerPress();
    void ignoredKeys();
};

void TestInstruction::continueAtOnce()
{
    InstructionFixture f;
    QPointer<fInstruction> window = f.instruction();
    QVERIFY(window->Bar1()->button(u"Continue"_s));
    QVERIFY(!window->SSPanel1()->isVisible());
    // Space counts from 200 ms after the onset, and only without Shift, Ctrl or Alt.
    f.clock.advance(199);
    QTest::keyClick(window, Qt::Key_Space);
    f.clock.advance(1);
    QTest::keyClick(window, Qt::Key_Space, Qt::ShiftModifier);
    QVERIFY(!window->isUnloaded());
    QTest::keyClick(window, Qt::Key_Space);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
    QCOMPARE(f.time(1, 1), 200);
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
}

void TestInstruction::delayedContinue()
{
    InstructionFixture f;
    f.item(1).Duration = -5000;
    QPointer<fInstruction> window = f.instruction();
    QVERIFY(!window->Bar1()->button(u"Continue"_s));
    f.clock.advance(5000);
    QTest::qWait(250);
    QVERIFY(!window->Bar1()->button(u"Continue"_s));
    QTest::keyClick(window, Qt::Key_Space); // no button, no Continue
    QVERIFY(!window->isUnloaded());
    f.clock.advance(1);
    QTRY_VERIFY(window->Bar1()->button(u"Continue"_s));
    QCOMPARE(window->Bar1()->openLayout(), u"DelayedContinue"_s);
    f.clock.advance(400);
    QTest::mouseClick(window->Bar1()->button(u"Continue"_s), Qt::LeftButton);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.time(1, 1), 5401);
}

void TestInstruction::timeLimitEndsByItself()
{
    InstructionFixture f;
    f.item(1).Duration = 8000;
    QPointer<fInstruction> window = f.instruction();
    QVERIFY(!window->Bar1()->button(u"Continue"_s));
    f.clock.advance(8000);
    QTest::qWait(250);
    QVERIFY(!window->isUnloaded());
    f.clock.advance(1);
    QTRY_VERIFY(ended(window));
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
    QCOMPARE(f.time(1, 1), 8001);
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
}

void TestInstruction::delayedWording()
{
    InstructionFixture f;
    f.item(1).Onset = 1500;
    f.item(1).Password = u"x"_s;
    QPointer<fInstruction> window = f.instruction();
    QVERIFY(!window->lQuestion()->isVisible());
    QVERIFY(window->Text1()->isVisible()); // the password box from the start
    f.clock.advance(1500);
    QTest::qWait(100);
    QVERIFY(!window->lQuestion()->isVisible());
    f.clock.advance(1);
    QTRY_VERIFY(window->lQuestion()->isVisible());
    QCOMPARE(window->lQuestion()->text(), u"Read this."_s);
}

void TestInstruction::password_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint32>("duration");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("case and outer blanks") << u"  secret "_s << 0 << true;
    QTest::newRow("inner blank") << u"sec ret"_s << 0 << false;
    QTest::newRow("under a time limit") << u"SECRET"_s << 1000 << true;
    QTest::newRow("wrong under a time limit") << u"secrets"_s << 1000 << false;
}

void TestInstruction::password()
{
    QFETCH(QString, typed);
    QFETCH(qint32, duration);
    QFETCH(bool, accepted);
    InstructionFixture f;
    Session().Message(116) = u"Password:"_s;
    f.item(1).Password = u"Secret"_s;
    f.item(1).Duration = duration;
    QPointer<fInstruction> window = f.instruction();
    QVERIFY(window->Text1()->isVisible());
    QCOMPARE(window->Label1()->text(), u"Password:"_s);
    if (duration > 0) {
        // The limit cannot pass an item whose password is not typed.
        f.clock.advance(duration + 1);
        QTest::qWait(250);
        QVERIFY(!window->isUnloaded());
    }
    QTest::keyClicks(window->Text1(), typed);
    QCOMPARE(window->Text1()->text(), typed);
    f.clock.advance(1000);
    const qint32 enter = qint32(f.clock.milliseconds() - Session().ItemOnsetTime);
    QTest::keyClick(window->Text1(), Qt::Key_Return);
    QVERIFY(!window->isUnloaded());
    if (duration == 0) {
        // Enter's Continue comes half a second later.
        f.clock.advance(499);
        QTest::qWait(100);
        QVERIFY(!window->isUnloaded());
        f.clock.advance(1);
    } else {
        f.clock.advance(500);
    }
    if (!accepted) {
        QTest::qWait(250);
        QVERIFY(!window->isUnloaded());
        QCOMPARE(window->Text1()->text(), typed); // the typed text stays
        return;
    }
    QTRY_VERIFY(ended(window));
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
    if (duration == 0)
        QCOMPARE(f.time(1, 1), enter + 500);
}

void TestInstruction::passwordBoxTypesSpaceAndBackspace()
{
    InstructionFixture f;
    f.item(2).Password = u"two words"_s;
    f.item(2).GoBackOk = true;
    f.present(2);
    QPointer<fInstruction> window = f.instruction();
    QVERIFY(window->Bar1()->button(u"GoBack"_s));
    f.clock.advance(1000);
    QTest::keyClicks(window->Text1(), u"two"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Space);
    QTest::keyClicks(window->Text1(), u"wordz"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Backspace);
    QTest::keyClicks(window->Text1(), u"s"_s);
    QVERIFY(!window->isUnloaded());
    QCOMPARE(window->Text1()->text(), u"two words"_s);
    QCOMPARE(Session().GoBackRequest, qint16(0));
    QTest::mouseClick(window->Bar1()->button(u"Continue"_s), Qt::LeftButton);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(2, 1), QVariant(u"ok"_s));
}

void TestInstruction::clickOncePerPress()
{
    InstructionFixture f;
    Session().Settings.MuteSounds = false;
    f.item(1).Password = u"go"_s;
    f.item(1).Duration = 1000;
    QPointer<fInstruction> window = f.instruction();
    const int before = BackgroundMedia::ClickCount();
    // The limit tries Continue at every tick while the password is missing,
    // sounding once.
    f.clock.advance(1001);
    QTRY_COMPARE(BackgroundMedia::ClickCount(), before + 1);
    QTest::qWait(400);
    QCOMPARE(BackgroundMedia::ClickCount(), before + 1);
    QVERIFY(!window->isUnloaded());
    // Once the password stands in the box, the limit's next try ends the item.
    QTest::keyClicks(window->Text1(), u"go"_s);
    QTRY_VERIFY(ended(window));
    QCOMPARE(BackgroundMedia::ClickCount(), before + 1);
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
}

void TestInstruction::ignoredKeys()
{
    InstructionFixture f;
    f.item(1).Variables = -1;
    QPointer<fInstruction> window = f.instruction();
    f.clock.advance(1000);
    QTest::keyClick(window, Qt::Key_Space);
    QTest::keyClick(window, Qt::Key_Right, Qt::ControlModifier);
    QVERIFY(!window->isUnloaded());
    QVERIFY(f.services.calls.isEmpty());

    // Otherwise the Right arrow goes to the experimenter keys.
    f.present(2);
    QPointer<fInstruction> next = f.instruction();
    QTest::keyClick(next, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(f.services.calls.value(0), u"HandleExperimenterKeys(39,2,fInstruction)"_s);
    QVERIFY(next->isUnloaded());
}

QTEST_MAIN(TestInstruction)
#include "tst_instruction.moc"
