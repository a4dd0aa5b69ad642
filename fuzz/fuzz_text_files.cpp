// Fuzz target for the small text files of the experiment and program
// folders; the first byte chooses the reader, the rest is the file:
// 0 "comport.txt", 1 "browser.txt", 2 "missing.txt", 3 a style file
// ("sv.styles.txt", read by lines), 4 a page's substitution block,
// 5 a playlist, 6 the joystick calibration ("settings.txt").
#include "FuzzCheck.h"
#include "controls/video/Playlist.h"
#include "platform/TextCodec.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/NumberRules.h"
#include "runner/items/measure/ComPortConfig.h"
#include "runner/items/measure/JoystickCalibration.h"
#include "runner/items/web/BrowserButtons.h"
#include "runner/items/web/PageTags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace runner::engine;
using namespace runner::items;

namespace {

// The file's lines as the runner reads them, through a real file.
QStringList readLines(const QByteArray &bytes)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz_text_XXXXXX")
                                                                       : QDir::tempPath() + u"/fuzz_text_XXXXXX");
    const QString path = dir.filePath(QStringLiteral("file.txt"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    file.close();
    QStringList lines;
    FUZZ_CHECK(platform::TextCodec::readLines(path, lines));
    return lines;
}

void comPort(const QByteArray &bytes)
{
    const QStringList lines = readLines(bytes);
    const ComPortConfig config = ComPortConfig::parse(lines);
    for (int code = 0; code <= 257; ++code)
        config.mapEntry(code);
    // What the response box may send: every line of the file, and the codes.
    for (const QString &line : lines) {
        const int key = config.keyFor(line);
        FUZZ_CHECK(key >= 0 && key <= 12);
    }
    for (int code = -1; code <= 257; ++code) {
        const int key = config.keyFor(QString::number(code));
        FUZZ_CHECK(key >= 0 && key <= 12);
    }
    ComPortConfig::Line line;
    if (ComPortConfig::parseSettings(config.settings(), line))
        FUZZ_CHECK(line.baud > 0);
}

void browser(const QByteArray &bytes)
{
    const QStringList shown = BrowserButtons::fromLines(readLines(bytes));
    qsizetype at = -1;
    for (const QString &button : shown) {
        const qsizetype place = BrowserButtons::all().indexOf(button);
        FUZZ_CHECK(place > at);
        at = place;
    }
}

void missing(const QByteArray &bytes)
{
    const QString code = MissingValueCode(readLines(bytes));
    FUZZ_CHECK(!code.isEmpty() && !code.contains(u','));
    FUZZ_CHECK(code == u"99" || NumberRules::LeadingNumber(code) != 0);
}

void style(const QByteArray &bytes)
{
    const QStringList lines = readLines(bytes);
    const QString text = platform::TextCodec::decode(bytes);
    FUZZ_CHECK(lines.size() == text.count(u'\n') + (text.isEmpty() || text.endsWith(u'\n') ? 0 : 1));
    QString style;
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(u'\n'));
        style += line + u'\n';
    }
}

void substitution(const QByteArray &bytes)
{
    PageTags::applySubstitutionBlock(platform::TextCodec::decode(bytes));
}

void playlist(const QByteArray &bytes)
{
    for (const QString &entry : ovidane::Playlist::entries(bytes))
        FUZZ_CHECK(!entry.trimmed().isEmpty() && !entry.contains(u'\n'));
}

void calibration(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    qint32 left = 0;
    qint32 right = 0;
    JoystickCalibration::parse(end < 0 ? bytes : bytes.left(end + 1), left, right);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    switch (data[0] % 7) {
    case 0:
        comPort(bytes);
        break;
    case 1:
        browser(bytes);
        break;
    case 2:
        missing(bytes);
        break;
    case 3:
        style(bytes);
        break;
    case 4:
        substitution(bytes);
        break;
    case 5:
        playlist(bytes);
        break;
    case 6:
        calibration(bytes);
        break;
    }
    return 0;
}
