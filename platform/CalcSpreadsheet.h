#pragma once

#include "platform/Spreadsheet.h"

#include <QJsonObject>
#include <QProcess>

#include <memory>

namespace platform {

// The workbook engine: LibreOffice Calc, started headless once for the
// workbook it holds, driven over its UNO bridge by a small helper (Python's
// UNO binding, which Debian ships with LibreOffice) that answers one JSON
// request per line. The workbook is opened read-only, so that it is taken
// from no one. Numbers are written as numbers and texts as texts, never as
// formulas. When Calc ends under it (a crash, a kill), isOpen() turns false
// at the first request that finds it gone.
class CalcSpreadsheet final : public Spreadsheet
{
public:
    CalcSpreadsheet();
    ~CalcSpreadsheet() override;

    bool open(const QString &path, QString &reason) override;
    bool isOpen() const override { return m_open; }
    QList<Row> readRows() override;
    void writeCells(const QList<CellWrite> &cells) override;
    void calculateAll() override;
    QStringList readTexts(const QStringList &addresses) override;
    bool saveCopyAs(const QString &path) override;
    bool activateSheet(const QString &name) override;
    bool printActiveSheet() override;
    void close() override;

    // Prints go to PDF files "<sheet>.pdf" in this folder instead of the
    // default printer (tests).
    static void setPrintFolder(const QString &folder);
    // The programs the engine needs; empty when one is missing.
    static QString officeProgram();
    static QString pythonProgram();

private:
    QJsonObject request(const QJsonObject &message, int timeoutMs = 20000);

    std::unique_ptr<QProcess> m_helper;
    bool m_open = false;
};

} // namespace platform
