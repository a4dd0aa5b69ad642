// The choice windows as participants see them with the installed files: the
// default preference file and the installed message texts. Every caption
// must be readable in full, and every part of a window must stand out from
// the window's background.
#include "support/ChoiceFixture.h"

#include "runner/engine/MessageLoader.h"
#include "runner/items/choice/fMultResp.h"
#include "runner/items/choice/fRank.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/choice/fThoughtListing.h"
#include "runner/items/choice/fThoughtRate.h"
#include "runner/shell/PreferenceFile.h"

#include <QLabel>
#include <QTest>

using namespace runner::engine;
using namespace runner::items;
using namespace runner::shell;

using namespace Qt::Literals::StringLiterals;

namespace {

// The sample's kinds of item, with the wording and labels of its documents.
QPointer<QWidget> loadWindow(ChoiceFixture &f, const QString &kind)
{
    ItemRecord &r = f.item(1);
    r.Wording = r.Wording2 = u"How pleasant do you feel right now?"_s;
    if (kind == u"fScale") {
        r.Type = u"scale response"_s;
        r.ParVal = u"7"_s;
        r.TL[1] = u"Not at all"_s;
        r.TL[4] = u"Moderately"_s;
        r.TL[7] = u"Extremely"_s;
        return f.load<fScale>().data();
    }
    if (kind == u"fMultResp") {
        r.Type = u"multiple response"_s;
        r.ParVal = u"6"_s;
        const QStringList options{u"Exercise"_s, u"Reading"_s,         u"Cooking"_s,
                                  u"Music"_s,    u"Meeting friends"_s, u"None of these"_s};
        for (int k = 1; k <= options.size(); ++k)
            r.TL[size_t(k)] = options.at(k - 1);
        return f.load<fMultResp>().data();
    }
    if (kind == u"fRank") {
        r.Type = u"ranking"_s;
        r.ParVal = u"3"_s;
        r.TL[1] = u"Apple"_s;
        r.TL[2] = u"Pear"_s;
        r.TL[3] = u"Plum"_s;
        return f.load<fRank>().data();
    }
    if (kind == u"fThoughtListing") {
        r.Type = u"thought listing"_s;
        r.VarName = u"list1"_s;
        r.ParVal = u"4"_s;
        r.Wording = r.Wording2 = u"List your thoughts about the picture."_s;
        return f.load<fThoughtListing>().data();
    }
    SessionState &s = Session();
    s.ThoughtListingCount = 1;
    s.ThoughtListingName = QStringList{QString(), u"list1"_s};
    s.ThoughtCount = QList<qint16>{0, 1};
    s.ThoughtTexts = Array2D<QString>(1, 4);
    s.ThoughtTexts(1, 1) = u"The colours of the sky were lovely"_s;
    s.RatedListing = 1;
    r.Type = u"thought rating"_s;
    r.ParVal = u"5"_s;
    r.Target = u"list1"_s;
    r.TL[1] = u"Not convincing"_s;
    r.TL[5] = u"Very convincing"_s;
    return f.load<fThoughtRate>().data();
}

} // namespace

class TestInstalledLook : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_fixture.reset(); }
    void captionsReadableInFull_data();
    void captionsReadableInFull();
    void rankingColumnStandsOut();

private:
    std::unique_ptr<ChoiceFixture> m_fixture;
};

void TestInstalledLook::init()
{
    m_fixture = std::make_unique<ChoiceFixture>();
    SessionState &s = Session();
    QCOMPARE(PreferenceFile::read(QStringLiteral(SUITE_OUTPUT_DIR "/styles/default.svp"), s.Preferences, true),
             PreferenceFile::Result::Ok);
    QVERIFY(LoadMessages()); // the installed message texts
    m_fixture->present(1);
}

void TestInstalledLook::captionsReadableInFull_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"fScale", "fMultResp", "fRank", "fThoughtListing", "fThoughtRate"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestInstalledLook::captionsReadableInFull()
{
    QFETCH(QString, kind);
    QPointer<QWidget> window = loadWindow(*m_fixture, kind);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    if (auto *rank = qobject_cast<fRank *>(window.data()))
        QTRY_VERIFY(rank->laidOut());
    int checked = 0;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().trimmed().isEmpty() || label->pixmap().isNull() == false)
            continue;
        const QSize needed =
            label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
        QVERIFY2(needed.width() <= label->width() + 1 && needed.height() <= label->height() + 1,
                 qPrintable(QStringLiteral("%1 \"%2\": %3x%4 shown, %5x%6 needed")
                                .arg(label->objectName(), label->text())
                                .arg(label->width())
                                .arg(label->height())
                                .arg(needed.width())
                                .arg(needed.height())));
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestInstalledLook::rankingColumnStandsOut()
{
    QPointer<QWidget> window = loadWindow(*m_fixture, u"fRank"_s);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *rank = qobject_cast<fRank *>(window.data());
    QTRY_VERIFY(rank->laidOut());
    // The column drawn into the window, against the window's own background.
    const QWidget *column = rank->Shape2();
    const QImage picture = rank->Picture1()->grab().toImage();
    const int background = qGray(rank->Picture1()->palette().color(QPalette::Window).rgb());
    int standingOut = 0;
    const QRect area = column->geometry() & picture.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            standingOut += qAbs(qGray(picture.pixel(x, y)) - background) > 60 ? 1 : 0;
    // Its outline at least: the four sides of the column.
    QVERIFY2(standingOut >= area.width() + area.height(), qPrintable(QString::number(standingOut)));
}

QTEST_MAIN(TestInstalledLook)
#include "tst_installedlook.moc"
