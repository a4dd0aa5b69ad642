#include "platform/ExcelWorkbook.h"

#include <freexl.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <new>

namespace platform {

namespace {

using Kind = DatabaseErrorKind;

DatabaseError notAWorkbook()
{
    return DatabaseError(Kind::NotADatabase, QStringLiteral("External table is not in the expected format."), 3274);
}

// freexl wants its handle closed even after a failed open.
class Handle
{
public:
    Handle() = default;
    ~Handle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    const void **address() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

void check(int result)
{
    if (result == FREEXL_OK)
        return;
    if (result == FREEXL_INSUFFICIENT_MEMORY)
        throw std::bad_alloc();
    throw notAWorkbook();
}

unsigned int info(const Handle &workbook, unsigned short what)
{
    unsigned int value = 0;
    check(freexl_get_info(workbook.get(), what, &value));
    return value;
}

QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

QVariant cellValue(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return utf8(cell.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(utf8(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(utf8(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(utf8(cell.value.text_value), Qt::ISODate);
    default:
        return QVariant();
    }
}

unsigned short chooseSheet(const Handle &workbook, const QString &table)
{
    const unsigned int sheets = info(workbook, FREEXL_BIFF_SHEET_COUNT);
    if (sheets == 0 || sheets == FREEXL_UNKNOWN)
        throw DatabaseError(Kind::TableNotFound,
                            QStringLiteral("Cannot find the input table or query '") + table + QStringLiteral("'."));
    for (unsigned int i = 0; i < sheets && i <= 0xFFFF; ++i) {
        const char *name = nullptr;
        check(freexl_get_worksheet_name(workbook.get(), static_cast<unsigned short>(i), &name));
        if (utf8(name).compare(table, Qt::CaseInsensitive) == 0)
            return static_cast<unsigned short>(i);
    }
    return 0;
}

} // namespace

Recordset ExcelWorkbook::readTable(const QString &path, const QString &table)
{
    const QFileInfo file(path);
    if (!file.exists())
        throw DatabaseError(Kind::FileNotFound, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
    if (!file.isFile())
        throw notAWorkbook();

    Handle workbook;
    const int opened = freexl_open(QFile::encodeName(path).constData(), workbook.address());
    if (opened == FREEXL_FILE_NOT_FOUND)
        throw DatabaseError(Kind::FileNotFound, QStringLiteral("Could not find file '") + path + QStringLiteral("'."));
    check(opened);
    if (info(workbook, FREEXL_BIFF_PASSWORD) == FREEXL_BIFF_OBFUSCATED)
        throw DatabaseError(Kind::NotADatabase, QStringLiteral("Not a valid password."), 3031);

    check(freexl_select_active_worksheet(workbook.get(), chooseSheet(workbook, table)));
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    check(freexl_worksheet_dimensions(workbook.get(), &rowCount, &columnCount));

    QVector<QVariantList> cells;
    int usedColumns = 0;
    for (unsigned int r = 0; r < rowCount; ++r) {
        QVariantList row;
        row.reserve(columnCount);
        int lastUsed = 0;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            check(freexl_get_cell_value(workbook.get(), r, c, &cell));
            row.append(cellValue(cell));
            if (!row.constLast().isNull())
                lastUsed = c + 1;
        }
        // The header row stays even when empty: it is the first row of the sheet.
        if (lastUsed == 0 && r > 0)
            continue;
        usedColumns = std::max(usedColumns, lastUsed);
        cells.append(std::move(row));
    }
    if (cells.isEmpty())
        return Recordset();

    QStringList fields;
    const QVariantList &header = cells.constFirst();
    for (int c = 0; c < usedColumns; ++c) {
        const QVariant &name = header.at(c);
        fields.append(name.isNull() ? QStringLiteral("F") + QString::number(c + 1) : name.toString());
    }
    QVector<QVariantList> records;
    records.reserve(cells.size() - 1);
    for (qsizetype r = 1; r < cells.size(); ++r)
        records.append(cells.at(r).mid(0, usedColumns));
    return Recordset(std::move(fields), std::move(records));
}

} // namespace platform
