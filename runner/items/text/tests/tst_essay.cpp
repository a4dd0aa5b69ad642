// The essay window driven by keys, with a manual clock and scripted boxes;
// its essay and key-timing files checked on disk.
#include "support/ChoiceFixture.h"

#include "platform/FileAccess.h"
#include "platform/ui/testing/ForeignKeys.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/text/fEssay.h"
#include "runner/output/DataFileSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

using namespace Qt::Literals::StringLiterals;

namespace {

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : u"<missing>"_s;
}

// A session's essay item: variable "mood", the space bar timed (k = 32).
class EssayFixture : public ChoiceFixture
{
public:
    EssayFixture()
    {
        output::datafiles::setNow([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); });
        SessionState &s = Session();
        s.Identity.ExperimentPath = u"/studies/mood.exp"_s;
        s.Identity.ConditionCode = u"2"_s;
        s.CurrentPreferenceFile = u"default.svp"_s;
        ItemRecord &r = item(1);
        r.Type = u"essay"_s;
        r.VarName = u"mood"_s;
        r.ParVal = QString();
        r.Variables = 32;
        stamp = u"'"_s + output::datafiles::DateText(output::datafiles::Now()) + u"', '09:05:07'"_s;
    }
    ~EssayFixture() { output::datafiles::setNow({}); }

    QPointer<fEssay> essay() { return load<fEssay>(); }
    QString file(const QString &name) const { return readFile(QDir(dataFolder()).filePath(name)); }

    QString stamp; // date and time fields of the identification line
};

} // namespace

class TestEssay : public QObject
{
    Q_OBJECT

private slots:
    void essayAndKeyFiles_data();
    void essayAndKeyFiles();
    void quotesCannotShiftTheHeader();
    void firstKeyTime();
    void emptyEssay_data();
    void emptyEssay();
    void timeOutAndQuestionnaireLimit_data();
    void timeOutAndQuestionnaireLimit();
    void maximumLength();
    void charactersTheFilesCannotHoldAreRefused();
    void codeKeyWritesNoFile();
    void writeFailuresAreReported();
};

void TestEssay::essayAndKeyFiles_data()
{
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("stem");
    QTest::newRow("station A1") << u"A1 "_s << u"mood A1"_s;
    QTest::newRow("no station") << u"   "_s << u"mood"_s;
}

void TestEssay::essayAndKeyFiles()
{
    QFETCH(QString, station);
    QFETCH(QString, stem);
    EssayFixture f;
    Session().Preferences.StationCode = station;

    // Two sessions with the same item append two header-and-text pairs.
    QPointer<fEssay> window = f.essay();
    QCOMPARE(window->lQuestion()->text(), u"Question 1"_s);
    f.clock.advance(400);
    QTest::keyClicks(window->Text1(), u"I"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Space);
    f.clock.advance(350);
    QTest::keyClicks(window->Text1(), u"am"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Space);
    f.clock.advance(250);
    QTest::keyClicks(window->Text1(), u"calm"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Return);
    QTest::keyClicks(window->Text1(), u"today"_s);
    f.clock.advance(1000);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
    QCOMPARE(f.time(1, 1), 2000);
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(Session().AnswerCount, qint16(0));

    Session().Identity.SubjectId = u"S02"_s;
    window = f.essay();
    f.clock.advance(90);
    QTest::keyClick(window->Text1(), Qt::Key_Space);
    QTest::keyClicks(window->Text1(), u"tired"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);

    const QString head = u"'/studies/mood.exp', 'default.svp', "_s + f.stamp + u"\r\n"_s;
    QCOMPARE(f.file(stem + u".txt"_s),
             u"'S01', '2', "_s + head + u"I am calm\r\ntoday\r\n"_s + u"'S02', '2', "_s + head + u" tired\r\n"_s);
    const QString moment = u","_s + output::datafiles::DateText(output::datafiles::Now()) + u",09:05:07"_s;
    QCOMPARE(f.file(stem + u"_keypress.csv"_s), u"S01,2,/studies/mood.exp,default.svp"_s + moment +
                                                    u",400,750\r\nS02,2,/studies/mood.exp,default.svp"_s + moment +
                                                    u",90\r\n"_s);
}

void TestEssay::quotesCannotShiftTheHeader()
{
    EssayFixture f;
    f.item(1).Variables = 0;
    Session().Identity.SubjectId = u"O'Brien"_s;
    Session().Identity.ExperimentPath = u"/studies/Bob's study.exp"_s;
    QPointer<fEssay> window = f.essay();
    QTest::keyClicks(window->Text1(), u"it's fine"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    // Six quoted fields still; the essay text itself is written as typed.
    QCOMPARE(f.file(u"mood.txt"_s),
             u"'O\"Brien', '2', '/studies/Bob\"s study.exp', 'default.svp', "_s + f.stamp + u"\r\nit's fine\r\n"_s);
    QVERIFY(!QFile::exists(QDir(f.dataFolder()).filePath(u"mood_keypress.csv"_s)));
}

void TestEssay::firstKeyTime()
{
    EssayFixture f;
    f.item(1).Variables = 1;
    f.item(2) = f.item(1);
    QPointer<fEssay> window = f.essay();
    f.clock.advance(300);
    QTest::keyClick(window->Text1(), Qt::Key_Left); // an arrow counts
    f.clock.advance(500);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    QCOMPARE(f.time(1, 1), 300);

    // No key at all: the Continue's time, never the key of the item before.
    f.present(2);
    window = f.essay();
    f.clock.advance(700);
    Session().Message(110).clear();
    QToolButton *button = window->Bar1()->button(u"Continue"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.time(2, 1), 700);
}

void TestEssay::emptyEssay_data()
{
    QTest::addColumn<QString>("message110");
    QTest::newRow("message 110 refuses") << u"Please write something."_s;
    QTest::newRow("no message 110") << QString();
}

void TestEssay::emptyEssay()
{
    QFETCH(QString, message110);
    EssayFixture f;
    Session().Message(110) = message110;
    QPointer<fEssay> window = f.essay();
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    if (!message110.isEmpty()) {
        QCOMPARE(f.dialogs.prompts(), QStringList{message110});
        QVERIFY(!window->isUnloaded());
        QVERIFY(!f.response(1, 1).isValid());
        QVERIFY(!QFile::exists(QDir(f.dataFolder()).filePath(u"mood.txt"_s)));
        return;
    }
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
    QVERIFY(f.file(u"mood.txt"_s).endsWith(u"'\r\n\r\n"_s)); // an empty text line
}

void TestEssay::timeOutAndQuestionnaireLimit_data()
{
    QTest::addColumn<bool>("questionnaireLimit");
    QTest::newRow("item time-out") << false;
    QTest::newRow("questionnaire limit") << true;
}

void TestEssay::timeOutAndQuestionnaireLimit()
{
    QFETCH(bool, questionnaireLimit);
    EssayFixture f;
    Session().Message(110) = u"Please write something."_s;
    f.item(1).Duration = questionnaireLimit ? 0 : 3000;
    QPointer<fEssay> window = f.essay();
    QCOMPARE(window->Bar1()->button(u"Continue"_s) != nullptr, questionnaireLimit);
    f.clock.advance(3001);
    if (questionnaireLimit)
        window->Bar1_ButtonDown(u"Continue"_s, u"0"_s);
    // An untouched essay is taken as a single blank, once.
    QTRY_VERIFY(window.isNull() || window->isUnloaded());
    QTest::qWait(250);
    QVERIFY(f.dialogs.prompts().isEmpty());
    QCOMPARE(f.services.calls, QStringList{u"NextQuestion"_s});
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));
    QCOMPARE(f.time(1, 1), 3001);
    QVERIFY(f.file(u"mood.txt"_s).endsWith(u"'\r\n \r\n"_s));
}

void TestEssay::maximumLength()
{
    EssayFixture f;
    Session().Message(122) = u"Long enough."_s;
    f.item(1).ParVal = u"6"_s;
    QPointer<fEssay> window = f.essay();
    QTest::keyClicks(window->Text1(), u"abcdef"_s);
    QVERIFY(f.dialogs.prompts().isEmpty());
    QTest::keyClick(window->Text1(), Qt::Key_G);
    QTest::keyClick(window->Text1(), Qt::Key_Return);
    QCOMPARE(f.dialogs.prompts(), QStringList(2, u"Long enough."_s));
    QCOMPARE(window->Text1()->toPlainText(), u"abcdef"_s);
    // Backspace still deletes; Esc still takes the essay.
    QTest::keyClick(window->Text1(), Qt::Key_Backspace);
    QCOMPARE(window->Text1()->toPlainText(), u"abcde"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    QVERIFY(window->isUnloaded());
    QVERIFY(f.file(u"mood.txt"_s).endsWith(u"\r\nabcde\r\n"_s));
}

// The essay file is Windows-1252: what it cannot hold is not taken, whether
// typed on another script's keyboard, composed by an input method or pasted.
void TestEssay::charactersTheFilesCannotHoldAreRefused()
{
    EssayFixture f;
    f.item(1).Variables = 0;
    QPointer<fEssay> window = f.essay();
    QPlainTextEdit *text = window->Text1();
    typeAsKeys(text, u"Жар"_s);
    QTest::keyClicks(text, u"Hot"_s);
    typeAsKeys(text, u" λ"_s);
    QInputMethodEvent composed;
    composed.setCommitString(u"中文 café"_s);
    QApplication::sendEvent(text, &composed);
    QApplication::clipboard()->setText(u" Ωmega"_s);
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), u"Hot  café mega"_s);
    QVERIFY(f.dialogs.prompts().isEmpty());
    // Undo takes back the paste as it stood in the box.
    QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text->toPlainText(), u"Hot  café"_s);
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(window->isUnloaded());
    QFile file(QDir(f.dataFolder()).filePath(u"mood.txt"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(file.readAll().endsWith("\r\nHot  caf\xE9\r\n"), "the essay is written in Windows-1252");
}

void TestEssay::codeKeyWritesNoFile()
{
    EssayFixture f;
    QPointer<fEssay> window = f.essay();
    QTest::keyClicks(window->Text1(), u"draft"_s);
    f.clock.advance(520);
    QTest::keyClick(window->Text1(), Qt::Key_9, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(999));
    QCOMPARE(f.time(1, 1), 520);
    QCOMPARE(Session().SkipTarget, u"none"_s);
    QVERIFY(QDir(f.dataFolder()).entryList(QDir::Files).isEmpty());
}

void TestEssay::writeFailuresAreReported()
{
    EssayFixture f;
    Session().Preferences.StationCode = u"A1 "_s;
    platform::ScopedFileRefusal refusal(
        [](const QString &path, platform::FileAccess::Mode) { return path.endsWith(u"_keypress.csv"_s); });
    QPointer<fEssay> window = f.essay();
    QTest::keyClicks(window->Text1(), u"text"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    // The essay itself is written; the held key file is reported, not passed off.
    QCOMPARE(f.dialogs.prompts(), QStringList{output::datafiles::InUseMessage(u"mood A1_keypress.csv"_s)});
    QVERIFY(f.file(u"mood A1.txt"_s).endsWith(u"\r\ntext\r\n"_s));
    QVERIFY(window->isUnloaded());
    QCOMPARE(f.response(1, 1), QVariant(u"ok"_s));

    // Without the data folder nothing can be written: reported as such.
    QVERIFY(QDir(f.dataFolder()).removeRecursively());
    f.dialogs.clear();
    window = f.essay();
    QTest::keyClicks(window->Text1(), u"more"_s);
    QTest::keyClick(window->Text1(), Qt::Key_Escape);
    QCOMPARE(f.dialogs.prompts().size(), 2);
    QVERIFY(f.dialogs.prompts().at(0).startsWith(u"Path "_s));
    QVERIFY(f.dialogs.prompts().at(0).endsWith(u"mood A1.txt not found."_s));
}

QTEST_MAIN(TestEssay)
#include "tst_essay.moc"
