// An experiment given as an Excel workbook: the reader lists its
// questionnaires, selects and orders the condition's rows as it does for an
// experiment document, and fails with a message on a workbook it cannot read.
// tests/data/study.xls is written by tests/data/make_excel_experiments.py.
#include "support/FixtureDocuments.h"
#include "support/ReaderSession.h"

#include "runner/engine/ExperimentReader.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/testing/RecordingSessionHooks.h"

#include "platform/DialogService.h"
#include "platform/ExcelWorkbook.h"

#include <QFile>
#include <QTest>

using namespace runner::engine;

using namespace Qt::StringLiterals;
using FixtureDocuments::item;

class TestExcelExperiment : public QObject, private ReaderSession
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questionnaireListAndConditionInPositionOrder();
    void sameSessionAsTheExperimentDocument_data();
    void sameSessionAsTheExperimentDocument();
    void failures_data();
    void failures();

private:
    void copyWorkbook(const QString &name) const;
    void startSession(const QString &experiment, const QString &condition);
    // What a session start left: the messages, the questionnaire list and
    // the condition's file entries.
    QStringList outcome() const;
};

void TestExcelExperiment::init()
{
    QVERIFY(setUp());
    FixtureDocuments::createQuestionnaire(path(u"q1.que"_s),
                                          {item(u"Scale Response"_s, u"a"_s), item(u"Essay"_s, u"b"_s)});
    FixtureDocuments::createQuestionnaire(path(u"Q2.que"_s), {item(u"Scale Response"_s, u"c"_s)});
}

void TestExcelExperiment::cleanup()
{
    tearDown();
}

void TestExcelExperiment::copyWorkbook(const QString &name) const
{
    QVERIFY(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/study.xls"), path(name)));
}

void TestExcelExperiment::startSession(const QString &experiment, const QString &condition)
{
    ResetSession();
    m_dialogs.clear();
    m_hooks = RecordingSessionHooks();
    readExperiment(experiment, condition);
}

QStringList TestExcelExperiment::outcome() const
{
    const SessionState &s = Session();
    QStringList result = m_dialogs.prompts();
    result.append(s.QuestionnaireList.join(u'|'));
    for (int i = 1; i <= s.FileCount; ++i) {
        const FileEntry &e = s.FileList.at(i);
        result.append(QStringList{e.File, e.BG.FileName, QString::number(e.BG.Left), e.BS.FileName, e.ParVal,
                                  QString::number(e.Duration), e.WGR, e.BGR}
                          .join(u'|'));
    }
    return result;
}

void TestExcelExperiment::questionnaireListAndConditionInPositionOrder()
{
    // The extension is recognised in any letter case.
    copyWorkbook(u"study.XLS"_s);
    startSession(u"study.XLS"_s, u" 1"_s);

    const SessionState &s = Session();
    QCOMPARE(m_dialogs.prompts(), QStringList());
    QCOMPARE(m_hooks.calls, (QStringList{u"BuildDataLayout"_s, u"PrepareDataFiles"_s, u"StartExperiment"_s}));
    // Every condition's questionnaires, once each, in File order as written.
    QCOMPARE(s.QuestionnaireList, (QStringList{QString(), u"q1.que"_s, u"Q2.que"_s}));
    QCOMPARE(int(s.MaxItemCount), 2);

    // Condition "1" typed as text and as a number; the position "10" typed
    // as text still comes after 9.
    QCOMPARE(int(s.FileCount), 4);
    QCOMPARE(s.FileList.size(), 5);
    QCOMPARE(s.FileList[0].File, QString());
    QCOMPARE(s.FileList[1].File, u"intro_s7.jpg"_s);
    QCOMPARE(s.FileList[2].File, u"q1.que"_s);
    QCOMPARE(s.FileList[3].File, u"thanks.jpg"_s);
    QCOMPARE(s.FileList[4].File, u"end.jpg"_s);
    // Cells read as the document's fields: numbers as their text.
    const FileEntry &intro = s.FileList[1];
    QCOMPARE(intro.BG.FileName, u"back.bmp"_s);
    QCOMPARE(int(intro.BG.Left), 10);
    QCOMPARE(int(intro.BG.Top), 20);
    QCOMPARE(intro.Duration, 1500);
    QCOMPARE(intro.WGR, u"0"_s);
    QCOMPARE(s.FileList[3].BS.FileName, u"tone.wav"_s);
    QCOMPARE(s.FileList[4].WGR, u"2"_s);
}

void TestExcelExperiment::sameSessionAsTheExperimentDocument_data()
{
    QTest::addColumn<QString>("condition");
    QTest::newRow("1") << u"1"_s;
    // Both spellings of b are selected; they are ordered by Condition first.
    QTest::newRow("b") << u" B "_s;
    QTest::newRow("empty cell") << u"3"_s;
    QTest::newRow("no such condition") << u"7"_s;
}

void TestExcelExperiment::sameSessionAsTheExperimentDocument()
{
    QFETCH(QString, condition);
    // The workbook's rows, stored as an experiment document.
    QList<QVariantMap> rows;
    platform::Recordset sheet =
        platform::ExcelWorkbook::readTable(QStringLiteral(SUITE_TEST_DATA "/study.xls"), u"table1"_s);
    for (sheet.moveFirst(); !sheet.eof(); sheet.moveNext()) {
        QVariantMap row;
        for (const QString &field : sheet.fieldNames()) {
            if (field != u"ID")
                row.insert(field, sheet.value(field));
        }
        rows.append(row);
    }
    FixtureDocuments::createExperiment(path(u"study.exp"_s), rows);
    copyWorkbook(u"study.xls"_s);

    startSession(u"study.exp"_s, condition);
    const QStringList fromDocument = outcome();
    startSession(u"study.xls"_s, condition);
    const QStringList fromWorkbook = outcome();

    // Each names its own file where a load error came from.
    QCOMPARE(fromWorkbook.join(u'\n').replace(u"study.xls"_s, u"study.exp"_s), fromDocument.join(u'\n'));
    if (condition == u" B ") {
        QCOMPARE(fromWorkbook, (QStringList{u"|q1.que|Q2.que"_s, u"q1.que|none|0|none|none|0|0|0"_s,
                                            u"q2.que(x)|none|0|none|none|0|0|0"_s}));
    } else if (condition == u"3") {
        QCOMPARE(fromWorkbook.first(), u"94 Invalid use of Null\n\nIn "_s +
                                           QDir::toNativeSeparators(path(u"study.xls"_s)) + u", field BackSound."_s);
    } else if (condition == u"7") {
        QCOMPARE(fromWorkbook.first(), u"There does not appear to be a condition '7' in this experiment."_s);
    }
}

void TestExcelExperiment::failures_data()
{
    QTest::addColumn<QByteArray>("content"); // what study.xls holds; "<missing>" for no file
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("icon");

    QFile good(QStringLiteral(SUITE_TEST_DATA "/study.xls"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray workbook = good.readAll();
    const QString notAWorkbook = u"3274 External table is not in the expected format.\n\nIn <xls>."_s;

    QTest::newRow("missing")
        << QByteArray("<missing>")
        << u"Can not find the experiment requested. It may have been deleted or moved since it was last run.  "
           "Use the 'Select and run experiment' command to find and run the experiment.'"_s
        << int(platform::Msg::Exclamation);
    QTest::newRow("text under the name") << QByteArray("Position,Condition,File\r\n1,1,q1.que\r\n") << notAWorkbook
                                         << int(platform::Msg::OkOnly);
    QTest::newRow("cut short") << workbook.left(workbook.size() / 2) << notAWorkbook << int(platform::Msg::OkOnly);
    QTest::newRow("empty file") << QByteArray() << notAWorkbook << int(platform::Msg::OkOnly);
}

void TestExcelExperiment::failures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(int, icon);
    if (content != "<missing>") {
        QFile file(path(u"study.xls"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Session().AutoContinue = -1;
    startSession(u"study.xls"_s, u"1"_s);

    message.replace(u"<xls>"_s, QDir::toNativeSeparators(path(u"study.xls"_s)));
    QCOMPARE(m_dialogs.prompts(), QStringList{message});
    QCOMPARE(m_dialogs.shown().first().icon(), icon);
    const SessionState &s = Session();
    QCOMPARE(m_hooks.calls, QStringList{u"CloseCodesDialog"_s});
    QCOMPARE(s.Identity.SubjectId, QString());
    QCOMPARE(s.Identity.ConditionCode, QString());
    QCOMPARE(int(s.QuestionnaireCount), 0);
    QCOMPARE(int(s.AutoContinue), 0);
}

QTEST_MAIN(TestExcelExperiment)
#include "tst_excelexperiment.moc"
