// The about box on a manual clock, answered by scripted message boxes.
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/ScriptedDialogService.h"
#include "runner/shell/fAbout2.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QTest>

using namespace runner::shell;

using namespace Qt::Literals::StringLiterals;

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void closedEarly_data();
    void closedEarly();
    void pictureThenCredit_data();
    void pictureThenCredit();

private:
    platform::ManualClock m_clock{50000};
    platform::ScriptedDialogService m_dialogs;
};

void TestAbout::init()
{
    platform::Clock::setInstance(&m_clock);
    platform::DialogService::setInstance(&m_dialogs);
    m_dialogs.clear();
    QCoreApplication::setApplicationVersion(u"2.5.1"_s);
}

void TestAbout::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::DialogService::setInstance(nullptr);
    platform::Clock::setInstance(nullptr);
}

void TestAbout::closedEarly_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("click") << false;
    QTest::newRow("key") << true;
}

void TestAbout::closedEarly()
{
    QFETCH(bool, byKey);
    QPointer<fAbout2> box = new fAbout2;
    box->Load();
    QCOMPARE(box->size(), QSize(619, 382));
    QCOMPARE(box->lblVersion()->text(), u"Version 2.5.1"_s);
    QCOMPARE(box->Picture1()->pos(), QPoint(146, 11));
    QVERIFY(box->MediaPlayer1()->source().toString().endsWith(u"utilities/sounds/about.wav"_s));
    QCOMPARE(box->MediaPlayer1()->loops(), 1);

    m_clock.advance(29999);
    QTest::qWait(250);
    QVERIFY(!box->Picture1()->isVisible());
    if (byKey)
        QTest::keyClick(box, Qt::Key_A);
    else
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(box->isUnloaded());
    QCOMPARE(box->MediaPlayer1()->playbackState(), QMediaPlayer::StoppedState);
    // Past the 30 seconds nothing comes: no picture, no credit.
    m_clock.advance(10000);
    QTest::qWait(250);
    QVERIFY(m_dialogs.prompts().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(box.isNull());
}

void TestAbout::pictureThenCredit_data()
{
    QTest::addColumn<int>("dismiss"); // 0 click on the window, 1 click on the picture, 2 key on the picture
    QTest::newRow("window click") << 0;
    QTest::newRow("picture click") << 1;
    QTest::newRow("picture key") << 2;
}

void TestAbout::pictureThenCredit()
{
    QFETCH(int, dismiss);
    QPointer<fAbout2> box = new fAbout2;
    box->Load();
    m_clock.advance(30000);
    QTRY_VERIFY(box->Picture1()->isVisible());
    QCOMPARE(box->CreditShown(), 1);
    QVERIFY(box->MediaPlayer1()->source().toString().endsWith(u"utilities/sounds/song.wav"_s));
    QCOMPARE(box->MediaPlayer1()->loops(), 99);
    QVERIFY(m_dialogs.prompts().isEmpty());

    if (dismiss == 0)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    else if (dismiss == 1)
        QTest::mouseClick(box->Picture1(), Qt::LeftButton);
    else
        QTest::keyClick(box->Picture1(), Qt::Key_Space);
    QCOMPARE(m_dialogs.prompts(), QStringList{fAbout2::CreditText()});
    QVERIFY(box->isUnloaded());
    QCOMPARE(box->MediaPlayer1()->playbackState(), QMediaPlayer::StoppedState);
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
