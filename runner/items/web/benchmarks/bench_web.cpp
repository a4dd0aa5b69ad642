// Web-page item: item start to the page's first paint, for a custom page of
// 200 KB holding 20 tags (the copy with its tags is part of the time).
// Document item: item start to the first page shown, for a 10-page ".odt".
#include "support/FrameworkFixture.h"

#include "runner/items/web/LibreOffice.h"
#include "runner/items/web/WebWindows.h"
#include "runner/items/web/fDocument.h"
#include "runner/items/web/fHtml.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfDocument>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace runner::engine;
using namespace runner::items;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString evaluate(QWebEngineView *view, const QString &script)
{
    QString result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        done = true;
    });
    while (!done)
        QTest::qWait(1);
    return result;
}

void writePage(const QString &path)
{
    QByteArray page = "<html><head><style>body{font-family:'<sv.font>';font-size:<sv.fontsize>}</"
                      "style></head><body>";
    const char *tags[] = {"<sv.subject>", "<sv.condition>", "<sv.bgcolor>", "<sv.color>", "<sv.font2>"};
    for (int i = 0; i < 20; ++i)
        page += QByteArray("<p>") + tags[i % 5] + "</p>";
    page += "<p id='first'>first</p>";
    while (page.size() < 200 * 1024)
        page += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
                "tempor.</p>\n";
    page += "</body></html>";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(page);
}

double pageToFirstPaint(FrameworkFixture &fixture)
{
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer elapsed;
    elapsed.start();
    QPointer<fHtml> window = new fHtml;
    window->Load();
    // The first paint as Chromium times it, on the same wall clock.
    QString paint;
    while (paint.isEmpty() || paint == u"0") {
        paint =
            evaluate(window->browser(), QStringLiteral("(function(){var e=performance.getEntriesByName('first-paint');"
                                                       "return e.length && location.href.indexOf('_TEMP')>=0"
                                                       " ? performance.timeOrigin + e[0].startTime : 0;})()"));
        if (elapsed.elapsed() > 20000)
            return -1;
    }
    const double ms = paint.toDouble() - double(start);
    window->Unload();
    fixture.services.calls.clear();
    QTest::qWait(20);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    WebWindows::PrepareBrowserEngine();
    QApplication app(argc, argv);
    FrameworkFixture fixture;
    fixture.item(1).Type = QStringLiteral("custom");
    Session().Identity.SubjectId = QStringLiteral("S1");
    const QString folder = fixture.folder.path();
    writePage(QDir(folder).filePath(QStringLiteral("big.htm")));
    Session().PageFile = QStringLiteral("big.htm");
    Session().PageDuration = 0;

    pageToFirstPaint(fixture); // the browser's own start is not the item's
    std::vector<double> paints;
    for (int i = 0; i < 50; ++i)
        paints.push_back(pageToFirstPaint(fixture));
    std::printf("web page (200 KB, 20 tags): item start to first paint, median of 50: %.1f ms (min "
                "%.1f, max %.1f)\n",
                median(paints), *std::min_element(paints.begin(), paints.end()),
                *std::max_element(paints.begin(), paints.end()));

    if (!LibreOffice::installed()) {
        std::printf("document: LibreOffice is not installed\n");
        return 0;
    }
    // Ten pages of text, made into ".odt" by LibreOffice.
    QFile text(QDir(folder).filePath(QStringLiteral("long.txt")));
    text.open(QIODevice::WriteOnly);
    for (int line = 0; line < 600; ++line)
        text.write(QByteArray("Line ") + QByteArray::number(line) + " of a document of ten pages.\n");
    text.close();
    QProcess convert;
    QStringList arguments = LibreOffice::convertArguments(text.fileName(), folder);
    arguments[arguments.indexOf(QStringLiteral("pdf"))] = QStringLiteral("odt");
    convert.start(LibreOffice::program(), arguments);
    convert.waitForFinished(120000);
    Session().DocumentFile = QStringLiteral("long.odt");
    Session().DocumentDuration = 0;
    fixture.item(1).Type = QStringLiteral("word document");
    std::vector<double> shown;
    int pages = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer elapsed;
        elapsed.start();
        QPointer<fDocument> window = new fDocument;
        window->Load();
        while (window && !window->documentShown() && elapsed.elapsed() < 60000)
            QTest::qWait(5);
        shown.push_back(double(elapsed.elapsed()));
        pages = window ? window->document()->pageCount() : 0;
        if (window)
            window->Unload();
        QTest::qWait(20);
    }
    std::printf("document (%d pages): item start to first page shown, median of 5: %.0f ms (min "
                "%.0f, max %.0f)\n",
                pages, median(shown), *std::min_element(shown.begin(), shown.end()),
                *std::max_element(shown.begin(), shown.end()));
    return 0;
}
