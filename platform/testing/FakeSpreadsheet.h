#pragma once

#include "platform/Spreadsheet.h"

namespace platform {

// A workbook in memory for tests: cells by sheet and address; column C may
// be a formula over the sheet, evaluated by calculateAll().
class FakeSpreadsheet final : public Spreadsheet
{
public:
    bool open(const QString &path, QString &reason) override;
    bool isOpen() const override { return m_open; }
    QList<Row> readRows() override;
    void writeCells(const QList<CellWrite> &cells) override;
    void calculateAll() override;
    QStringList readTexts(const QStringList &addresses) override;
    bool saveCopyAs(const QString &path) override;
    bool activateSheet(const QString &name) override;
    bool printActiveSheet() override;
    void close() override
    {
        m_open = false;
        journal->closed = true;
    }

    // The active sheet's cells; set before open() or at any time.
    QMap<QString, QVariant> &cells() { return m_sheets[m_active]; }
    QMap<QString, QMap<QString, QVariant>> m_sheets{{QStringLiteral("Sheet1"), {}}};
    QString m_active = QStringLiteral("Sheet1");
    // Column-C formulas: address -> function of the sheet's cells.
    QMap<QString, std::function<QVariant(const QMap<QString, QVariant> &)>> formulas;
    bool failOpen = false;
    int calculations = 0;
    // The engine ends as if it had crashed.
    void crash() { m_open = false; }
    // What the engine did, kept by the test beyond the engine's life.
    struct Journal
    {
        QStringList saved;   // copies saved, in order
        QStringList printed; // sheets printed, in order
        bool closed = false;
    };
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

private:
    bool m_open = false;
};

} // namespace platform
