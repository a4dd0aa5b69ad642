#include "runner/engine/RunnerCommandLine.h"

#include <QtTest>

using namespace runner::engine;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void cleanedToEmpty_data();
    void cleanedToEmpty();
    void relativePathUsesStartFolder();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("autoContinue");
    QTest::addColumn<int>("run");

    const int exp = int(RunnerCommandLine::Run::Experiment);
    const int que = int(RunnerCommandLine::Run::Questionnaire);
    const int none = int(RunnerCommandLine::Run::None);

    QTest::newRow("bare path") << "/lab/study.exp"
                               << "/lab/study.exp"
                               << "/lab"
                               << "study.exp"
                               << ""
                               << "" << true << exp;
    QTest::newRow("path,0,0") << "/lab/study.exp,0,0"
                              << "/lab/study.exp"
                              << "/lab"
                              << "study.exp"
                              << ""
                              << "" << true << exp;
    QTest::newRow("path,S") << "/lab/study.exp,5"
                            << "/lab/study.exp"
                            << "/lab"
                            << "study.exp"
                            << "5"
                            << "" << false << exp;
    QTest::newRow("path,S,C") << "/lab/study.exp,12,3"
                              << "/lab/study.exp"
                              << "/lab"
                              << "study.exp"
                              << "12"
                              << "3" << false << exp;
    QTest::newRow("path,0,C") << "/lab/study.exp,0,2"
                              << "/lab/study.exp"
                              << "/lab"
                              << "study.exp"
                              << ""
                              << "2" << false << exp;
    QTest::newRow("path,S,0") << "/lab/study.exp,7,0"
                              << "/lab/study.exp"
                              << "/lab"
                              << "study.exp"
                              << "7"
                              << "" << false << exp;
    QTest::newRow("path,0,01 contains ,0,0") << "/lab/study.exp,0,01"
                                             << "/lab/study.exp"
                                             << "/lab"
                                             << "study.exp"
                                             << ""
                                             << "01" << true << exp;
    QTest::newRow("blanks around 0 still mean not given") << "/lab/study.exp, 0 , 0"
                                                          << "/lab/study.exp"
                                                          << "/lab"
                                                          << "study.exp"
                                                          << ""
                                                          << "" << true << exp;
    QTest::newRow("blank after comma stays") << "/lab/study.exp, 12"
                                             << "/lab/study.exp"
                                             << "/lab"
                                             << "study.exp"
                                             << " 12"
                                             << "" << false << exp;
    QTest::newRow("quoted windows path with blanks") << "\"c:\\exp dir\\test.exp\",12,3"
                                                     << "c:\\exp dir\\test.exp"
                                                     << "c:\\exp dir"
                                                     << "test.exp"
                                                     << "12"
                                                     << "3" << false << exp;
    QTest::newRow("upper case is lowered") << "C:\\X\\T.EXP"
                                           << "c:\\x\\t.exp"
                                           << "c:\\x"
                                           << "t.exp"
                                           << ""
                                           << "" << true << exp;
    QTest::newRow("questionnaire") << "/lab/q1.que,4,1"
                                   << "/lab/q1.que"
                                   << "/lab"
                                   << "q1.que"
                                   << "4"
                                   << "1" << false << que;
    QTest::newRow("other extension starts nothing") << "/lab/notes.txt,4,1"
                                                    << "/lab/notes.txt"
                                                    << "/lab"
                                                    << "notes.txt"
                                                    << "4"
                                                    << "1" << false << none;
    QTest::newRow("further pieces ignored") << "/lab/s.exp,1,2,3"
                                            << "/lab/s.exp"
                                            << "/lab"
                                            << "s.exp"
                                            << "1"
                                            << "2" << false << exp;
}

void TestCommandLine::parse()
{
    QFETCH(QString, raw);
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, title);
    QFETCH(QString, subject);
    QFETCH(QString, condition);
    QFETCH(bool, autoContinue);
    QFETCH(int, run);

    const RunnerCommandLine parsed = RunnerCommandLine::Parse(RunnerCommandLine::Clean(raw));
    QVERIFY(parsed.Valid);
    QCOMPARE(parsed.ExperimentPath, path);
    QCOMPARE(parsed.ExperimentFolder, folder);
    QCOMPARE(parsed.ExperimentTitle, title);
    QCOMPARE(parsed.SubjectId, subject);
    QCOMPARE(parsed.ConditionCode, condition);
    QCOMPARE(parsed.AutoContinue, autoContinue);
    QCOMPARE(int(parsed.RunKind), run);
}

void TestCommandLine::cleanedToEmpty_data()
{
    QTest::addColumn<QString>("raw");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("quotes and blanks") << " \"\"  \" ";
}

void TestCommandLine::cleanedToEmpty()
{
    // An interactive start: nothing is parsed and no run starts.
    QFETCH(QString, raw);
    QVERIFY(RunnerCommandLine::Clean(raw).isEmpty());
    QCOMPARE(int(RunnerCommandLine::Parse(RunnerCommandLine::Clean(raw)).RunKind), int(RunnerCommandLine::Run::None));
}

void TestCommandLine::relativePathUsesStartFolder()
{
    const RunnerCommandLine parsed =
        RunnerCommandLine::Parse(QStringLiteral("Study.exp,3,1"), QStringLiteral("/Lab/Runs"));
    QVERIFY(parsed.Valid);
    QCOMPARE(parsed.ExperimentPath, QStringLiteral("/lab/runs/study.exp"));
    QCOMPARE(parsed.ExperimentFolder, QStringLiteral("/lab/runs"));
    QCOMPARE(parsed.ExperimentTitle, QStringLiteral("study.exp"));

    // Without a folder to resolve against there is nothing to run.
    QVERIFY(!RunnerCommandLine::Parse(QStringLiteral("study.exp,3,1")).Valid);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
