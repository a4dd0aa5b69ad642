// Fuzz target for the viewer's on-line rating files: the ratings read from
// the stream of fields, the mean curve of them and its statistics.
#include "FuzzCheck.h"
#include "utilities/viewer/RatingData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>

using namespace glissard;

namespace {

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_rating_XXXXXX")
                                                                       : QDir::tempPath() + u"/fuzz_rating_XXXXXX");
    const QString path = dir.filePath(QStringLiteral("ratings_online.csv"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    RatingFile file;
    readRatingFile(path, file);
    FUZZ_CHECK(file.Mean.size() == file.MaxSeconds);
    for (RatingLine &line : file.Lines) {
        FUZZ_CHECK(line.Values.size() == line.Seconds && line.Seconds <= file.MaxSeconds);
        FUZZ_CHECK(file.Conditions.contains(line.Condition));
        line.Selected = line.Index % 2 == 1;
    }
    const QList<double> mean = meanCurve(file);
    FUZZ_CHECK(mean.size() == file.MaxSeconds);
    const int from = size > 0 ? int(data[0]) - 8 : 1;
    rangeStats(mean, from, from + int(size % 40));
    rangeStats(mean, 1, file.MaxSeconds);
    return 0;
}
