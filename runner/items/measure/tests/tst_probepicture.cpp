// A picture probe as the participant sees it: shown on a real X server at
// its place, in its own colours.
#include "MediaTestEnvironment.h"
#include "platform/testing/ScriptedDialogService.h"

#include "platform/DialogService.h"
#include "runner/engine/SessionState.h"
#include "runner/items/measure/fProbe.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

class TestProbePicture : public QObject
{
    Q_OBJECT

private slots:
    void shownInItsColours_data();
    void shownInItsColours();
};

void TestProbePicture::shownInItsColours_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red") << QColor(255, 0, 0);
    QTest::newRow("green") << QColor(0, 255, 0);
    QTest::newRow("blue") << QColor(0, 0, 255);
}

void TestProbePicture::shownInItsColours()
{
    QFETCH(QColor, colour);
    QTemporaryDir folder;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scope(&dialogs);
    ResetSession();
    SessionState &s = Session();
    s.Identity.ExperimentFolder = folder.path();
    s.Identity.DataRoot = folder.path();
    s.Identity.SubjectId = u"S1"_s;
    QImage picture(80, 60, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(folder.filePath(u"probe.png"_s)));
    // Up for 2 s at a quarter of the screen across and down, one second in.
    QFile probes(folder.filePath(u"probes.csv"_s));
    QVERIFY(probes.open(QIODevice::WriteOnly));
    probes.write("set,name,stimulus,min,max,keys\r\n1,pic,\"image(0.25,0.25,2000,3000,probe.png)\","
                 "1000,1000,57\r\n");
    probes.close();

    fProbe probe([](std::int16_t, std::int16_t, double) {});
    probe.Load();
    QVERIFY2(dialogs.prompts().isEmpty(), qPrintable(dialogs.prompts().join(u'|')));
    probe.StartProbe(1);
    QTRY_COMPARE_WITH_TIMEOUT(probe.currentProbe(), 1, 3000);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint corner(screen.width() / 4, screen.height() / 4);
    const auto shown = [&](QPoint at) {
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(corner + at);
    };
    QTRY_COMPARE(shown({40, 30}), colour);
    QCOMPARE(shown({1, 1}), colour);
    QCOMPARE(shown({78, 58}), colour);
    probe.Unload();
}

MEDIA_TEST_MAIN(TestProbePicture)
#include "tst_probepicture.moc"
