#pragma once

#include "platform/Spreadsheet.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace output {

// The experiment's response workbook "responses.xls", held open (never
// shown) in a spreadsheet engine for the whole session: each item's answers
// and times go into column B of the rows that column A names them by,
// column C (after recalculation) may name the next item, item texts show
// column-B values through "<name>" tags, and at the end the filled workbook
// is copied into the reports folder and its marked sheets printed. The
// workbook itself is never saved.
class ResponseWorkbook
{
public:
    ResponseWorkbook();
    ~ResponseWorkbook();

    // Starts the engine and opens the workbook; on failure shows the load
    // message and the session goes on without the workbook.
    void Load();
    // Report copies, prints, close without saving.
    void Unload();
    void UpdateResponsesXLS(const QString &varName);
    // Replaces the workbook's tags in a text; a text stays as it is while no
    // workbook is open. In a web page (html) the values are HTML-escaped.
    QString ReplaceTextXLS(QString &text, bool html = false);

    bool isOpen() const;
    QStringList printSheets() const { return m_printSheets; }

    // "_0" + i below 10, else "_" + i.
    static QString suffix(int column);
    static QString reportsFolder();
    static QString loadMessage(const QString &reason);
    static QString lostMessage();
    // The three-line page that opens a report copy at once.
    static QString redirectPage(const QString &copyName);
    // A subject code or variable name may stand in a file name: it holds no
    // folder separator, no "..", no quote and no control character.
    static bool safeInFileName(const QString &text);

    // The session's workbook (null outside a session with one).
    static ResponseWorkbook *current();

private:
    // Whether the engine still holds the workbook; tells once when it ended.
    bool stillOpen();

    std::unique_ptr<platform::Spreadsheet> m_sheet;
    bool m_lostReported = false;
    bool m_printSheetsCollected = false;
    QStringList m_printSheets;
};

} // namespace output
