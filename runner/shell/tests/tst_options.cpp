// The preference editor on a throw-away program folder, with scripted file
// boxes and scripted font and colour choices.
#include "platform/testing/ScriptedDialogService.h"
#include "support/ShellTestSupport.h"

#include "platform/Database.h"
#include "platform/DialogService.h"
#include "runner/engine/ColourNumber.h"
#include "runner/engine/SessionState.h"
#include "runner/shell/PasswordHash.h"
#include "runner/shell/PreferenceFile.h"
#include "runner/shell/fOptions.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace runner::engine;
using namespace runner::shell;

using namespace Qt::Literals::StringLiterals;

namespace {

QString storedPassword(const QString &path)
{
    platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
    platform::Recordset rows = db.query(u"select svs_password from [Options]"_s);
    rows.moveFirst();
    return rows.value(0).toString();
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void quickStyleSavedAs();
    void preferenceSavedAsElsewhere();
    void openingAQuickStyleHidesRunAndMisc();
    void refusedFiles();
    void itemBoxKeepsSixEntries();
    void colourShownAndWrittenAtOnce();
    void fontReachesTheSessionOnlyBySave();
    void passwordRoundTrip();
    void sampleNamesTheAreaUnderTheMouse_data();
    void sampleNamesTheAreaUnderTheMouse();
    void scaleLabelsShowTheirWholeText_data();
    void scaleLabelsShowTheirWholeText();

private:
    std::unique_ptr<fOptions> window(bool quickStyle)
    {
        auto options = std::make_unique<fOptions>(nullptr, quickStyle);
        options->show();
        return options;
    }
    QString styles(const QString &name) const { return m_fixture->program().file(u"styles/"_s + name); }
    platform::ScriptedDialogService &dialogs() { return m_fixture->dialogs(); }

    std::unique_ptr<shelltest::ShellFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    QColor m_colour;
    QFont m_font;
};

void TestOptions::init()
{
    m_fixture = std::make_unique<shelltest::ShellFixture>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    fOptions::setChoosers([this](const QColor &) { return std::optional<QColor>(m_colour); },
                          [this](const QFont &) { return std::optional<QFont>(m_font); });
}

void TestOptions::cleanup()
{
    fOptions::setChoosers({}, {});
    m_elsewhere.reset();
    m_fixture.reset();
}

void TestOptions::quickStyleSavedAs()
{
    auto options = window(true);
    QCOMPARE(options->windowTitle(), u"New QuickStyle File"_s);
    auto *tabs = options->findChild<QTabWidget *>(u"SSTab1"_s);
    QVERIFY(!tabs->isTabVisible(0) && tabs->isTabVisible(1) && !tabs->isTabVisible(2));
    // Save asks for a name: the QuickStyle goes where it is put.
    const QString large = m_elsewhere->filePath(u"Large.svq"_s);
    dialogs().queueText(large);
    options->findChild<QPushButton *>(u"cbSave"_s)->click();
    QCOMPARE(dialogs().shown().last().prompt, u"Save As"_s);
    QVERIFY(dialogs().shown().last().filter.startsWith(u"Sorvanta QuickStyle (*.svq)|*.svq|"_s));
    QVERIFY(QFile::exists(large));
    QVERIFY(!QFile::exists(styles(u"Large.svq"_s)));
    QCOMPARE(options->windowTitle(), u"QuickStyle Settings for Large.svq"_s);
    QVERIFY(options->QuickStyleMode());
}

void TestOptions::preferenceSavedAsElsewhere()
{
    auto options = window(false);
    QCOMPARE(options->windowTitle(), u"Option settings for default.svp"_s);
    dialogs().queueText(m_elsewhere->filePath(u"X.svp"_s));
    options->SaveAs();
    QVERIFY(QFile::exists(styles(u"X.svp"_s)));
    QVERIFY(!QFile::exists(m_elsewhere->filePath(u"X.svp"_s)));
    QCOMPARE(options->windowTitle(), u"Option settings for X.svp"_s);
    // Save of the default file asks first; Cancel leaves the file alone.
    PreferenceSet before;
    PreferenceFile::read(styles(u"default.svp"_s), before, true);
    dialogs().clear();
    options->findChild<QCheckBox *>(u"chkHideRats"_s)->setChecked(!before.HideLogo);
    dialogs().queueAnswer(platform::Msg::Cancel);
    options->Save();
    QCOMPARE(dialogs().prompts(), QStringList{u"Save changes to X.svp?"_s});
}

void TestOptions::openingAQuickStyleHidesRunAndMisc()
{
    const QString big = m_elsewhere->filePath(u"Big.svq"_s);
    PreferenceFile::create(big, PreferenceSet(), QString());
    auto options = window(false);
    auto *tabs = options->findChild<QTabWidget *>(u"SSTab1"_s);
    QVERIFY(tabs->isTabVisible(0) && tabs->isTabVisible(2));
    dialogs().queueText(big);
    options->Open();
    QCOMPARE(dialogs().shown().last().prompt, u"Open"_s);
    QVERIFY(options->QuickStyleMode());
    QVERIFY(!tabs->isTabVisible(0) && !tabs->isTabVisible(2));
    QCOMPARE(options->windowTitle(), u"QuickStyle Settings for Big.svq"_s);
}

void TestOptions::refusedFiles()
{
    Session().CurrentPreferenceFile = u"DEFAULT.SVP"_s;
    auto options = window(false);
    dialogs().queueText(styles(u"TEMP.SVP"_s));
    options->Open();
    QCOMPARE(dialogs().prompts().last(), u"This is a temporary file and it can not be edited"_s);
    QCOMPARE(options->EditedPreferenceFile(), u"DEFAULT.SVP"_s);
    dialogs().clear();
    options->findChild<QAction *>(u"mnuPrefDelete"_s)->trigger();
    QCOMPARE(dialogs().prompts(),
             QStringList{u"You can not delete the default preferences file.  That would be bad."_s});
    QVERIFY(QFile::exists(styles(u"default.svp"_s)));
}

void TestOptions::itemBoxKeepsSixEntries()
{
    auto options = window(false);
    dialogs().queueText(styles(u"default.svp"_s));
    options->Open();
    dialogs().queueText(m_elsewhere->filePath(u"Two.svq"_s));
    options->SaveAs();
    dialogs().queueText(styles(u"default.svp"_s));
    options->Open();
    auto *box = options->findChild<QComboBox *>(u"Combo1"_s);
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    QCOMPARE(entries, fOptions::ItemEntries());
    QCOMPARE(box->currentText(), QString());
    QCOMPARE(box->placeholderText(), u"Select item to modify"_s);
}

void TestOptions::colourShownAndWrittenAtOnce()
{
    auto options = window(false);
    m_colour = QColor(10, 120, 230);
    QTest::mouseClick(options->findChild<QFrame *>(u"tbQ"_s), Qt::LeftButton, {}, QPoint(2, 2));
    auto *question = options->findChild<QLabel *>(u"txQ(0)"_s);
    QCOMPARE(question->palette().color(QPalette::Window), m_colour);
    QCOMPARE(options->findChild<QComboBox *>(u"Combo1"_s)->currentText(), u"Questionnaire Background"_s);
    PreferenceSet scratch;
    QCOMPARE(PreferenceFile::read(fOptions::ScratchPath(), scratch, true), PreferenceFile::Result::Ok);
    QCOMPARE(scratch.QuestionBackColour, ColourNumber::fromColor(m_colour));
    // The file itself is unchanged until saved.
    PreferenceSet file;
    PreferenceFile::read(styles(u"default.svp"_s), file, true);
    QVERIFY(file.QuestionBackColour != scratch.QuestionBackColour);

    // The answer text's colour through the pop-up menu.
    m_colour = QColor(200, 0, 0);
    QTest::mouseClick(options->findChild<QLabel *>(u"txS"_s), Qt::LeftButton);
    options->findChild<QAction *>(u"mnuPrefFontColour"_s)->trigger();
    QCOMPARE(options->findChild<QLabel *>(u"txS"_s)->palette().color(QPalette::WindowText), m_colour);
    PreferenceFile::read(fOptions::ScratchPath(), scratch, true);
    QCOMPARE(scratch.ResponseTextColour, ColourNumber::fromColor(m_colour));
}

void TestOptions::fontReachesTheSessionOnlyBySave()
{
    QString none;
    const QString before = Session().Preferences.QuestionFont.Name;
    auto options = window(false);
    m_font = QFont(u"Courier New"_s, 20);
    m_font.setBold(true);
    QTest::mouseClick(options->findChild<QLabel *>(u"txQ(1)"_s), Qt::LeftButton);
    options->findChild<QAction *>(u"mnuPrefFontFont"_s)->trigger();
    QCOMPARE(options->findChild<QLabel *>(u"txQ(0)"_s)->font().family(), m_font.family());
    QCOMPARE(Session().Preferences.QuestionFont.Name, before);
    options->Save(); // the file in use: the session takes it now
    QCOMPARE(Session().Preferences.QuestionFont.Name, m_font.family());
    QCOMPARE(Session().Preferences.QuestionFont.Size, 20.0f);
    QVERIFY(Session().Preferences.QuestionFont.Bold);
}

void TestOptions::passwordRoundTrip()
{
    // An older file keeps its password in the clear; it still works, and the
    // scratch copy holds it only as a hash.
    const QString old = m_elsewhere->filePath(u"old.svp"_s);
    PreferenceFile::create(old, PreferenceSet(), QString());
    {
        platform::Database db = platform::Database::open(old);
        db.execute(u"update [Options] set svs_password = ?"_s, {u"Letmein"_s});
    }
    auto options = window(false);
    dialogs().queueText(old);
    options->Open();
    auto *box = options->findChild<QLineEdit *>(u"txExitPassword"_s);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    QVERIFY(box->text().isEmpty());
    QVERIFY(PasswordHash::isHash(storedPassword(fOptions::ScratchPath())));
    QVERIFY(PasswordHash::verify(u" letmein "_s, storedPassword(fOptions::ScratchPath())));

    // A new password typed in is saved as its hash, never in the clear.
    QTest::keyClicks(box, u"Open Sesame"_s);
    dialogs().queueText(m_elsewhere->filePath(u"new.svp"_s));
    options->SaveAs();
    const QString saved = storedPassword(styles(u"new.svp"_s));
    QVERIFY(PasswordHash::isHash(saved));
    QVERIFY(PasswordHash::verify(u"open sesame"_s, saved));
    QVERIFY(!PasswordHash::verify(u"letmein"_s, saved));
    for (const QString &file : {fOptions::ScratchPath(), styles(u"new.svp"_s)})
        QVERIFY(!shelltest::readBytes(file).contains("Sesame"));
    // Left alone, the stored hash stays.
    options->Save();
    QCOMPARE(storedPassword(styles(u"new.svp"_s)), saved);
}

void TestOptions::sampleNamesTheAreaUnderTheMouse_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("target");
    QTest::newRow("question text") << u"txQ(0)"_s << QPoint(5, 5) << u"Questionnaire Text"_s;
    QTest::newRow("scale label") << u"txQ(2)"_s << QPoint(5, 5) << u"Questionnaire Text"_s;
    QTest::newRow("question area") << u"tbQ2"_s << QPoint(300, 120) << u"Questionnaire Background"_s;
    QTest::newRow("question frame") << u"tbQ"_s << QPoint(2, 2) << u"Questionnaire Background"_s;
    QTest::newRow("numbered button") << u"bResponse(1)"_s << QPoint(5, 5) << u"Questionnaire Background"_s;
    QTest::newRow("answer text") << u"txS"_s << QPoint(5, 5) << u"Input Text"_s;
    QTest::newRow("input area") << u"tbS"_s << QPoint(395, 55) << u"Input Background"_s;
    QTest::newRow("panel elsewhere") << u"panSample"_s << QPoint(3, 155) << u"Click an area to modify"_s;
}

// Moving the mouse over the sample names the area under it in lTarget,
// whichever of the areas around it sees the move last.
void TestOptions::sampleNamesTheAreaUnderTheMouse()
{
    QFETCH(QString, area);
    QFETCH(QPoint, at);
    QFETCH(QString, target);
    auto options = window(false);
    options->findChild<QTabWidget *>()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(options.get()));
    auto *widget = options->findChild<QWidget *>(area);
    QVERIFY(widget);
    auto *label = options->findChild<QLabel *>(u"lTarget"_s);
    // From another area first, so that the move changes the name.
    QWidget *other = options->findChild<QWidget *>(target == u"Input Text" ? u"txQ(0)"_s : u"txS"_s);
    QTest::mouseMove(other, QPoint(3, 3));
    QTest::mouseMove(widget, at);
    QTRY_COMPARE(label->text(), target);
    QTest::mouseMove(widget, at + QPoint(1, 0));
    QCOMPARE(label->text(), target);
}

void TestOptions::scaleLabelsShowTheirWholeText_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("the preference file's font") << QFont();
    QTest::newRow("a large bold font") << QFont(u"DejaVu Sans"_s, 16, QFont::Bold);
}

// The labels "Not confident" and "Very Confident" are drawn whole: each
// looks as the same text drawn alone at its own size.
void TestOptions::scaleLabelsShowTheirWholeText()
{
    QFETCH(QFont, font);
    auto options = window(false);
    if (font != QFont()) {
        m_font = font;
        QTest::mouseClick(options->findChild<QLabel *>(u"txQ(1)"_s), Qt::LeftButton);
        options->findChild<QAction *>(u"mnuPrefFontFont"_s)->trigger();
    }
    options->findChild<QTabWidget *>()->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(options.get()));
    for (const auto &[name, text] :
         {std::pair{u"txQ(1)"_s, u"Not confident"_s}, std::pair{u"txQ(2)"_s, u"Very Confident"_s}}) {
        auto *label = options->findChild<QLabel *>(name);
        QCOMPARE(label->text(), text);
        QLabel alone(text);
        alone.setFont(label->font());
        alone.setPalette(label->palette());
        alone.setAutoFillBackground(label->autoFillBackground());
        alone.resize(alone.sizeHint());
        const QImage whole = alone.grab().toImage();
        const QImage shown = label->grab(QRect(QPoint(0, 0), alone.size())).toImage();
        QCOMPARE(shown.size(), whole.size());
        QVERIFY2(shown == whole, qPrintable(name));
    }
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
