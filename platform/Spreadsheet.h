#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {

// A spreadsheet engine holding one workbook open, never shown. Cells are
// named by address ("B7") on the active sheet. Reads and writes come in
// batches, since every call may cross into another process.
class Spreadsheet
{
public:
    struct Row
    {
        QString a; // column A as text
        QString b; // column B as text
        QString c; // column C as text
    };
    struct CellWrite
    {
        QString address;
        QVariant value; // a number, a text (stays a text), or empty (the cell is cleared)
    };

    virtual ~Spreadsheet() = default;
    // Opens the workbook with its first worksheet active. On failure returns
    // false with a reason a researcher can act on.
    virtual bool open(const QString &path, QString &reason) = 0;
    virtual bool isOpen() const = 0;
    // Rows 1, 2, ... up to and including the first whose column A is empty.
    virtual QList<Row> readRows() = 0;
    virtual void writeCells(const QList<CellWrite> &cells) = 0;
    // Recalculates every formula of the workbook.
    virtual void calculateAll() = 0;
    // The cells' displayed texts, as their number formats show them.
    virtual QStringList readTexts(const QStringList &addresses) = 0;
    // Saves a copy in the Excel 97 format, or as a web page for a path
    // ending ".htm" or ".html"; the open workbook stays as it is.
    virtual bool saveCopyAs(const QString &path) = 0;
    virtual bool activateSheet(const QString &name) = 0;
    virtual bool printActiveSheet() = 0;
    // Closes the workbook without saving it and ends the engine.
    virtual void close() = 0;

    // The spreadsheet engine of this platform (LibreOffice Calc); tests may
    // install a factory of their own.
    static std::unique_ptr<Spreadsheet> create();
    static void setFactory(std::function<std::unique_ptr<Spreadsheet>()> factory); // empty restores Calc
};

} // namespace platform
