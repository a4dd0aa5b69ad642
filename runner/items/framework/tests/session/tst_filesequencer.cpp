#include "support/RoadFixture.h"

#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/FileSequencer.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/fMain.h"

#include <QtTest>

using namespace runner::engine;
using namespace runner::items;

using namespace Qt::Literals::StringLiterals;
using Reply = ScriptedItemWindow::Reply;

namespace {

// A session of the given experiment files, at its start.
void setUpFiles(RoadFixture &f, const QStringList &files)
{
    SessionState &s = Session();
    s.FileList = QList<FileEntry>(files.size() + 1);
    for (int i = 0; i <= files.size(); ++i) {
        s.FileList[i].WGR2 = QString::number(i);
        s.FileList[i].BGR2 = QString::number(i);
        if (i > 0)
            s.FileList[i].File = files.at(i - 1);
    }
    s.FileCount = qint16(files.size());
    s.FileStep = 0;
    s.CurrentFileEntry = 0;
    s.FileOrderText.clear();
    s.ItemOrderText.clear();
    fMain::LoadSessionWindow(&f.factory);
}

bool sessionEnded(const RoadFixture &f)
{
    return f.log.indexOf(u"UnloadCodesDialog"_s) >= 0;
}

} // namespace

class TestFileSequencer : public QObject
{
    Q_OBJECT

private slots:
    void fileKinds_data();
    void fileKinds();
    void skippedFiles_data();
    void skippedFiles();
    void allFilesMissingEndTheSession();
    void longRunOfMissingFilesKeepsTheStackFlat();
    void timingProgram_data();
    void timingProgram();
    void timingProgramEndsOnFalseOnly();
    void missingTimingProgramGoesOn();
    void slideShow();
    void slideShowWithoutProgram();
    void questionnaireCountdown_data();
    void questionnaireCountdown();
    void currentSubjectInfoBytes();
};

void TestFileSequencer::fileKinds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("form");

    QTest::newRow("bmp") << "pic.bmp" << true << "fImage";
    QTest::newRow("jpg") << "pic.jpg" << true << "fImage";
    QTest::newRow("gif") << "pic.gif" << true << "fImage";
    QTest::newRow("jpeg plays as movie (peg)") << "photo.jpeg" << true << "fMovie";
    QTest::newRow("htm, not checked") << "page.htm" << false << "fHtml";
    QTest::newRow("html (tml)") << "page.html" << false << "fHtml";
    QTest::newRow("shtml (tml)") << "page.shtml" << false << "fHtml";
    QTest::newRow("wav") << "tone.wav" << true << "fSound";
    QTest::newRow("mp3") << "song.mp3" << true << "fSound";
    QTest::newRow("exe, not checked") << "prog.exe" << false << "fExecutable";
    QTest::newRow("avi") << "clip.avi" << true << "fMovie";
    QTest::newRow("mov") << "clip.mov" << true << "fMovie";
    QTest::newRow("mpg") << "clip.mpg" << true << "fMovie";
    QTest::newRow("mpv") << "clip.mpv" << true << "fMovie";
    QTest::newRow("mpa") << "clip.mpa" << true << "fMovie";
    QTest::newRow("asf") << "clip.asf" << true << "fMovie";
    QTest::newRow("wmv") << "clip.wmv" << true << "fMovie";
    QTest::newRow(".rm") << "clip.rm" << true << "fMovie";
    QTest::newRow(".ra") << "clip.ra" << true << "fMovie";
    QTest::newRow(".qt") << "clip.qt" << true << "fMovie";
    QTest::newRow("doc with Word") << "letter.doc" << true << "fDocument";
    QTest::newRow("wpd with Word") << "letter.wpd" << true << "fDocument";
}

void TestFileSequencer::fileKinds()
{
    QFETCH(QString, file);
    QFETCH(bool, create);
    QFETCH(QString, form);

    RoadFixture f;
    if (create)
        f.WriteExperimentFile(file);
    setUpFiles(f, {file});
    FileEntry &entry = Session().FileList[1];
    entry.Left = 5;
    entry.Top = 6;
    entry.Width = 7;
    entry.Height = 8;
    entry.Duration = 3000;
    entry.ComLinePar = u"-mouse /q +mouse"_s;
    Session().DocumentProgramAvailable = -1;
    f.factory.answerAtOnce = false;
    fMain::instance()->NextFile();

    QCOMPARE(f.factory.loads.size(), 1);
    QCOMPARE(f.factory.loads.at(0).form, form);
    QCOMPARE(f.factory.loads.at(0).item, qint16(0));
    const SessionState &s = Session();
    QCOMPARE(s.CurrentFileEntry, qint16(1));
    QCOMPARE(s.CurrentExtension, file.right(3));
    QVERIFY(s.FileOrderText.endsWith(u',' + file));
    if (form == u"fImage") {
        QCOMPARE(s.ImageFile, file);
        QCOMPARE(s.ImageLeft, qint16(5));
        QCOMPARE(s.ImageTop, qint16(6));
        QCOMPARE(s.ImageWidth, qint16(7));
        QCOMPARE(s.ImageHeight, qint16(8));
        QCOMPARE(s.ImageDuration, 3000);
    } else if (form == u"fMovie") {
        QCOMPARE(s.FileList[1].BV.FileName, file);
        QCOMPARE(s.FileList[1].BV.Width, qint16(7));
    } else if (form == u"fExecutable") {
        QCOMPARE(s.ProgramFile, file);
        QCOMPARE(s.ProgramParameters, u" /q "_s);
        QCOMPARE(s.ProgramDuration, 3000);
    } else if (form == u"fDocument") {
        QCOMPARE(s.DocumentFile, file);
        QCOMPARE(s.DocumentTop, qint16(6));
        QCOMPARE(s.DocumentLeft, qint16(5));
    } else if (form == u"fHtml") {
        QCOMPARE(s.PageFile, file);
        QCOMPARE(s.PageDuration, 3000);
    } else if (form == u"fSound") {
        QCOMPARE(s.SoundFile, file);
    }

    // The window ends its file: the next call ends the session.
    f.factory.current()->Answer(Reply{});
    QVERIFY(sessionEnded(f));
}

void TestFileSequencer::skippedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    QTest::newRow("missing picture") << "gone.jpg" << false
                                     << "The file 'gone.jpg' was requested but not found.  This item will be skipped."
                                     << "File not found";
    QTest::newRow("doc without Word") << "letter.doc" << true
                                      << "A Word document has been requested, but Word can not be found."
                                      << "";
    QTest::newRow("unrecognised kind") << "notes.txt" << true
                                       << "Current file type is defined in the experiment as 'notes.txt.'  This file "
                                          "is not recognized as a valid file type."
                                       << "";
}

void TestFileSequencer::skippedFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, create);
    QFETCH(QString, message);
    QFETCH(QString, title);

    RoadFixture f;
    if (create)
        f.WriteExperimentFile(file);
    f.WriteExperimentFile(u"next.jpg"_s);
    setUpFiles(f, {file, u"next.jpg"_s});
    f.factory.answerAtOnce = false;
    fMain::instance()->NextFile();

    const QStringList boxes = f.log.starting(u"MsgBox("_s);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(u"MsgBox(" + title + u'|' + message), qPrintable(boxes.first()));
    QCOMPARE(f.factory.loadedNames(), QStringList{u"next.jpg"_s});
    // A missing file never enters the question order; the others do.
    QCOMPARE(Session().FileOrderText.contains(u"gone.jpg"_s), false);
}

void TestFileSequencer::allFilesMissingEndTheSession()
{
    RoadFixture f;
    setUpFiles(f, {u"a.jpg"_s, u"b.wav"_s, u"c.avi"_s});
    fMain::instance()->NextFile();
    QCOMPARE(f.log.starting(u"MsgBox(File not found|"_s).size(), 3);
    QVERIFY(sessionEnded(f));
    QVERIFY(f.factory.loads.isEmpty());
}

void TestFileSequencer::longRunOfMissingFilesKeepsTheStackFlat()
{
    RoadFixture f;
    QStringList files;
    for (int i = 0; i < 3000; ++i)
        files.append(QStringLiteral("gone%1.jpg").arg(i));
    setUpFiles(f, files);
    fMain::instance()->NextFile();
    QVERIFY(sessionEnded(f));
    QCOMPARE(f.log.starting(u"MsgBox(File not found|"_s).size(), 3000);
}

void TestFileSequencer::timingProgram_data()
{
    QTest::addColumn<bool>("itemLevel");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("comLinePar");
    QTest::addColumn<bool>("prefixed");
    QTest::addColumn<QString>("tail");

    QTest::newRow("file: relative gets the experiment folder") << false << "run.csv"
                                                               << "" << true << ",all";
    QTest::newRow("file: parameters are not passed") << false << "run.csv"
                                                     << "fast" << true << ",all";
    QTest::newRow("item: relative") << true << "run.csv"
                                    << "" << true << ",all";
    QTest::newRow("item: drive path as it stands") << true << "C:\\data\\run.csv"
                                                   << "" << false << ",all";
    QTest::newRow("item: absolute path as it stands") << true << "/data/run.csv"
                                                      << "" << false << ",all";
    QTest::newRow("item: parameters replace all") << true << "run.csv"
                                                  << "-mouse block2" << true << ", block2";
}

void TestFileSequencer::timingProgram()
{
    QFETCH(bool, itemLevel);
    QFETCH(QString, file);
    QFETCH(QString, comLinePar);
    QFETCH(bool, prefixed);
    QFETCH(QString, tail);

    RoadFixture f;
    f.WriteExperimentFile(u"run.csv"_s);
    if (itemLevel) {
        f.SetUpQuestionnaire({u"t1"_s, u"t2"_s}, u"tachyra"_s);
        Session().ItemTable[1].File = file;
        Session().ItemTable[1].ComLinePar = comLinePar;
    } else {
        setUpFiles(f, {file});
        Session().FileList[1].ComLinePar = comLinePar;
    }
    Session().Identity.SubjectId = u"12"_s;
    Session().Identity.ConditionCode = u"3"_s;
    if (itemLevel)
        f.StartQuestionnaire();
    else
        fMain::instance()->NextFile();

    QCOMPARE(f.launcher.started.size(), 1);
    const auto started = f.launcher.started.first();
    QCOMPARE(started.program, u"executevek.exe"_s);
    const QString expected = u"/12,3,"_s + (prefixed ? f.experimentFolder() + u'/' : QString()) + file + tail;
    QCOMPARE(started.arguments, QStringList{expected});
    QCOMPARE(platform::SettingsStore::GetSetting(u"executeVEK"_s, u"Settings"_s, u"Running"_s), u"True"_s);
    QVERIFY(fMain::instance()->TachyraTimer()->isActive());

    if (itemLevel) {
        // The program's end stores "ok" with its time and goes on.
        f.clock.advance(2500);
        platform::SettingsStore::SaveSetting(u"executeVEK"_s, u"Settings"_s, u"Running"_s, u"False"_s);
        fMain::instance()->fileSequencer().TachyraTimer_Timer();
        QCOMPARE(Session().Responses(1, 1, 1), QVariant(u"ok"_s));
        QCOMPARE(Session().ResponseTimes(1, 1, 1), 2500);
        QCOMPARE(f.launcher.started.size(), 2); // the next item started its own run
    }
}

void TestFileSequencer::timingProgramEndsOnFalseOnly()
{
    RoadFixture f;
    f.WriteExperimentFile(u"run.csv"_s);
    setUpFiles(f, {u"run.csv"_s});
    fMain::instance()->NextFile();
    fMain *window = fMain::instance();
    platform::SettingsStore::DeleteSetting(u"executeVEK"_s, u"Settings"_s, u"Running"_s);
    window->fileSequencer().TachyraTimer_Timer(); // absent counts as still running
    QVERIFY(!sessionEnded(f));
    platform::SettingsStore::SaveSetting(u"executeVEK"_s, u"Settings"_s, u"Running"_s, u"false"_s);
    window->fileSequencer().TachyraTimer_Timer();
    QVERIFY(!sessionEnded(f));
    platform::SettingsStore::SaveSetting(u"executeVEK"_s, u"Settings"_s, u"Running"_s, u"False"_s);
    window->fileSequencer().TachyraTimer_Timer();
    QVERIFY(sessionEnded(f));
}

void TestFileSequencer::missingTimingProgramGoesOn()
{
    RoadFixture f;
    f.WriteExperimentFile(u"run.csv"_s);
    f.WriteExperimentFile(u"next.jpg"_s);
    f.launcher.missing.append(u"executevek.exe"_s);
    setUpFiles(f, {u"run.csv"_s, u"next.jpg"_s});
    f.factory.answerAtOnce = false;
    fMain::instance()->NextFile();
    QCOMPARE(f.log.starting(u"MsgBox("_s), QStringList{u"MsgBox(|53 File not found)"_s});
    QVERIFY(!fMain::instance()->TachyraTimer()->isActive());
    QCOMPARE(f.factory.loadedNames(), QStringList{u"next.jpg"_s});
}

void TestFileSequencer::slideShow()
{
    RoadFixture f;
    f.WriteExperimentFile(u"talk.pps"_s);
    setUpFiles(f, {u"talk.pps"_s});
    fMain::instance()->NextFile();
    QCOMPARE(f.launcher.started.size(), 1);
    QCOMPARE(f.launcher.started.first().program, u"soffice"_s);
    QVERIFY(f.launcher.started.first().waited);
    QCOMPARE(f.launcher.started.first().arguments.first(), u"--show"_s);
    QVERIFY(sessionEnded(f));
}

void TestFileSequencer::slideShowWithoutProgram()
{
    RoadFixture f;
    f.WriteExperimentFile(u"talk.pps"_s);
    f.launcher.missing.append({u"soffice"_s, u"libreoffice"_s});
    setUpFiles(f, {u"talk.pps"_s});
    fMain::instance()->NextFile();
    const QStringList boxes = f.log.starting(u"MsgBox("_s);
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().contains(u"A PowerPoint presentation was requested, but PowerPoint was not found."_s));
    QVERIFY(sessionEnded(f));
}

void TestFileSequencer::questionnaireCountdown_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("countdown");
    QTest::newRow("negative shows it") << -300000 << true;
    QTest::newRow("positive does not") << 300000 << false;
}

void TestFileSequencer::questionnaireCountdown()
{
    QFETCH(int, duration);
    QFETCH(bool, countdown);

    RoadFixture f;
    f.WriteExperimentFile(u"q.que"_s, QByteArray()); // not a document: the reader reports it
    setUpFiles(f, {u"q.que"_s});
    Session().FileList[1].Duration = duration;
    Session().FileList[1].BS.FileName = u"none"_s;
    fMain::instance()->NextFile();
    QCOMPARE(f.log.indexOf(u"LoadCountdownWindow"_s) >= 0, countdown);
    QVERIFY(Session().ItemOrderText.startsWith(u"\r\n7,1,"_s));
    QVERIFY(Session().ItemOrderText.endsWith(u",q.que"_s));
    // The questionnaire cannot be read: the session ends instead of leaving
    // the participant before an empty window.
    QVERIFY(sessionEnded(f));
}

void TestFileSequencer::currentSubjectInfoBytes()
{
    RoadFixture f;
    Session().Identity.SubjectId = u"S12"_s;
    Session().Identity.ConditionCode = u"2"_s;
    fMain::LoadSessionWindow(&f.factory)->WriteCurrentSubjectInfo();
    QFile file(platform::PathHelper::programPath(u"\\CurrentSubjectInfo.txt"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = "Subject   S12\r\n"
                                "Condition 2\r\n"
                                "\r\n"
                                "This information is written at the beginning of every experimental run.\r\n"
                                "The purpose of this information is to allow other programs running at the\r\n"
                                "same time to access subject and condition IDs.\r\n"
                                "\r\n"
                                "The value for each variable always begins in the 11th column.\r\n";
    QCOMPARE(file.readAll(), expected);
}

QTEST_MAIN(TestFileSequencer)
#include "tst_filesequencer.moc"
