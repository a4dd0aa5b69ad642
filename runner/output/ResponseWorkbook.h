#pragma once

#include "platform/Spreadsheet.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace runner::output {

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
    // Calc ended under the session: it was started again, or could not be.
    static QString restartedMessage();
    static QString lostMessage();
    // What goes into a cell for an answer, a time or a code: numbers stay
    // numbers, and a text only when it is wholly a decimal number as the
    // runner writes one ("12", "-2.5", "1E+20"); every other text ("Nan",
    // "inf", "1_000", " 7") stays a text.
    static QVariant cellValue(const QVariant &value);
    // The three-line page that opens a report copy at once.
    static QString redirectPage(const QString &copyName);

    // The session's workbook (null outside a session with one).
    static ResponseWorkbook *current();

private:
    // Whether the engine holds the workbook (after a restart, when it had ended).
    bool stillOpen();
    // The engine ended: starts it again on the workbook with every cell
    // this session has written, or ends the workbook's part of the session.
    // Tells the experimenter once for each outcome.
    bool restart();
    void writeCells(const QList<platform::Spreadsheet::CellWrite> &cells);
    // One request to the engine; when the engine has ended under it, the
    // engine is started again and the request made once more.
    template <typename Request> auto ask(Request request) -> decltype(request());

    std::unique_ptr<platform::Spreadsheet> m_sheet;
    QString m_path;
    // Every cell written in this session, by address: what a restarted
    // engine needs to hold the workbook as it stood.
    QMap<QString, QVariant> m_written;
    int m_restarts = 0;
    bool m_restartReported = false;
    bool m_lostReported = false;
    bool m_lost = false;
    bool m_printSheetsCollected = false;
    QStringList m_printSheets;
};

} // namespace runner::output
