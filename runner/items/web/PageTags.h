#pragma once

#include <QString>

namespace runner::items {

// The copies of a custom page that the web-page item window shows in place
// of the researcher's file: the page's own "<!--sv.subs" entries, then the
// fixed "<sv.…>" tags, then (with a response workbook) the workbook's names,
// replaced by the values of the current item and session.
class PageTags
{
public:
    // "_TEMP" + the machine code exactly as held (three characters, blank-padded).
    static QString marker(const QString &stationCode);
    // Every "." of a file name (no folder) gets the marker before it; empty
    // for a name without ".", whose copy would be the page itself.
    static QString copyFileName(const QString &fileName, const QString &stationCode);
    // The copy beside the page: only the file name changes, never a folder.
    // Empty when the page gets no copy.
    static QString copyPath(const QString &pagePath, const QString &stationCode);

    // The page's own entries of its first "<!--sv.subs" block, applied to the
    // whole text.
    static QString applySubstitutionBlock(const QString &text);
    // The fixed tags in their order, from the current item record, the
    // session and the preferences. Inserted values are HTML-escaped, except
    // the style text and the wording, which the researcher writes as markup
    // (the wording's inserted answers are escaped).
    static QString applyFixedTags(const QString &text);

    // A font size times the font scale factor, to one decimal (halves to
    // the even digit), + "pt".
    static QString fontSizeText(float points, float factor);
    // "#" + the red, green and blue bytes of a Windows RGB number.
    static QString htmlColour(qint32 rgb);
    // Shortest decimal text of a single-precision number.
    static QString singleText(float value);
    // Text made safe to stand in HTML text and in quoted attribute values.
    static QString htmlEscape(const QString &text);

    // Writes the copy of a local page and returns its path; empty when the
    // page is shown as it stands (no existing local file, already a copy, a
    // name without ".", unreadable page or a copy that cannot be written).
    static QString MakePageCopy(const QString &pagePath);
    // Whether a path names a page copy (its file name holds the marker).
    static bool isCopy(const QString &path, const QString &stationCode);
};

} // namespace runner::items
