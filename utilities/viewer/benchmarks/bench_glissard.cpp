// Opens an on-line rating file of 2,000 ratings of 600 seconds each and
// plots the mean of all of them, as a plot window does when it opens.
#include "utilities/viewer/fPlot.h"
#include "utilities/viewer/frmMDI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineSeries>
#include <QTemporaryDir>

#include <cstdio>

using namespace glissard;

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mood_online.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    for (int line = 0; line < 2000; ++line) {
        QByteArray text =
            QByteArray::number(1000 + line) + "," + QByteArray::number(line % 4) + ",'12/27/2026','10:15:00',1,9,600,";
        for (int s = 0; s < 600; ++s) {
            text += (s % 97 == 0) ? QByteArray("-1") : QByteArray::number(1 + (line * 7 + s) % 800 / 100.0, 'f', 2);
            text += s == 599 ? "\r\n" : ",";
        }
        file.write(text);
    }
    file.close();
    std::printf("file: %lld bytes\n", static_cast<long long>(file.size()));
    {
        QElapsedTimer timer;
        timer.start();
        RatingFile ratings;
        readRatingFile(path, ratings);
        std::printf("reading alone: %lld ms\n", static_cast<long long>(timer.elapsed()));
    }
    for (int run = 0; run < 3; ++run) {
        frmMDI window;
        window.show();
        QElapsedTimer timer;
        timer.start();
        fPlot *plot = window.openFile(path);
        const qint64 read = timer.elapsed();
        QApplication::processEvents();
        std::printf("open, read and plot 2000 x 600 s: %lld ms (shown after %lld ms), %lld points\n",
                    static_cast<long long>(read), static_cast<long long>(timer.elapsed()),
                    static_cast<long long>(plot->series()->count()));
    }
    return 0;
}
