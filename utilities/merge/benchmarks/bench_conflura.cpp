// Merges 20 and then 200 files of 10,000 lines each and reports the time and
// the process's peak resident memory after each run: the merge streams, so
// the peak must not grow with the total size.
#include "utilities/merge/MergeFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace conflura;

namespace {

qint64 peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QByteArray body = "Subject,Trial,Item,Response,RT\r\n";
    for (int line = 1; line < 10000; ++line)
        body += "S017," + QByteArray::number(line) + ",Q" + QByteArray::number(line % 40) + ",3," +
                QByteArray::number(400 + line % 900) + "\r\n";
    QByteArray list;
    for (int i = 0; i < 200; ++i) {
        const QString path = dir.filePath(QStringLiteral("session%1.csv").arg(i, 3, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
            return 1;
        list += path.toUtf8() + "\r\n";
        if (i == 19 || i == 199) {
            QFile listFile(dir.filePath(QStringLiteral("list.txt")));
            if (!listFile.open(QIODevice::WriteOnly))
                return 1;
            listFile.write(list);
            listFile.close();
            const QString output = dir.filePath(QStringLiteral("merged.csv"));
            const qint64 before = peakKiB();
            QElapsedTimer timer;
            timer.start();
            const MergeOutcome outcome = mergeFiles(listFile.fileName(), output, false, [](const QString &text) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            });
            const qint64 ms = timer.elapsed();
            std::printf("merge %3d files x 10000 lines (%lld MB): %lld ms, peak RSS %lld KiB (before %lld KiB)%s\n",
                        i + 1, static_cast<long long>(QFileInfo(output).size() >> 20), static_cast<long long>(ms),
                        static_cast<long long>(peakKiB()), static_cast<long long>(before),
                        outcome.written ? "" : " FAILED");
        }
    }
    return 0;
}
