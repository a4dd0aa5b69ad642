#include "support/RoadFixture.h"

#include "runner/engine/ItemForm.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/BackgroundMedia.h"

#include <QImage>
#include <QLabel>
#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with a 640 by 480 stage that records the web panes asked of it.
class StageForm : public QWidget, public ItemForm
{
public:
    StageForm() : stage(new QWidget(this)), image(new QLabel(stage))
    {
        resize(640, 480);
        stage->setGeometry(0, 0, 640, 480);
    }
    QWidget *formWidget() override { return this; }
    QString formName() const override { return u"fImage"_s; }
    void Load() override {}
    void Unload() override {}
    QWidget *Picture1() override { return stage; }
    QLabel *Image1() override { return image; }
    void AddHtmlPane(int left, int top, int width, int height, const QString &page) override
    {
        panes.append(QStringLiteral("%1,%2,%3,%4,%5").arg(left).arg(top).arg(width).arg(height).arg(page));
    }

    QWidget *stage;
    QLabel *image;
    QStringList panes;
};

} // namespace

class TestBackgroundMedia : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void webPage();
    void picture_data();
    void picture();
    void pictureNamesAreTestedExactly();
    void backgroundSound();
    void click();

private:
    std::unique_ptr<RoadFixture> f;
    std::unique_ptr<StageForm> form;
};

void TestBackgroundMedia::init()
{
    f = std::make_unique<RoadFixture>();
    form = std::make_unique<StageForm>();
    Twips::setPerPixel(15, 15);
    Session().ActiveItemForm = form.get();
    Session().ScreenWidth = 640 * 15;
    Session().ScreenHeight = 480 * 15;
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(f->experimentFolder() + u"/face.png"_s));
    QDir::setCurrent(f->experimentFolder()); // as the sequencers leave it
}

void TestBackgroundMedia::cleanup()
{
    Twips::setPerPixel(0, 0);
    form.reset();
    f.reset();
}

void TestBackgroundMedia::webPage()
{
    qint16 top = 10, width = 0, height = 0;
    BackgroundMedia::ShowBackgroundFile(u"intro.HTML"_s, 5, top, width, height);
    // A size of 0 takes the screen's, and the caller's record keeps it.
    QCOMPARE(width, qint16(640));
    QCOMPARE(height, qint16(480));
    QCOMPARE(form->panes, QStringList{u"75,150,9600,7200,intro.HTML"_s});
    QVERIFY(f->log.starting(u"MsgBox("_s).isEmpty());
}

void TestBackgroundMedia::picture_data()
{
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("stretched");

    QTest::newRow("centred") << 0 << 0 << 0 << 0 << QRect(270, 215, 100, 50) << false;
    QTest::newRow("height given: stretched at the corner") << 0 << 0 << 0 << 20 << QRect(0, 0, 100, 20) << true;
    QTest::newRow("both sizes") << 0 << 0 << 30 << 20 << QRect(0, 0, 30, 20) << true;
    QTest::newRow("placed") << 40 << 60 << 0 << 0 << QRect(40, 60, 100, 50) << false;
    QTest::newRow("top only: centred") << 0 << 60 << 0 << 0 << QRect(270, 215, 100, 50) << false;
}

void TestBackgroundMedia::picture()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, geometry);
    QFETCH(bool, stretched);

    qint16 t = qint16(top), w = qint16(width), h = qint16(height);
    BackgroundMedia::ShowBackgroundFile(u"Face.PNG"_s, qint16(left), t, w, h);
    QVERIFY(!form->image->pixmap().isNull());
    QCOMPARE(form->image->geometry(), geometry);
    QCOMPARE(form->image->hasScaledContents(), stretched);
}

void TestBackgroundMedia::pictureNamesAreTestedExactly()
{
    qint16 top = 0, width = 0, height = 0;
    BackgroundMedia::ShowBackgroundFile(u"none"_s, 0, top, width, height);
    QVERIFY(f->log.starting(u"MsgBox("_s).isEmpty());
    // "None" is looked for as a file, once, and the item goes on without it.
    BackgroundMedia::ShowBackgroundFile(u"None"_s, 0, top, width, height);
    QCOMPARE(
        f->log.starting(u"MsgBox("_s),
        QStringList{u"MsgBox(|The background file 'None' was requested but not found.  This item will be ignored.)"_s});
    QVERIFY(form->image->pixmap().isNull());

    // A file that is not a picture is left out without a wait or a message.
    f->WriteExperimentFile(u"broken.jpg"_s, "not a picture");
    BackgroundMedia::ShowBackgroundFile(u"broken.jpg"_s, 0, top, width, height);
    QCOMPARE(f->log.starting(u"MsgBox("_s).size(), 1);
}

void TestBackgroundMedia::backgroundSound()
{
    BackgroundMedia::PlayBackgroundSound(u"None"_s);
    BackgroundMedia::PlayBackgroundSound(u"NONE"_s);
    QVERIFY(f->log.starting(u"MsgBox("_s).isEmpty());
    BackgroundMedia::PlayBackgroundSound(u"gone.wav"_s);
    QCOMPARE(
        f->log.starting(u"MsgBox("_s),
        QStringList{
            u"MsgBox(|The background file 'gone.wav' was requested but not found.  This item will be ignored.)"_s});
    f->WriteExperimentFile(u"hum.wav"_s);
    BackgroundMedia::PlayBackgroundSound(u"Hum.wav"_s);
    QCOMPARE(BackgroundMedia::LastBackgroundSound(), u"Hum.wav"_s);
}

void TestBackgroundMedia::click()
{
    const int before = BackgroundMedia::ClickCount();
    QString click = u"CLICK"_s;
    QString other = u"click"_s;
    BackgroundMedia::PlayClick(click);
    BackgroundMedia::PlayClick(other);
    QCOMPARE(BackgroundMedia::ClickCount(), before + 1);
    Session().Settings.MuteSounds = true;
    BackgroundMedia::PlayClick(click);
    QCOMPARE(BackgroundMedia::ClickCount(), before + 1);
}

QTEST_MAIN(TestBackgroundMedia)
#include "tst_backgroundmedia.moc"
