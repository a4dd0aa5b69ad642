// The on-line rating over the item it rates, as the participant sees it: a
// whole session on a private X server without a window manager (where the
// window mapped or raised last is on top), checked on grabs of the server's
// own picture of the screen.
#include "MediaTestEnvironment.h"
#include "SessionRig.h"

#include "runner/items/choice/fScale.h"
#include "runner/items/measure/MeasureWindows.h"
#include "runner/items/measure/fOnLine.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QWindow>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::StringLiterals;

namespace {

fOnLine *openRating()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *rating = qobject_cast<fOnLine *>(window); rating && rating->isVisible())
            return rating;
    return nullptr;
}

// The share of the rating's pixels that the screen shows as the rating
// draws itself: 1 when nothing covers it.
double shownShare(QWidget *rating)
{
    const QImage drawn = rating->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place(rating->mapToGlobal(QPoint(0, 0)), rating->size());
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (screen.size() != drawn.size())
        return 0;
    qint64 same = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            same += drawn.pixel(x, y) == screen.pixel(x, y);
    return double(same) / (qint64(drawn.width()) * drawn.height());
}

} // namespace

class TestRatingSession : public QObject
{
    Q_OBJECT

private slots:
    void ratingStaysAboveTheItem();

private:
    void checkWhileOpen(SessionRig &rig);
};

void TestRatingSession::checkWhileOpen(SessionRig &rig)
{
    // The item under the rating comes on the stage after the rating is up.
    QTRY_VERIFY(qobject_cast<fScale *>(rig.window()) && Session().CurrentItem == 2);
    QWidget *item = rig.window();
    QPointer<fOnLine> rating = openRating();
    QVERIFY(rating);
    QVERIFY(rating->frameGeometry().intersects(item->window()->frameGeometry()));
    QTRY_VERIFY(item->window()->windowHandle()->isExposed());
    QTRY_VERIFY_WITH_TIMEOUT(shownShare(rating) > 0.99, 3000);

    // Keys given to the item move the rating, and the participant sees it move.
    const QImage before = rating->grab().toImage();
    const int value = rating->Slider1()->value();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(item, Qt::Key_Right);
    QCOMPARE(rating->Slider1()->value(), value + 50);
    QVERIFY(rating->grab().toImage() != before);
    QTRY_VERIFY_WITH_TIMEOUT(shownShare(rating) > 0.99, 3000);

    // The rated item ends with its answer; the next item closes the rating.
    QTest::qWait(250);
    QTest::keyClick(item, Qt::Key_3);
    QTRY_VERIFY(!rating || !rating->isVisible());
}

void TestRatingSession::ratingStaysAboveTheItem()
{
    SessionRig rig;
    MeasureWindows::Register(rig.factory);
    rig.createQuestionnaire(
        u"rating.que"_s,
        {SessionRig::item(
             1, u"On-line Rating"_s, u"mood"_s,
             {{u"Parameters"_s, u"(p7)"_s}, {u"TextLabel1"_s, u"Not at all"_s}, {u"TextLabel7"_s, u"Very much"_s}}),
         SessionRig::item(2, u"Scale Response"_s, u"rated"_s, {{u"Parameters"_s, u"(p5)"_s}}),
         SessionRig::item(3, u"Scale Response"_s, u"after"_s, {{u"Parameters"_s, u"(p5)"_s}})});
    rig.createExperiment(u"rating.exp"_s, {SessionRig::entry(u"1"_s, 1, u"rating.que"_s)});
    // The rating is modal: the session starts inside the rating's own loop,
    // which returns only once the rating has closed. What the participant
    // sees is checked from inside it.
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
        checkWhileOpen(rig);
        checked = true;
        // However the checks went, the session goes on.
        if (fOnLine *rating = openRating())
            rating->Unload();
    });
    QVERIFY(rig.start(u"rating.exp"_s, u"S3"_s, u"1"_s));
    QTRY_VERIFY(checked);
    if (QTest::currentTestFailed())
        return;

    // The rating's line is written when the item after the rated one comes.
    QTRY_VERIFY(Session().CurrentItem == 3 && qobject_cast<fScale *>(rig.window()));
    const QDir data(QDir(rig.experimentFolder()).filePath(u"data"_s));
    const QStringList files = data.entryList({u"*_online.csv"_s}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QFile line(data.filePath(files.first()));
    QVERIFY(line.open(QIODevice::ReadOnly));
    QVERIFY2(line.readAll().startsWith("S3,1,'"), qPrintable(line.fileName()));
}

MEDIA_TEST_MAIN(TestRatingSession)
#include "session_rating.moc"
