// The rows of the failure-path table with web pages (tests/tst_failurepaths.cpp
// has the others): the runner shows them through Qt WebEngine, which does not
// run under the sanitizers, so this table runs in the normal build.

#include "support/SessionTable.h"

#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using runnertest::box;
using runnertest::continuedSav;
using runnertest::damagedSav;
using runnertest::fileItem;
using runnertest::item;
using runnertest::scale;
using runnertest::Session;
using runnertest::SessionTable;
using runnertest::shown;

const QString NotFound = u"The file '"_s;

QVariantMap page(const QString &variable, const QString &file, const QString &parameters = u"none"_s)
{
    return fileItem(u"HTML"_s, variable, file, parameters);
}

QList<Session> sessions()
{
    QList<Session> all;

    // The row: a page of the experiment answered by a key, then a
    // missing page, whose box came up while the first page's window (its
    // parent) went: a double free. The run goes on past the missing page and
    // ends with status 1, as it does past any missing file of its list.
    Session pages(u"page key, missing page"_s, {scale(u"a"_s)},
                  {shown(u"fHtml"_s, u"space"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)}, u"3"_s, 1);
    pages.entries = {u"page.htm"_s, u"nothere.htm"_s, u"q.que"_s};
    all.append(pages);
    all.append({u"missing page, page key, missing picture"_s,
                {page(u"w"_s, u"nothere.htm"_s), page(u"x"_s, u"page.htm"_s),
                 fileItem(u"Image File"_s, u"p"_s, u"missing.jpg"_s), scale(u"b"_s)},
                {box(NotFound), shown(u"fHtml"_s, u"space"_s), box(NotFound), shown(u"fScale"_s, u"3"_s)},
                u"99,ok,99,3"_s});
    all.append(
        {u"page key, on-line rating"_s,
         {page(u"w"_s, u"page.htm"_s), item(u"On-line Rating"_s, u"r"_s, u"(p5)"_s), item(u"Instructions"_s, u"i"_s)},
         {shown(u"fHtml"_s, u"space"_s), shown(u"fInstruction"_s, u"space"_s)},
         u"ok,99,ok"_s});
    all.append({u"page time-out, undecodable movie"_s,
                {page(u"w"_s, u"page.htm"_s, u"(d1)"_s), fileItem(u"Movie"_s, u"v"_s, u"broken.webm"_s), scale(u"b"_s)},
                {shown(u"fHtml"_s), box(u"An error has occurred in attempting to load or play"_s),
                 box(u"Some video formats"_s), shown(u"fScale"_s, u"3"_s)},
                u"ok,99,3"_s});
    Session endBox(u"end box: damaged .sav after a page key"_s, {page(u"w"_s, u"page.htm"_s)},
                   {shown(u"fHtml"_s, u"space"_s), box(u"The SPSS data file "_s)}, u"ok"_s);
    endBox.prepare = damagedSav;
    endBox.check = continuedSav;
    all.append(endBox);
    return all;
}

} // namespace

class TestWebFailurePaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionEnds_data();
    void sessionEnds();

private:
    SessionTable m_table{sessions()};
};

void TestWebFailurePaths::initTestCase()
{
    QString error;
    QVERIFY2(m_table.startAll(&error), qPrintable(error));
}

void TestWebFailurePaths::sessionEnds_data()
{
    m_table.addRows();
}

void TestWebFailurePaths::sessionEnds()
{
    QFETCH(QString, session);
    m_table.verify(session);
}

QTEST_GUILESS_MAIN(TestWebFailurePaths)
#include "tst_webfailurepaths.moc"
