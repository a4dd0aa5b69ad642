// The SPSS data file: the case of a session, appending by rewriting, and
// what a failure in the middle of a rewrite leaves behind.
#include "platform/testing/ScriptedDialogService.h"
#include "support/OutputFixture.h"
#include "support/SavReader.h"

#include "runner/output/DataFileSupport.h"
#include "runner/output/SavAndVertical.h"
#include "runner/output/SpssDioInterface.h"

#include "platform/DialogService.h"
#include "platform/FileAccess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <cstdlib>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

using namespace fixture;
using namespace Qt::StringLiterals;
using output::SpssAppendResult;
using output::SpssVariable;
using output::SpssVariableList;

Q_DECLARE_METATYPE(output::VariableList)

namespace {

SpssVariable numeric(const QString &name, double value, const QString &label = {})
{
    SpssVariable v;
    v.setName(name);
    v.Label = label;
    v.NumValue = value;
    return v;
}

SpssVariable text(const QString &name, const QString &value, const QString &label = {})
{
    SpssVariable v;
    v.setName(name);
    v.Label = label;
    v.Type = SpssVariable::String;
    v.StrValue = value;
    return v;
}

output::VariableEntry entry(const QString &name, const QString &typeCode, const QVariant &value, qint32 rt = 0)
{
    output::VariableEntry e;
    e.Name = name;
    e.TypeCode = typeCode;
    e.Value = value;
    e.RT = rt;
    return e;
}

} // namespace

class tst_spss : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyListTouchesNothing();
    void firstAndSecondSessionRoundTrip();
    void appendFollowsTheFile();
    void caseNamesAndValues_data();
    void caseNamesAndValues();
    void dateSeparatorOfTheLocale_data();
    void dateSeparatorOfTheLocale();
    void failedRewriteKeepsTheOldFile_data();
    void failedRewriteKeepsTheOldFile();
    void killedRewriteKeepsTheOldFile();
    void fileHeldElsewhere();
    void unwritableFileIsKeptAndContinued_data();
    void unwritableFileIsKeptAndContinued();
    void codePageTextsStayReadable();
    void textBeyondRangeIntoNumericFile();

private:
    QTemporaryDir *m_dir = nullptr;
    platform::ScriptedDialogService m_dialogs;
    QString path() const { return m_dir->filePath(QStringLiteral("study.sav")); }
    static QByteArray digest(const QString &file)
    {
        return QCryptographicHash::hash(OutputFixture::read(file), QCryptographicHash::Sha256);
    }
};

void tst_spss::init()
{
    m_dir = new QTemporaryDir;
    m_dialogs.clear();
    platform::DialogService::setInstance(&m_dialogs);
}

void tst_spss::cleanup()
{
    output::setSpssWriteProbe({});
    platform::FileAccess::setRefusalHook({});
    platform::DialogService::setInstance(nullptr);
    delete m_dir;
}

void tst_spss::emptyListTouchesNothing()
{
    QCOMPARE(output::AppendSpssCase(path(), {}), SpssAppendResult::NothingToWrite);
    QVERIFY(!QFile::exists(path()));
}

void tst_spss::firstAndSecondSessionRoundTrip()
{
    QCOMPARE(
        output::AppendSpssCase(path(), {text(u"Subject"_s, u"s1"_s), numeric(u"v0001"_s, 2.5, u"responsiveness"_s),
                                        numeric(u"age"_s, 99, u"age"_s), text(u"mood"_s, u"It's fine"_s, u"mood"_s)}),
        SpssAppendResult::Written);
    QCOMPARE(output::AppendSpssCase(path(), {text(u"Subject"_s, u"s2"_s), numeric(u"v0001"_s, -3.75),
                                             numeric(u"age"_s, 31), text(u"mood"_s, QString(60, u'x'))}),
             SpssAppendResult::Written);
    QVERIFY(m_dialogs.shown().isEmpty());

    const SavFile sav = ReadSav(path());
    QVERIFY(sav.ok);
    QCOMPARE(sav.names(), (QStringList{u"Subject"_s, u"v0001"_s, u"age"_s, u"mood"_s}));
    QCOMPARE(sav.variables[1].label, u"responsiveness"_s);
    QCOMPARE(sav.variables[0].label, QString());
    QVERIFY(sav.variables[3].isString);
    QCOMPARE(sav.variables[3].format, u"A50"_s);
    QCOMPARE(sav.rows.size(), 2);
    QCOMPARE(sav.value(0, u"Subject"_s), QVariant(u"s1"_s));
    QCOMPARE(sav.value(0, u"v0001"_s), QVariant(2.5));
    QCOMPARE(sav.value(1, u"v0001"_s), QVariant(-3.75));
    QCOMPARE(sav.value(0, u"age"_s), QVariant(99.0));
    QCOMPARE(sav.value(1, u"age"_s), QVariant(31.0));
    QCOMPARE(sav.value(0, u"mood"_s), QVariant(u"It's fine"_s));
    QCOMPARE(sav.value(1, u"mood"_s), QVariant(QString(50, u'x')));
}

// An existing file decides: names match without regard to case and blanks,
// unknown entries are dropped, a type that changed is converted with a message.
void tst_spss::appendFollowsTheFile()
{
    QCOMPARE(output::AppendSpssCase(path(), {numeric(u"age"_s, 20), numeric(u"score"_s, 1), text(u"code"_s, u"a"_s),
                                             numeric(u"rest"_s, 5)}),
             SpssAppendResult::Written);
    QCOMPARE(output::AppendSpssCase(path(), {numeric(u" AGE"_s, 21), text(u"score"_s, u"12abc"_s),
                                             numeric(u"code"_s, -7), numeric(u"newvar"_s, 3)}),
             SpssAppendResult::Written);
    QCOMPARE(m_dialogs.prompts(),
             (QStringList{u"The variable score     is a string but is stored in the SPSS file as numeric.  It will be "
                          u"converted to a number to match the exisiting data file.  Non-numeric characters may be "
                          u"lost in this process."_s,
                          u"The variable code      is numeric but is stored in the SPSS file as a string.  It will be "
                          u"converted to a string to match the exisiting data file."_s}));
    QCOMPARE(m_dialogs.shown().front().flags, int(platform::Msg::Information));

    const SavFile sav = ReadSav(path());
    QCOMPARE(sav.names(), (QStringList{u"age"_s, u"score"_s, u"code"_s, u"rest"_s}));
    QCOMPARE(sav.rows.size(), 2);
    QCOMPARE(sav.value(1, u"age"_s), QVariant(21.0));
    QCOMPARE(sav.value(1, u"score"_s), QVariant(12.0));
    QCOMPARE(sav.value(1, u"code"_s), QVariant(u"-7"_s));
    QCOMPARE(sav.value(1, u"rest"_s), QVariant());    // not named this session: system-missing
    QCOMPARE(sav.value(0, u"rest"_s), QVariant(5.0)); // the earlier session kept whole
}

void tst_spss::caseNamesAndValues_data()
{
    QTest::addColumn<output::VariableList>("list");
    QTest::addColumn<QStringList>("names"); // after the six session variables
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVariantList>("values");

    QTest::newRow("an 8-character name keeps it; its time gets a v name")
        << output::VariableList{entry(u"question"_s, u"NR"_s, 4, 812)} << QStringList{u"question"_s, u"v0001"_s}
        << QStringList{u"question"_s, u"tquestion"_s} << QVariantList{4.0, 812.0};
    QTest::newRow("names not beginning with a letter")
        << output::VariableList{entry(u"1stitem"_s, u"NR"_s, 1, 5), entry(u"_x"_s, u"NX"_s, 2)}
        << QStringList{u"v0001"_s, u"v0002"_s, u"t1stitem"_s} << QStringList{u"1stitem"_s, u"_x"_s, u"t1stitem"_s}
        << QVariantList{1.0, 2.0, 5.0};
    QTest::newRow("the v counter runs over values and times")
        << output::VariableList{entry(u"ninechars"_s, u"NR"_s, 1, 10), entry(u"age"_s, u"NR"_s, 2, 20)}
        << QStringList{u"v0001"_s, u"age"_s, u"v0002"_s, u"tage"_s}
        << QStringList{u"ninechars"_s, u"age"_s, u"tninechars"_s, u"tage"_s} << QVariantList{1.0, 2.0, 10.0, 20.0};
    QTest::newRow("numbers keep their decimals; text gives 0; the missing code stays")
        << output::VariableList{entry(u"a"_s, u"NX"_s, 2.5),
                                entry(u"b"_s, u"NX"_s, u"3.5"_s),
                                entry(u"c"_s, u"NX"_s, u"abc"_s),
                                entry(u"d"_s, u"NX"_s, u"99"_s),
                                entry(u"e"_s, u"TX"_s, u"It's red, blue"_s),
                                entry(u"f"_s, u"XX"_s, 1, 1),
                                entry(u"g"_s, u"XR"_s, 7, 70)}
        << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"tg"_s}
        << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"tg"_s}
        << QVariantList{2.5, 3.5, 0.0, 99.0, u"It's red, blue"_s, 70.0};
    QTest::newRow("a number beyond a double's range is missing")
        << output::VariableList{entry(u"h"_s, u"NX"_s, u"1e999"_s)} << QStringList{u"h"_s} << QStringList{u"h"_s}
        << QVariantList{QVariant()};
    QTest::newRow("a long name keeps all of it as its label")
        << output::VariableList{entry(u"satisfaction_with_the_course_overall"_s, u"NX"_s, 5)} << QStringList{u"v0001"_s}
        << QStringList{u"satisfaction_with_the_course_overall"_s} << QVariantList{5.0};
    QTest::newRow("an empty list: the session variables alone")
        << output::VariableList{} << QStringList{} << QStringList{} << QVariantList{};
}

void tst_spss::dateSeparatorOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("date");
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << u"03/04/26"_s;
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"03.04.26"_s;
    // The C locale's short date ("4 Mar 2026") has no separator but blanks.
    QTest::newRow("C") << QLocale::c() << u"03/04/26"_s;
}

// The date is always month, day and year; only the separator is the locale's.
void tst_spss::dateSeparatorOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, date);
    OutputFixture fixture; // every fixture starts in the US locale
    QLocale::setDefault(locale);
    output::DataSession &session = fixture.startSession(u"Study.exp"_s, {});
    QDir::setCurrent(m_dir->path());
    output::datafiles::WriteFailures failures;
    output::WriteSavAndVertical(session, {}, u"study.sav"_s, failures);
    const SavFile sav = ReadSav(path());
    QVERIFY(sav.ok);
    QCOMPARE(sav.value(0, u"Date"_s), QVariant(date));
}

void tst_spss::caseNamesAndValues()
{
    QFETCH(output::VariableList, list);
    QFETCH(QStringList, names);
    QFETCH(QStringList, labels);
    QFETCH(QVariantList, values);
    OutputFixture fixture;
    output::DataSession &session = fixture.startSession(u"Study.exp"_s, {});
    session.SubjectId = u"s9"_s;
    session.ConditionCode = u"2"_s;
    QDir::setCurrent(m_dir->path());

    output::datafiles::WriteFailures failures;
    output::WriteSavAndVertical(session, list, u"study.sav"_s, failures);
    QVERIFY(failures.isEmpty());

    const SavFile sav = ReadSav(path());
    QVERIFY(sav.ok);
    const QStringList identification{u"Subject"_s, u"Cond"_s, u"Exper"_s, u"IniFile"_s, u"Date"_s, u"Time"_s};
    QCOMPARE(sav.names(), identification + names);
    QCOMPARE(sav.value(0, u"Subject"_s), QVariant(u"s9"_s));
    QCOMPARE(sav.value(0, u"Exper"_s), QVariant(u"C:\\studies\\Study.exp"_s));
    QCOMPARE(sav.value(0, u"Date"_s), QVariant(u"03/04/26"_s));
    QCOMPARE(sav.value(0, u"Time"_s), QVariant(u"09:05:07"_s));
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(sav.variables[6 + i].label, labels[i]);
        QCOMPARE(sav.rows[0][6 + i], values[i]);
    }
}

void tst_spss::failedRewriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("failAt"); // the write that fails: 0 the first, -1 the last
    QTest::newRow("first write") << 0;
    QTest::newRow("in the middle") << 3;
    QTest::newRow("last write") << -1;
}

// A full disk or an I/O error during the rewrite: the file keeps its sessions.
void tst_spss::failedRewriteKeepsTheOldFile()
{
    QFETCH(int, failAt);
    const SpssVariableList session{text(u"Subject"_s, u"s1"_s), numeric(u"score"_s, 1.5)};
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    const QByteArray before = digest(path());

    int writes = 0;
    output::setSpssWriteProbe([&](qint64) {
        ++writes;
        return true;
    });
    QCOMPARE(output::AppendSpssCase(m_dir->filePath(u"count.sav"_s), session), SpssAppendResult::Written);
    const int last = writes - 1;
    int n = 0;
    output::setSpssWriteProbe([&](qint64) { return n++ != (failAt < 0 ? last : failAt); });

    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Failed);
    QCOMPARE(digest(path()), before);
    QCOMPARE(ReadSav(path()).rows.size(), 2);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), (QStringList{u"count.sav"_s, u"study.sav"_s}));
}

// The runner killed in the middle of the rewrite (a child process that dies
// at a write): the file as it was, readable, with its sessions.
void tst_spss::killedRewriteKeepsTheOldFile()
{
    const SpssVariableList session{text(u"Subject"_s, u"s1"_s), numeric(u"score"_s, 1.5)};
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    const QByteArray before = digest(path());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"SAV_CRASH_CHILD"_s, path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 9);

    QCOMPARE(digest(path()), before);
    const SavFile sav = ReadSav(path());
    QVERIFY(sav.ok);
    QCOMPARE(sav.rows.size(), 1);
}

void tst_spss::fileHeldElsewhere()
{
    const SpssVariableList session{text(u"Subject"_s, u"s1"_s)};
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    const QByteArray before = digest(path());

    // Held for two tries; OK after each, then the other program lets go.
    int refusals = 2;
    platform::ScopedFileRefusal held(
        [&](const QString &file, platform::FileAccess::Mode) { return file == path() && refusals-- > 0; });
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    QCOMPARE(m_dialogs.prompts(),
             QStringList(2, u"Error opening SPSS file for append.  Make sure file is not already open."_s));
    QCOMPARE(m_dialogs.shown().front().flags, int(platform::Msg::OkCancel) + platform::Msg::Information);
    QCOMPARE(ReadSav(path()).rows.size(), 2);

    // Cancel leaves this file out; nothing else stops.
    const QByteArray two = digest(path());
    refusals = 1;
    m_dialogs.clear();
    m_dialogs.queueAnswer(platform::Msg::Cancel);
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Cancelled);
    QCOMPARE(m_dialogs.shown().size(), 1);
    QCOMPARE(digest(path()), two);
    Q_UNUSED(before);
}

// Damaged files the fuzzer found, which ReadStat reads in part or whole but
// which cannot be written again as they are: left untouched, the case goes
// to the continuation beside them, as with any file that cannot be read.
void tst_spss::unwritableFileIsKeptAndContinued_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("a variable without a name") << u"unnamed_variable.sav"_s;
    QTest::newRow("a name SPSS refuses") << u"unwritable_name.sav"_s;
    QTest::newRow("a case count beyond its cases") << u"case_count_beyond_cases.sav"_s;
}

void tst_spss::unwritableFileIsKeptAndContinued()
{
    QFETCH(QString, fixture);
    QVERIFY(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/damaged_sav/") + fixture, path()));
    const QByteArray before = digest(path());
    const SpssVariableList session{text(u"Subject"_s, u"s1"_s), numeric(u"score"_s, 1.5)};

    QString reason;
    QCOMPARE(output::AppendSpssCase(path(), session, &reason), SpssAppendResult::WrittenBeside);
    QCOMPARE(digest(path()), before);
    const SavFile continued = ReadSav(output::ContinuationPath(path(), 1));
    QVERIFY(continued.ok);
    QCOMPARE(continued.rows.size(), 1);
    QCOMPARE(continued.value(0, u"Subject"_s).toString().trimmed(), u"s1"_s);
    QVERIFY(m_dialogs.prompts().join(u'\n').contains(u"cannot be read"_s));
}

// A file that names no encoding (the fuzzer's, as some older writers left
// them) gives its texts as stored: the rewrite takes them in the documents'
// code page, so that the file stays readable for the sessions after.
void tst_spss::codePageTextsStayReadable()
{
    QVERIFY(QFile::copy(QStringLiteral(SUITE_TEST_DATA "/damaged_sav/code_page_strings.sav"), path()));
    const SpssVariableList session{text(u"Subject"_s, u"s2"_s)};
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    QCOMPARE(output::AppendSpssCase(path(), session), SpssAppendResult::Written);
    const SavFile sav = ReadSav(path());
    QVERIFY(sav.ok);
    QCOMPARE(sav.rows.size(), 3);
    const QString first = sav.value(0, u"SUBJECT"_s).toString();
    QVERIFY2(first.startsWith(u"s1 "_s) && first.trimmed().endsWith(u"\u00ff\u00fc"_s), qPrintable(first));
    QCOMPARE(sav.value(2, u"SUBJECT"_s).toString().trimmed(), u"s2"_s);
}

// A text answer converted for the file's numeric variable: a number beyond
// a double's range is stored as missing, not the Overflow error that left
// the writer.
void tst_spss::textBeyondRangeIntoNumericFile()
{
    QCOMPARE(output::AppendSpssCase(path(), {numeric(u"score"_s, 1)}), SpssAppendResult::Written);
    QCOMPARE(output::AppendSpssCase(path(), {text(u"score"_s, u"1e999"_s)}), SpssAppendResult::Written);
    const SavFile sav = ReadSav(path());
    QVERIFY(sav.ok);
    QCOMPARE(sav.rows.size(), 2);
    QCOMPARE(sav.value(1, u"score"_s), QVariant());
}

// The child of killedRewriteKeepsTheOldFile: appends to the file and dies at
// its third write.
static int crashChild(const QString &path)
{
    int writes = 0;
    output::setSpssWriteProbe([&](qint64) {
        if (++writes == 3)
            std::_Exit(9);
        return true;
    });
    output::AppendSpssCase(path, {text(u"Subject"_s, u"s2"_s), numeric(u"score"_s, 2)});
    return 0;
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("SAV_CRASH_CHILD"))
        return crashChild(qEnvironmentVariable("SAV_CRASH_CHILD"));
    QCoreApplication app(argc, argv);
    tst_spss test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_spss.moc"
