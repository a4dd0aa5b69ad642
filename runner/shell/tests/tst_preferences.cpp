#include "platform/Database.h"
#include "runner/engine/PreferenceSet.h"
#include "runner/shell/PasswordHash.h"
#include "runner/shell/PreferenceFile.h"
#include "support/ShellTestSupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace runner::engine;
using namespace runner::shell;

using platform::Database;
using platform::FieldType;

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void quickStyleTakesOnlyTheLook();
    void missingAndNullFieldsLeaveValues();
    void openFailures();
    void stationCode_data();
    void stationCode();
    void quickStyleName_data();
    void quickStyleName();
    void listingOrder();
    void installedDefaultFile();

private:
    static PreferenceSet sample()
    {
        PreferenceSet set;
        set.WordFolder = QStringLiteral("C:\\Office");
        set.WordPerfectFolder = QStringLiteral("C:\\Corel");
        set.EditMode = true;
        set.StationCode = QStringLiteral("AB ");
        set.HideLogo = true;
        set.DisableSystemKeys = true;
        set.AlternateDataFolder = QStringLiteral("/data/lab");
        set.QuestionFont = {QStringLiteral("Times New Roman"), 14.2f, true, false};
        set.ResponseFont = {QStringLiteral("Courier New"), 9.0f, false, true};
        set.QuestionBackColour = 0x00400000;
        set.QuestionTextColour = 0x00FFFFFF;
        set.ResponseBackColour = 0x0000FF00;
        set.ResponseTextColour = 0x000000FF;
        return set;
    }
};

void TestPreferences::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lab.svp"));
    PreferenceFile::create(path, sample(), QStringLiteral("Secret"));

    PreferenceSet read;
    QCOMPARE(PreferenceFile::read(path, read, true), PreferenceFile::Result::Ok);
    const PreferenceSet want = sample();
    QCOMPARE(read.WordFolder, want.WordFolder);
    QCOMPARE(read.WordPerfectFolder, want.WordPerfectFolder);
    QCOMPARE(read.EditMode, true);
    QCOMPARE(read.StationCode, QStringLiteral("AB "));
    QCOMPARE(read.HideLogo, true);
    QCOMPARE(read.DisableSystemKeys, true);
    QCOMPARE(read.AlternateDataFolder, want.AlternateDataFolder);
    QCOMPARE(read.QuestionFont.Name, want.QuestionFont.Name);
    QCOMPARE(read.QuestionFont.Size, 14.2f);
    QCOMPARE(read.QuestionFont.Bold, true);
    QCOMPARE(read.ResponseFont.Italic, true);
    QCOMPARE(read.QuestionBackColour, want.QuestionBackColour);
    QCOMPARE(read.QuestionTextColour, want.QuestionTextColour);
    QCOMPARE(read.ResponseBackColour, want.ResponseBackColour);
    QCOMPARE(read.ResponseTextColour, want.ResponseTextColour);
    // The password is on file only as its hash.
    QVERIFY(PasswordHash::isHash(read.ExitPassword));
    QVERIFY(PasswordHash::verify(QStringLiteral(" secret "), read.ExitPassword));
    const Database db = Database::open(path, Database::Mode::ReadOnly);
    platform::Recordset rs = db.query(QStringLiteral("select svs_password, svs_editable from [options]"));
    QVERIFY(!rs.value(0).toString().contains(QStringLiteral("ecret"), Qt::CaseInsensitive));
    QCOMPARE(rs.value(1).toInt(), -1);
}

void TestPreferences::quickStyleTakesOnlyTheLook()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Large.svq"));
    PreferenceSet style = sample();
    style.StationCode = QStringLiteral("ZZZ");
    PreferenceFile::create(path, style, QStringLiteral("other"));

    PreferenceSet set;
    set.WordFolder = QStringLiteral("keep");
    set.StationCode = QStringLiteral("K1 ");
    QCOMPARE(PreferenceFile::read(path, set, false), PreferenceFile::Result::Ok);
    QCOMPARE(set.WordFolder, QStringLiteral("keep"));
    QCOMPARE(set.StationCode, QStringLiteral("K1 "));
    QVERIFY(set.ExitPassword.isEmpty());
    QCOMPARE(set.EditMode, false);
    QCOMPARE(set.QuestionFont.Name, QStringLiteral("Times New Roman"));
    QCOMPARE(set.ResponseTextColour, style.ResponseTextColour);
}

void TestPreferences::missingAndNullFieldsLeaveValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thin.svp"));
    {
        Database db = Database::create(path);
        db.createTable({QStringLiteral("Options"),
                        {{QStringLiteral("SVS_FONTNAME1"), FieldType::Text, {}},
                         {QStringLiteral("svs_machcode"), FieldType::Text, {}},
                         {QStringLiteral("svs_bcolour1"), FieldType::Long, {}}}});
        db.execute(
            QStringLiteral("insert into Options (SVS_FONTNAME1, svs_machcode, svs_bcolour1) values (?, NULL, ?)"),
            {QStringLiteral("Verdana"), 255});
        db.execute(QStringLiteral("insert into Options (SVS_FONTNAME1) values (?)"), {QStringLiteral("Second row")});
    }
    PreferenceSet set;
    set.StationCode = QStringLiteral("X  ");
    set.WordFolder = QStringLiteral("keep");
    QCOMPARE(PreferenceFile::read(path, set, true), PreferenceFile::Result::Ok);
    QCOMPARE(set.QuestionFont.Name, QStringLiteral("Verdana")); // the first record only
    QCOMPARE(set.QuestionBackColour, 255);
    QCOMPARE(set.StationCode, QStringLiteral("X  "));
    QCOMPARE(set.WordFolder, QStringLiteral("keep"));
}

void TestPreferences::openFailures()
{
    QTemporaryDir dir;
    PreferenceSet set;
    QCOMPARE(PreferenceFile::read(dir.filePath(QStringLiteral("none.svp")), set, true),
             PreferenceFile::Result::NotFound);
    QVERIFY(shelltest::writeBytes(dir.filePath(QStringLiteral("junk.svp")), "not a database at all"));
    QCOMPARE(PreferenceFile::read(dir.filePath(QStringLiteral("junk.svp")), set, true), PreferenceFile::Result::Failed);
    {
        Database db = Database::create(dir.filePath(QStringLiteral("empty.svp")));
        db.createTable({QStringLiteral("Other"), {{QStringLiteral("x"), FieldType::Text, {}}}});
    }
    QCOMPARE(PreferenceFile::read(dir.filePath(QStringLiteral("empty.svp")), set, true), PreferenceFile::Result::Ok);
}

void TestPreferences::stationCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("held");
    QTest::newRow("two") << QStringLiteral("A1") << QStringLiteral("A1 ");
    QTest::newRow("four") << QStringLiteral("ABCD") << QStringLiteral("ABC");
    QTest::newRow("none") << QString() << QStringLiteral("   ");
}

void TestPreferences::stationCode()
{
    QFETCH(QString, code);
    QFETCH(QString, held);
    QCOMPARE(PreferenceFile::fixStationCode(code), held);
}

void TestPreferences::quickStyleName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("full");
    QTest::newRow("appended") << QStringLiteral("Large") << QStringLiteral("Large.svq");
    QTest::newRow("upper case kept") << QStringLiteral("Large.SVQ") << QStringLiteral("Large.SVQ");
    QTest::newRow("other extension") << QStringLiteral("Large.svp") << QStringLiteral("Large.svp.svq");
}

void TestPreferences::quickStyleName()
{
    QFETCH(QString, name);
    QFETCH(QString, full);
    QCOMPARE(PreferenceFile::withQuickStyleExtension(name), full);
}

void TestPreferences::listingOrder()
{
    QTemporaryDir dir;
    for (const char *name : {"b.svp", "A.svp", "c.svq", "default.svp"})
        QVERIFY(shelltest::writeBytes(dir.filePath(QLatin1String(name)), ""));
    QCOMPARE(PreferenceFile::preferenceFiles(dir.path()), shelltest::L({"A.svp", "b.svp", "default.svp"}));
}

void TestPreferences::installedDefaultFile()
{
    // The file the runner starts with holds every field.
    const QString path = QStringLiteral(SUITE_OUTPUT_DIR "/styles/default.svp");
    const Database db = Database::open(path, Database::Mode::ReadOnly);
    const QStringList fields = db.fieldNames(QStringLiteral("Options"));
    for (const platform::FieldDef &field : PreferenceFile::optionsTable().fields)
        QVERIFY2(fields.contains(field.name, Qt::CaseInsensitive), qPrintable(field.name));
    PreferenceSet set;
    QCOMPARE(PreferenceFile::read(path, set, true), PreferenceFile::Result::Ok);
    QVERIFY(set.ExitPassword.isEmpty());
    QVERIFY(!set.QuestionFont.Name.isEmpty());
}

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
