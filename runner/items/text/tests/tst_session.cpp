// A whole session of the three text windows from fixture documents, through
// the real session window, sequencers and data output, to the files on disk.
#include "platform/testing/ManualClock.h"
#include "support/SessionRig.h"

#include "platform/TextCodec.h"
#include "runner/items/text/TextWindows.h"
#include "runner/items/text/fEssay.h"
#include "runner/items/text/fFillBlank.h"
#include "runner/items/text/fInstruction.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

class TestTextSession : public QObject
{
    Q_OBJECT

private slots:
    void wholeSession();
};

void TestTextSession::wholeSession()
{
    platform::ManualClock clock(700000);
    SessionRig rig(&clock);
    TextWindows::Register(rig.factory);
    rig.createQuestionnaire(
        u"words.que"_s,
        {SessionRig::item(
             1, u"Instructions"_s, u"welcome"_s,
             {{u"QuestionWording"_s, u"Welcome. Type the word to begin."_s}, {u"Parameters"_s, u"(xBegin)"_s}}),
         SessionRig::item(
             2, u"Fill-in-the-Blank"_s, u"age"_s,
             {{u"QuestionWording"_s, u"Your age?"_s}, {u"Parameters"_s, u"(r18-99)"_s}, {u"FileName"_s, u"age.txt"_s}}),
         SessionRig::item(3, u"Fill-in-the-Blank"_s, u"code"_s,
                          {{u"QuestionWording"_s, u"At <age>, your code:"_s}, {u"Parameters"_s, u"(m**-**,k1)"_s}}),
         SessionRig::item(4, u"Essay"_s, u"story"_s,
                          {{u"QuestionWording"_s, u"Tell us more."_s}, {u"Parameters"_s, u"(k32)"_s}})});
    rig.createExperiment(u"words.exp"_s, {SessionRig::entry(u"1"_s, 1, u"words.que"_s)});
    QVERIFY(rig.start(u"words.exp"_s, u"P9"_s, u"1"_s));

    // welcome: the password, then Enter; Continue comes half a second later.
    auto *welcome = qobject_cast<fInstruction *>(rig.window());
    QVERIFY(welcome);
    QTRY_VERIFY(!welcome->onsetPending()); // the onset is the item's first frame
    QVERIFY(welcome->Text1()->isVisible());
    clock.advance(1500);
    QTest::keyClicks(welcome->Text1(), u"begin"_s);
    QTest::keyClick(welcome->Text1(), Qt::Key_Return);
    clock.advance(500);
    QTRY_VERIFY(qobject_cast<fFillBlank *>(rig.window()));

    // age: 150 is refused (message 105), 42 taken.
    auto *age = qobject_cast<fFillBlank *>(rig.window());
    QTRY_VERIFY(!age->onsetPending());
    clock.advance(900);
    QTest::keyClicks(age->txFillBlank(), u"150"_s);
    QTest::keyClick(age->txFillBlank(), Qt::Key_Return);
    QCOMPARE(rig.dialogs.prompts().size(), 1);
    QVERIFY(rig.dialogs.prompts().at(0).endsWith(u"18 to 99"_s));
    clock.advance(600);
    QTest::keyClicks(age->txFillBlank(), u"42"_s);
    QTest::keyClick(age->txFillBlank(), Qt::Key_Return);

    // code: its wording quotes the age; timed from the first key.
    QTRY_VERIFY(rig.window() != age);
    auto *code = qobject_cast<fFillBlank *>(rig.window());
    QVERIFY(code);
    QTRY_VERIFY(!code->onsetPending());
    QVERIFY(code->lQuestion()->text().startsWith(u"At 42, your code:"_s));
    clock.advance(350);
    for (QChar c : u"AB12"_s)
        QTest::keyClick(code->focusWidget(), c.toLatin1());
    clock.advance(1000);
    QTest::keyClick(code->focusWidget(), Qt::Key_Return);

    // story: every space timed, then Esc.
    QTRY_VERIFY(qobject_cast<fEssay *>(rig.window()));
    auto *story = qobject_cast<fEssay *>(rig.window());
    QTRY_VERIFY(!story->onsetPending());
    clock.advance(200);
    QTest::keyClicks(story->Text1(), u"Once"_s);
    QTest::keyClick(story->Text1(), Qt::Key_Space);
    clock.advance(300);
    QTest::keyClicks(story->Text1(), u"upon"_s);
    QTest::keyClick(story->Text1(), Qt::Key_Space);
    QTest::keyClicks(story->Text1(), u"a time"_s);
    clock.advance(700);
    QTest::keyClick(story->Text1(), Qt::Key_Escape);
    QTRY_VERIFY(rig.output->written);

    const SnapshotDataOutput &data = *rig.output;
    QCOMPARE(data.Responses(1, 1, 1), QVariant(u"ok"_s));
    QCOMPARE(data.ResponseTimes(1, 1, 1), 2000);
    QCOMPARE(data.Responses(1, 2, 1), QVariant(u"42"_s));
    QCOMPARE(data.ResponseTimes(1, 2, 1), 1500);
    QCOMPARE(data.Responses(1, 3, 1), QVariant(u"AB-12"_s));
    QCOMPARE(data.ResponseTimes(1, 3, 1), 350);
    QCOMPARE(data.Responses(1, 4, 1), QVariant(u"ok"_s));
    QCOMPARE(data.ResponseTimes(1, 4, 1), 1200);

    const QDir folder(QDir(rig.experimentFolder()).filePath(u"data"_s));
    QStringList rows;
    QVERIFY(platform::TextCodec::readLines(folder.filePath(u"byquestionnaire/words.csv"_s), rows));
    QCOMPARE(rows.size(), 2); // header and this session
    QVERIFY2(rows[0].contains(u"welcome,age,code,story"_s), qPrintable(rows[0]));
    QVERIFY2(rows[1].contains(u"ok,42,AB-12,ok"_s), qPrintable(rows[1]));
    QVERIFY(platform::TextCodec::readLines(folder.filePath(u"age.txt"_s), rows));
    QCOMPARE(rows, QStringList{u"~42"_s});
    QVERIFY(platform::TextCodec::readLines(folder.filePath(u"story.txt"_s), rows));
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].startsWith(u"'P9', '1', '"_s));
    QCOMPARE(rows[1], u"Once upon a time"_s);
    QVERIFY(platform::TextCodec::readLines(folder.filePath(u"story_keypress.csv"_s), rows));
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].startsWith(u"P9,1,"_s) && rows[0].endsWith(u",200,500,500"_s), qPrintable(rows[0]));
}

QTEST_MAIN(TestTextSession)
#include "tst_session.moc"
