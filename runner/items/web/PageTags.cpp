#include "runner/items/web/PageTags.h"

#include "platform/TextCodec.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkServices.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/FrameworkState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace runner::items {

Q_LOGGING_CATEGORY(lcPageTags, "sorvanta.pagetags")

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Pages are read as UTF-8 when they are valid UTF-8, otherwise as the
// system's ANSI code page, and the copy is written in the same encoding,
// so that a page's own charset declaration stays true.
struct PageText
{
    QString text;
    bool utf8 = true;
};

bool readPage(const QString &path, PageText &page)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        page.utf8 = false;
        page.text = platform::TextCodec::decode(bytes);
    } else {
        page.utf8 = true;
        page.text = text;
    }
    return true;
}

bool writePage(const QString &path, const PageText &page)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = page.utf8 ? page.text.toUtf8() : platform::TextCodec::encode(page.text);
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

QString PageTags::marker(const QString &stationCode)
{
    return QStringLiteral("_TEMP") + stationCode;
}

QString PageTags::copyFileName(const QString &fileName, const QString &stationCode)
{
    if (!fileName.contains(u'.'))
        return {};
    QString name = fileName;
    return name.replace(QStringLiteral("."), marker(stationCode) + u'.');
}

QString PageTags::copyPath(const QString &pagePath, const QString &stationCode)
{
    const QFileInfo info(pagePath);
    const QString name = copyFileName(info.fileName(), stationCode);
    if (name.isEmpty())
        return {};
    return info.dir().filePath(name);
}

bool PageTags::isCopy(const QString &path, const QString &stationCode)
{
    return QFileInfo(path).fileName().contains(marker(stationCode));
}

QString PageTags::applySubstitutionBlock(const QString &source)
{
    static const QString blockMarker = QStringLiteral("<!--sv.subs");
    static const QString keyword = QStringLiteral("sv.sub \"");
    const qsizetype start = source.indexOf(blockMarker);
    if (start < 0)
        return source;
    const qsizetype from = start + blockMarker.size();
    const qsizetype next = source.indexOf(blockMarker, from);
    const QString block = source.mid(from, next < 0 ? -1 : next - from);

    QString text = source;
    // Each entry replaces in the whole text, the values of the entries before
    // it included: one whose value holds its name triples the text. Beyond
    // this bound the entries left are not applied, and the page shown as it
    // stands then.
    const qsizetype limit = 4 * 1024 * 1024 + 2 * source.size();
    const QStringList pieces = block.split(keyword);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList parts = pieces.at(i).split(u'=');
        if (parts.size() < 2)
            continue;
        QString name = parts.at(0);
        name = name.remove(u'"').trimmed();
        QString value = parts.at(1);
        value.remove(u' ');
        qsizetype lineEnd = value.indexOf(u'\r');
        if (lineEnd < 0)
            lineEnd = value.indexOf(u'\n');
        if (lineEnd < 0 || value.size() <= 2)
            continue;
        value.truncate(lineEnd);
        // An empty name would match between every two characters.
        if (name.isEmpty())
            continue;
        const qsizetype grown = text.count(name, Qt::CaseInsensitive) * (value.size() - name.size());
        if (text.size() + grown > limit) {
            qCWarning(lcPageTags) << "substitutions from" << name << "on would make the page too large; not applied";
            break;
        }
        text.replace(name, value, Qt::CaseInsensitive);
    }
    return text;
}

QString PageTags::fontSizeText(float points, float factor)
{
    const double scaled = double(points) * double(factor);
    // nearbyint rounds halves to the even digit in the default rounding mode.
    const double tenths = std::nearbyint(scaled * 10.0);
    return QString::number(tenths / 10.0, 'g', 15) + QStringLiteral("pt");
}

QString PageTags::htmlColour(qint32 rgb)
{
    return u'#' + ColourToHtmlHex(QString::number(rgb));
}

QString PageTags::singleText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString PageTags::htmlEscape(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    return escaped.replace(u'\'', QStringLiteral("&#39;"));
}

QString PageTags::applyFixedTags(const QString &source)
{
    const SessionState &s = Session();
    const PreferenceSet &p = s.Preferences;
    const float factor = FrameworkState::instance().FontScaleFactor;
    static const ItemRecord none;
    const ItemRecord *current = FrameworkSession::currentRecord();
    const ItemRecord &r = current ? *current : none;

    auto esc = [](const QString &t) { return htmlEscape(t); };
    auto num = [](qint64 n) { return QString::number(n); };
    std::vector<std::pair<QString, QString>> tags = {
        {QStringLiteral("<sv.styles>"), s.WebStyleText},
        {QStringLiteral("<sv.subject>"), esc(s.Identity.SubjectId)},
        {QStringLiteral("<sv.condition>"), esc(s.Identity.ConditionCode)},
        {QStringLiteral("<sv.bgcolor>"), htmlColour(p.QuestionBackColour)},
        {QStringLiteral("<sv.font>"), esc(p.QuestionFont.Name)},
        {QStringLiteral("<sv.fontsize>"), fontSizeText(p.QuestionFont.Size, factor)},
        {QStringLiteral("<sv.color>"), htmlColour(p.QuestionTextColour)},
        {QStringLiteral("<sv.bgcolor2>"), htmlColour(p.ResponseBackColour)},
        {QStringLiteral("<sv.font2>"), esc(p.ResponseFont.Name)},
        {QStringLiteral("<sv.fontsize2>"), fontSizeText(p.ResponseFont.Size, factor)},
        {QStringLiteral("<sv.color2>"), htmlColour(p.ResponseTextColour)},
        {QStringLiteral("<sv.h>"), num(r.Height)},
        {QStringLiteral("<sv.w>"), num(r.Width)},
        {QStringLiteral("<sv.t>"), num(r.Top)},
        {QStringLiteral("<sv.l>"), num(r.Left)},
        {QStringLiteral("<sv.d>"), num(r.Duration)},
        {QStringLiteral("<sv.wording>"), FrameworkState::instance().Wording2Html},
        {QStringLiteral("<sv.varname>"), esc(r.VarName)},
    };
    for (int n = 1; n <= 12; ++n)
        tags.emplace_back(QStringLiteral("<sv.text%1>").arg(n), esc(r.TL[n]));
    for (int n = 1; n <= 12; ++n)
        tags.emplace_back(QStringLiteral("<sv.label%1>").arg(n), esc(r.PL[n]));
    for (int n = 1; n <= 12; ++n)
        tags.emplace_back(QStringLiteral("<sv.skipto%1>").arg(n), esc(r.Skip[n]));
    const std::vector<std::pair<QString, QString>> rest = {
        {QStringLiteral("<sv.bg>"), esc(r.BG.FileName)},
        {QStringLiteral("<sv.bg.t>"), num(r.BG.Top)},
        {QStringLiteral("<sv.bg.l>"), num(r.BG.Left)},
        {QStringLiteral("<sv.bg.w>"), num(r.BG.Width)},
        {QStringLiteral("<sv.bg.h>"), num(r.BG.Height)},
        {QStringLiteral("<sv.bs>"), esc(r.BS.FileName)},
        {QStringLiteral("<sv.bv>"), esc(r.BV.FileName)},
        {QStringLiteral("<sv.bv.t>"), num(r.BV.Top)},
        {QStringLiteral("<sv.bv.l>"), num(r.BV.Left)},
        {QStringLiteral("<sv.bv.w>"), num(r.BV.Width)},
        {QStringLiteral("<sv.bv.h>"), num(r.BV.Height)},
        {QStringLiteral("<sv.filename>"), esc(r.File)},
        {QStringLiteral("<sv.skipto>"), esc(r.SkipTo)},
        {QStringLiteral("<sv.goback>"), boolText(r.GoBackOk)},
        {QStringLiteral("<sv.seenyet>"), boolText(r.SeenYet)},
        {QStringLiteral("<sv.ttl>"), esc(r.TTL)},
        {QStringLiteral("<sv.p>"), esc(r.ParVal)},
        {QStringLiteral("<sv.$>"), esc(r.QuickStyle)},
        {QStringLiteral("<sv.c>"), esc(r.ComLinePar)},
        {QStringLiteral("<sv.k>"), num(r.Variables)},
        {QStringLiteral("<sv.m>"), esc(r.Mask)},
        {QStringLiteral("<sv.o>"), num(r.Onset)},
        {QStringLiteral("<sv.q>"), esc(r.Target)},
        {QStringLiteral("<sv.r.lo>"), singleText(r.RangeLo)},
        {QStringLiteral("<sv.r.hi>"), singleText(r.RangeHi)},
        {QStringLiteral("<sv.s>"), singleText(r.Spacing)},
        // The x code may be an item's password: a page never shows it.
        {QStringLiteral("<sv.x>"), QString()},
    };
    tags.insert(tags.end(), rest.begin(), rest.end());

    QString text = source;
    for (const auto &[tag, value] : tags)
        text.replace(tag, value, Qt::CaseInsensitive);
    return text;
}

QString PageTags::MakePageCopy(const QString &pagePath)
{
    const QFileInfo page(pagePath);
    const QString code = Session().Preferences.StationCode;
    if (!page.isFile() || isCopy(pagePath, code))
        return {};
    const QString copy = copyPath(page.absoluteFilePath(), code);
    if (copy.isEmpty()) {
        qCInfo(lcPageTags) << "page name without '.', shown without its tags:" << pagePath;
        return {};
    }
    PageText text;
    if (!readPage(page.absoluteFilePath(), text)) {
        qCWarning(lcPageTags) << "page cannot be read, shown as it stands:" << pagePath;
        return {};
    }
    text.text = applyFixedTags(applySubstitutionBlock(text.text));
    if (Session().ResponsesXLSActive == -1)
        FrameworkServices::instance().ReplaceTextXLSInPage(text.text);
    text.text += QStringLiteral("\r\n");
    if (!writePage(copy, text)) {
        qCWarning(lcPageTags) << "page copy cannot be written, page shown as it stands:" << copy;
        return {};
    }
    return copy;
}

} // namespace runner::items
