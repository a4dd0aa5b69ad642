// The data files under faults of the disk: a write that fails at any point
// of the end of a session, a real small file system that fills, and a
// ".sav" that cannot be read. No file is left torn or emptied, the
// experimenter learns which file lacks the session, and no case is lost.
#include "platform/testing/ScriptedDialogService.h"
#include "support/OutputFixture.h"
#include "support/SavReader.h"

#include "runner/output/ByQuestionnaireFiles.h"
#include "runner/output/ByVariableFiles.h"
#include "runner/output/SpssDioInterface.h"

#include "platform/DialogService.h"
#include "platform/FileAccess.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace runner::output;
namespace output = runner::output;

using namespace fixture;
using namespace Qt::StringLiterals;

namespace {

using Snapshot = QMap<QString, QByteArray>; // path below the data root -> bytes

Snapshot snapshot(const QString &root)
{
    Snapshot files;
    QDirIterator it(root + u"/data"_s, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), OutputFixture::read(path));
    }
    return files;
}

// Every line of a comma-separated file ended, and as many fields as its header.
void verifyWholeRows(const QByteArray &csv, const QString &name)
{
    QList<QByteArray> lines = csv.split('\n');
    QVERIFY2(!lines.isEmpty(), qPrintable(name));
    const qsizetype fields = lines.first().count(',');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (i + 1 < lines.size()) {
            QVERIFY2(line.endsWith('\r'), qPrintable(name + u": line "_s + QString::number(i + 1)));
            line.chop(1);
        }
        if (i > 0 && i + 1 == lines.size() && line.isEmpty())
            continue; // the line break of a session start, before its row
        QVERIFY2(!line.isEmpty(), qPrintable(name + u": empty line "_s + QString::number(i + 1)));
        QCOMPARE(line.count(','), fields);
    }
}

const QList<std::pair<QString, QList<ItemSpec>>> &layout()
{
    static const QList<std::pair<QString, QList<ItemSpec>>> spec{
        {u"q.que"_s, {{u"age"_s, u"DR"_s, 0}, {u"why"_s, u"D"_s, 1}}}};
    return spec;
}

} // namespace

class tst_faults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void writeFailsAtSessionEnd_data();
    void writeFailsAtSessionEnd();
    void smallFileSystemFills();
    void damagedSavIsKeptAndContinued();
    void lineBreaksNeverSplitARow();

private:
    // One whole session: start, answers, end.
    void startSession(OutputFixture &fixture, int subject, const QString &root = {});
    void endSession(OutputFixture &fixture);
    void runSession(OutputFixture &fixture, int subject, const QString &root = {})
    {
        startSession(fixture, subject, root);
        endSession(fixture);
    }

    platform::ScriptedDialogService m_dialogs;
    std::unique_ptr<platform::ScopedDialogService> m_scoped;
    QString m_why = u"because"_s;
};

void tst_faults::init()
{
    m_dialogs.clear();
    m_scoped = std::make_unique<platform::ScopedDialogService>(&m_dialogs);
}

void tst_faults::cleanup()
{
    m_scoped.reset();
}

void tst_faults::startSession(OutputFixture &fixture, int subject, const QString &root)
{
    output::DataSession &s = fixture.startSession(u"Study.exp"_s, layout());
    if (!root.isEmpty()) {
        s.DataRoot = root;
        s.ExperimentFolder = root;
    }
    s.SubjectId = u"s"_s + QString::number(subject);
    output::PrepareDataFiles(s);
}

void tst_faults::endSession(OutputFixture &fixture)
{
    output::DataSession &s = fixture.session();
    fixture.answers().setAnswer(1, 1, 1, 20 + s.SubjectId.size());
    fixture.answers().setTime(1, 1, 1, 700);
    fixture.answers().setAnswer(1, 2, 1, m_why);
    fixture.reduceTitle();
    output::WriteDataByQuestionnaire(s);
    output::WriteDataByVariable(s);
}

void tst_faults::writeFailsAtSessionEnd_data()
{
    // The writes of a clean end of a session: the files it changes, and
    // for each file its first, middle and last write.
    QTest::addColumn<int>("failAt");
    QTest::addColumn<QStringList>("written");
    QStringList order;
    QStringList written;
    {
        OutputFixture fixture;
        runSession(fixture, 1);
        startSession(fixture, 2);
        const Snapshot before = snapshot(fixture.root());
        {
            platform::ScopedWriteFault recording([&](const QString &path) {
                order.append(QDir(fixture.root()).relativeFilePath(path));
                return 0;
            });
            endSession(fixture);
        }
        const Snapshot after = snapshot(fixture.root());
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (it.value() != before.value(it.key()))
                written.append(it.key());
    }
    QVERIFY2(written.size() >= 5, qPrintable(written.join(u' ')));
    for (qsizetype n = 0; n < order.size(); ++n) {
        const qsizetype first = order.indexOf(order[n]);
        const qsizetype last = order.lastIndexOf(order[n]);
        if (n == first || n == last || n == (first + last) / 2)
            QTest::addRow("%s, write %d of %d", qPrintable(order[n]), int(n - first + 1), int(last - first + 1))
                << int(n) << written;
    }
}

// The disk fills at the n-th write of the end of a session and stays full:
// every file that was still to be written keeps its bytes, every other one
// has the session, and one box names exactly the files that lack it.
void tst_faults::writeFailsAtSessionEnd()
{
    QFETCH(int, failAt);
    QFETCH(QStringList, written);
    OutputFixture fixture;
    runSession(fixture, 1);
    startSession(fixture, 2);
    QVERIFY(m_dialogs.shown().isEmpty());
    const Snapshot before = snapshot(fixture.root());

    QStringList failed;
    {
        int n = 0;
        platform::ScopedWriteFault full([&](const QString &path) {
            if (n++ < failAt)
                return 0;
            failed.append(QDir(fixture.root()).relativeFilePath(path));
            return ENOSPC;
        });
        endSession(fixture);
    }
    const Snapshot after = snapshot(fixture.root());
    QCOMPARE(after.keys(), before.keys()); // no temporary file left behind
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (failed.contains(it.key()) || !written.contains(it.key()))
            QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key()));
        else
            QVERIFY2(it.value() != before.value(it.key()), qPrintable(it.key()));
        if (it.key().endsWith(u".csv"_s))
            verifyWholeRows(it.value(), it.key());
    }
    const int savCases = ReadSav(fixture.byVariable() + u"/Study.sav"_s).rows.size();
    QCOMPARE(savCases, failed.contains(u"data/byvariablename/Study.sav"_s) ? 1 : 2);

    QStringList told;
    for (const auto &shown : m_dialogs.shown()) {
        QVERIFY(shown.prompt.contains(u"No space left on device"_s));
        QCOMPARE(shown.icon(), int(platform::Msg::Exclamation));
        told.append(shown.prompt);
    }
    for (const QString &file : failed) {
        const QString named =
            u"Can't write data to "_s + QDir::toNativeSeparators(fixture.root() + u'/' + file) + u": "_s;
        QVERIFY2(told.join(u'\n').count(named) == 1, qPrintable(file)); // named, and once
    }
    QVERIFY(told.size() <= 2); // one box for each of the two writers at most
}

// A real file system of 200 KB that fills during the sessions.
void tst_faults::smallFileSystemFills()
{
    QTemporaryDir mountPoint;
    const int mounted =
        QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=200k"_s, u"tmpfs"_s, mountPoint.path()});
    if (mounted != 0)
        QSKIP("mounting a small tmpfs is not permitted here");
    auto unmount = qScopeGuard([&] {
        QDir::setCurrent(QDir::tempPath());
        QProcess::execute(u"umount"_s, {mountPoint.path()});
    });
    const QString root = mountPoint.path();
    m_why = QString(1500, u'x');

    OutputFixture fixture;
    int savWritten = 0;
    int session = 0;
    Snapshot before;
    while (session < 400) {
        before = snapshot(root);
        m_dialogs.clear();
        runSession(fixture, ++session, root);
        if (!m_dialogs.shown().isEmpty())
            break;
        ++savWritten;
    }
    QVERIFY2(!m_dialogs.shown().isEmpty(), "the file system never filled");
    // Fill it to the last byte, and the next session too.
    for (int more = 0; more < 3; ++more) {
        const Snapshot last = snapshot(root);
        const int savBefore = ReadSav(root + u"/data/byvariablename/Study.sav"_s).rows.size();
        m_dialogs.clear();
        runSession(fixture, ++session, root);
        const Snapshot now = snapshot(root);
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
            if (it.key().endsWith(u".csv"_s))
                verifyWholeRows(it.value(), it.key());
            const bool told =
                m_dialogs.prompts().join(u'\n').contains(QDir::toNativeSeparators(root + u'/' + it.key()) + u": "_s);
            if (it.key().endsWith(u".csv"_s) || it.key().endsWith(u".txt"_s)) {
                // Appended whole, or told and left as it was (but for the
                // line break that the session's start ended the last row with).
                const QByteArray was = last.value(it.key());
                QVERIFY2(told ? it.value() == was || it.value() == was + "\r\n" : it.value().startsWith(was),
                         qPrintable(it.key()));
            }
        }
        const fixture::SavFile sav = ReadSav(root + u"/data/byvariablename/Study.sav"_s);
        QVERIFY(sav.ok);
        const bool savTold = m_dialogs.prompts().join(u'\n').contains(u"Study.sav: "_s);
        QCOMPARE(sav.rows.size(), savBefore + (savTold ? 0 : 1));
    }
    QVERIFY(savWritten > 0);
}

// A ".sav" cut short: left as it is, the case goes to a file beside it, and
// the experimenter is told once per session where it went.
void tst_faults::damagedSavIsKeptAndContinued()
{
    OutputFixture fixture;
    runSession(fixture, 1);
    runSession(fixture, 2);
    const QString sav = fixture.byVariable() + u"/Study.sav"_s;
    QVERIFY(QFile::resize(sav, QFileInfo(sav).size() / 2));
    const QByteArray damaged = OutputFixture::read(sav);

    const QString continuation = output::ContinuationPath(sav, 1);
    QCOMPARE(QFileInfo(continuation).fileName(), u"Study (continued 1).sav"_s);
    for (int session = 3; session <= 4; ++session) {
        m_dialogs.clear();
        runSession(fixture, session);
        QCOMPARE(m_dialogs.shown().size(), 1);
        const QString prompt = m_dialogs.shown().first().prompt;
        QVERIFY2(prompt.contains(QDir::toNativeSeparators(sav)) && prompt.contains(u"cannot be read"_s),
                 qPrintable(prompt));
        QVERIFY2(prompt.contains(u"written to "_s + QDir::toNativeSeparators(continuation)), qPrintable(prompt));
        QCOMPARE(OutputFixture::read(sav), damaged);
        const SavFile continued = ReadSav(continuation);
        QVERIFY(continued.ok);
        QCOMPARE(continued.rows.size(), session - 2);
        QCOMPARE(continued.value(session - 3, u"Subject"_s).toString().trimmed(), u"s"_s + QString::number(session));
    }
}

// Values that reach a row with line breaks or tabs in them (a multi-line
// text answer, a number column's typed text): every row stays one line.
void tst_faults::lineBreaksNeverSplitARow()
{
    OutputFixture fixture;
    m_why = u"first line\r\nsecond\tline"_s;
    runSession(fixture, 1);
    output::DataSession &s = fixture.startSession(u"Study.exp"_s, layout());
    s.SubjectId = u"s2"_s;
    output::PrepareDataFiles(s);
    fixture.answers().setAnswer(1, 1, 1, u"2\n5"_s);
    fixture.answers().setAnswer(1, 2, 1, u"a\rb"_s);
    fixture.reduceTitle();
    output::WriteDataByQuestionnaire(s);
    output::WriteDataByVariable(s);

    for (const QString &folder : {fixture.byQuestionnaire(), fixture.byVariable()}) {
        const QByteArray csv = OutputFixture::read(folder + u"/Study.csv"_s);
        verifyWholeRows(csv, folder);
        QCOMPARE(csv.count('\n'), 2); // the header and the first row ended; the second row open
        QVERIFY(!csv.contains('\t'));
        const QByteArray txt = OutputFixture::read(folder + u"/Study.txt"_s);
        QCOMPARE(txt.count('\r'), txt.count("\r\n"));
        QCOMPARE(txt.count('\n'), folder == fixture.byVariable() ? 6 : 8);
    }
    QVERIFY(m_dialogs.shown().isEmpty());
}

QTEST_MAIN(tst_faults)
#include "tst_faults.moc"
