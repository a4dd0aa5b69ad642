#include "platform/testing/FakeSpreadsheet.h"

#include <QFile>

namespace platform {

namespace {

QString text(const QVariant &value)
{
    return value.isValid() ? value.toString() : QString();
}

} // namespace

bool FakeSpreadsheet::open(const QString &path, QString &reason)
{
    if (failOpen || !QFile::exists(path)) {
        reason = QStringLiteral("the workbook cannot be opened");
        return false;
    }
    m_open = true;
    return true;
}

QList<Spreadsheet::Row> FakeSpreadsheet::readRows()
{
    QList<Row> rows;
    const QMap<QString, QVariant> &sheet = m_sheets[m_active];
    for (int r = 1; r < 32768; ++r) {
        const QString n = QString::number(r);
        rows.append({text(sheet.value(u'A' + n)), text(sheet.value(u'B' + n)), text(sheet.value(u'C' + n))});
        if (rows.last().a.isEmpty())
            break;
    }
    return rows;
}

void FakeSpreadsheet::writeCells(const QList<CellWrite> &cells)
{
    for (const CellWrite &cell : cells)
        m_sheets[m_active][cell.address.toUpper()] = cell.value;
}

void FakeSpreadsheet::calculateAll()
{
    ++calculations;
    QMap<QString, QVariant> &sheet = m_sheets[m_active];
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it)
        sheet[it.key()] = it.value()(sheet);
}

QStringList FakeSpreadsheet::readTexts(const QStringList &addresses)
{
    QStringList texts;
    for (const QString &address : addresses)
        texts.append(text(m_sheets[m_active].value(address.toUpper())));
    return texts;
}

bool FakeSpreadsheet::saveCopyAs(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("fake workbook");
    journal->saved.append(path);
    return true;
}

bool FakeSpreadsheet::activateSheet(const QString &name)
{
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            m_active = it.key();
            return true;
        }
    }
    return false;
}

bool FakeSpreadsheet::printActiveSheet()
{
    journal->printed.append(m_active);
    return true;
}

} // namespace platform
