// The custom item window on its own: the path errors, the program start and
// "customPath", and Continue by button and by key.
#include "platform/testing/FakeProcessLauncher.h"
#include "platform/testing/ManualClock.h"
#include "support/SessionRig.h"

#include "platform/ProcessLauncher.h"
#include "platform/SettingsStore.h"
#include "runner/items/program/ProgramWindows.h"
#include "runner/items/program/fCustom.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;

namespace {

QString setting(const QString &key)
{
    return platform::SettingsStore::GetSetting(u"Sorvanta"_s, u"Settings"_s, key);
}

} // namespace

class TestCustomWindow : public QObject
{
    Q_OBJECT

private slots:
    void pathErrors_data();
    void pathErrors();
    void startsTheProgramAndSignalsContinue();

private:
    bool startItem(SessionRig &rig, const QString &file, const QString &parameters = {});
};

bool TestCustomWindow::startItem(SessionRig &rig, const QString &file, const QString &parameters)
{
    ProgramWindows::Register(rig.factory);
    QVariantMap custom{{u"FileName"_s, file}};
    if (!parameters.isEmpty())
        custom.insert(u"Parameters"_s, parameters);
    rig.createQuestionnaire(u"run.que"_s,
                            {SessionRig::item(1, u"Custom"_s, u"c"_s, custom),
                             SessionRig::item(2, u"Scale Response"_s, u"after"_s, {{u"Parameters"_s, u"(p3)"_s}})});
    rig.createExperiment(u"run.exp"_s, {SessionRig::entry(u"1"_s, 1, u"run.que"_s)});
    return rig.start(u"run.exp"_s, u"P7"_s, u"1"_s);
}

void TestCustomWindow::pathErrors_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fileWritten");
    QTest::addColumn<QString>("message");
    QTest::newRow("program missing") << u"missing.exe"_s << true
                                     << u"The requested custom item 'missing.exe' was not found.  The required file "
                                        "'current_question.txt' has been written to the folder so that the item can "
                                        "now be developed."_s;
    QTest::newRow("folder missing") << u"absent\\item.exe"_s << false
                                    << u"Could not find or modify files in the custom item path: %1/absent/.  Make "
                                       "sure the path exists and is not write protected."_s;
}

void TestCustomWindow::pathErrors()
{
    QFETCH(QString, file);
    QFETCH(bool, fileWritten);
    QFETCH(QString, message);
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    SessionRig rig;
    QVERIFY(startItem(rig, file));
    QPointer<fCustom> window = qobject_cast<fCustom *>(rig.window());
    QVERIFY(window);
    QTRY_VERIFY(rig.window() && rig.window()->objectName() == u"fScale"_s);
    QCOMPARE(rig.dialogs.prompts(),
             QStringList{message.contains(u"%1"_s) ? message.arg(rig.experimentFolder()) : message});
    QCOMPARE(rig.dialogs.shown().at(0).title, u"Path Error"_s);
    QCOMPARE(QFile::exists(rig.experimentFolder() + u"/current_question.txt"_s), fileWritten);
    QVERIFY(launcher.started.isEmpty());
    QCOMPARE(setting(u"customPath"_s), QString());
    QVERIFY(Session().Responses(1, 1, 1).toString().isEmpty());
    QCOMPARE(Session().ResponseTimes(1, 1, 1), 0);
}

void TestCustomWindow::startsTheProgramAndSignalsContinue()
{
    platform::FakeProcessLauncher launcher;
    platform::ScopedProcessLauncher scoped(&launcher);
    platform::ManualClock clock;
    SessionRig rig(&clock);
    QDir(rig.experimentFolder()).mkpath(u"Tasks"_s);
    QFile(rig.experimentFolder() + u"/Tasks/Item.exe"_s).open(QIODevice::WriteOnly);
    QVERIFY(startItem(rig, u"Tasks\\Item.exe"_s, u"(c-mouse --trials 3 +mouse)"_s));
    QPointer<fCustom> window = qobject_cast<fCustom *>(rig.window());
    QVERIFY(window);
    QCOMPARE(window->PathErrorKind(), qint16(fCustom::NoPathError));
    // The folder rule, with the folder found whatever its letter case.
    QCOMPARE(window->CustomFolder(), rig.experimentFolder() + u"\\tasks\\"_s);
    QCOMPARE(setting(u"customPath"_s), window->CustomFolder());
    QVERIFY(QFile::exists(rig.experimentFolder() + u"/Tasks/current_question.txt"_s));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.at(0).program, rig.experimentFolder() + u"/Tasks/Item.exe"_s);
    QCOMPARE(launcher.started.at(0).arguments, (QStringList{u"--trials"_s, u"3"_s}));

    // Keys wait 200 ms and want no Shift, Ctrl or Alt; Backspace and Enter do nothing.
    platform::SettingsStore::SaveSetting(u"Sorvanta"_s, u"Settings"_s, u"customContinue"_s, u"False"_s);
    clock.advance(150);
    QTest::keyClick(window, Qt::Key_Space);
    QCOMPARE(setting(u"customContinue"_s), u"False"_s);
    clock.advance(100);
    QTest::keyClick(window, Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(setting(u"customContinue"_s), u"False"_s);
    QTest::keyClick(window, Qt::Key_Space);
    QCOMPARE(setting(u"customContinue"_s), u"True"_s);
    // The button acts at once, and each press writes "True" again.
    platform::SettingsStore::SaveSetting(u"Sorvanta"_s, u"Settings"_s, u"customContinue"_s, u"False"_s);
    QTest::mouseClick(window->Bar1()->findChild<QToolButton *>(u"Continue"_s), Qt::LeftButton);
    QCOMPARE(setting(u"customContinue"_s), u"True"_s);
    window->Bar1_ButtonDown(u"GoBack"_s, u"1"_s);
    QVERIFY(window && !window->isUnloaded());
    QCOMPARE(Session().CurrentItem, 1);
}

QTEST_MAIN(TestCustomWindow)
#include "tst_customwindow.moc"
