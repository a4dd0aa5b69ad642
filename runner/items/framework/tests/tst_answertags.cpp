// Answer tags: "<name>" in item texts replaced by earlier answers.
#include "support/FrameworkFixture.h"

#include "runner/items/framework/AnswerTags.h"

#include <QTest>

using namespace runner::engine;
using namespace runner::items;

class TestAnswerTags : public QObject
{
    Q_OBJECT

private slots:
    void substitution_data();
    void substitution();
    void emptyTagStaysWhileListEmpty();
    void tagLimitIs101();
    void htmlEscapedAnswersAndResearcherText();
    void sessionListAndWorkbook();
};

namespace {
AnswerTags::Entries answers()
{
    return {{QString(), QString()},
            {QStringLiteral("name"), QStringLiteral("Ann")},
            {QStringLiteral("Age"), QStringLiteral("31")},
            {QStringLiteral("name"), QStringLiteral("Anna")}, // answered again after going back
            {QStringLiteral("brackets"), QStringLiteral("<age>")},
            {QStringLiteral("blank"), QString()}};
}
} // namespace

void TestAnswerTags::substitution_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    auto row = [](const char *name, const char *text, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
    };
    row("no brackets", "How are you?", "How are you?");
    row("no closing bracket", "a <name", "a <name");
    row("no opening bracket", "a name>", "a name>");
    row("newest answer wins", "Hello <name>!", "Hello Anna!");
    row("other capitals", "<AGE> years", "31 years");
    row("markup stays", "<b>bold</b> <name>", "<b>bold</b> Anna");
    row("blank inside brackets", "< name>", "< name>");
    row("answer with brackets not searched again", "<brackets> and <age>", "<age> and 31");
    row("empty tag removed once list holds answers", "a<>b", "ab");
    row("single tag with empty answer", "<blank>", "");
    row("comparison sign before a tag", "x > 3 and <name>", "x > 3 and Anna");
    row("two tags side by side", "<name><age>", "Anna31");
}

void TestAnswerTags::substitution()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const AnswerTags::Entries list = answers();
    QCOMPARE(AnswerTags::substitute(text, list, int(list.size() - 1)), expected);
}

void TestAnswerTags::emptyTagStaysWhileListEmpty()
{
    const AnswerTags::Entries list{{QString(), QString()}};
    QCOMPARE(AnswerTags::substitute(QStringLiteral("a<>b"), list, 0), QStringLiteral("a<>b"));
}

void TestAnswerTags::tagLimitIs101()
{
    const AnswerTags::Entries list = answers();
    QString text;
    for (int i = 0; i < 102; ++i)
        text += QStringLiteral("<age>,");
    QString expected;
    for (int i = 0; i < 101; ++i)
        expected += QStringLiteral("31,");
    expected += QStringLiteral("<age>,");
    QCOMPARE(AnswerTags::substitute(text, list, int(list.size() - 1)), expected);
}

void TestAnswerTags::htmlEscapedAnswersAndResearcherText()
{
    const AnswerTags::Entries list{{QString(), QString()},
                                   {QStringLiteral("q"), QStringLiteral("<i>x</i> & page.htm")}};
    AnswerTags::Insertions insertions;
    const QString html =
        AnswerTags::substitute(QStringLiteral("<b>Said:</b> <q>"), list, 1, &insertions, AnswerTags::Escape::Html);
    QCOMPARE(html, QStringLiteral("<b>Said:</b> &lt;i&gt;x&lt;/i&gt; &amp; page.htm"));
    const QString plain = AnswerTags::substitute(QStringLiteral("Said: <q>"), list, 1, &insertions);
    QCOMPARE(plain, QStringLiteral("Said: <i>x</i> & page.htm"));
    const QString written = AnswerTags::researcherText(plain, insertions);
    QCOMPARE(written.trimmed(), QStringLiteral("Said:"));
    QVERIFY(!written.contains(QLatin1String(".htm")));
}

void TestAnswerTags::sessionListAndWorkbook()
{
    FrameworkFixture f;
    Session().AnswerList.append({QStringLiteral("v1"), QStringLiteral("yes")});
    Session().AnswerCount = 1;
    QString text = QStringLiteral("You said <V1>.");
    QCOMPARE(AnswerTags::SubstituteTags(text), QStringLiteral("You said yes."));
    QCOMPARE(text, QStringLiteral("You said yes."));
    QVERIFY(f.services.calls.isEmpty());
    Session().ResponsesXLSActive = -1;
    text = QStringLiteral("<v1> <score>");
    AnswerTags::SubstituteTags(text);
    QCOMPARE(f.services.calls, QStringList{QStringLiteral("ReplaceTextXLS(yes <score>)")});
}

QTEST_MAIN(TestAnswerTags)
#include "tst_answertags.moc"
