#include "support/StandInDocumentWindow.h"

#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "editor/shell/RecentFiles.h"
#include "editor/shell/frmMain.h"
#include "platform/Database.h"
#include "platform/DialogService.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

StandInDocumentWindow::StandInDocumentWindow(frmMain &main, EditorContext &, int documentNumber)
    : DocumentWindow(documentNumber), m_main(main), m_summary(new QLabel(this))
{
    setObjectName(QStringLiteral("frmDocument"));
    setProperty("Tag", QString::number(documentNumber));
    docfiles::DocumentRecord &record = docfiles::DocumentTable::instance().record(documentNumber);
    setWindowTitle(record.Caption);
    if (record.IsNew) {
        try {
            if (record.Kind == docfiles::DocumentKind::Experiment)
                docfiles::FileOperations::CreateExperimentFile(documentNumber, 1);
            else
                docfiles::FileOperations::CreateQuestionnaireFile(documentNumber, 1);
        } catch (const std::exception &) {
            // The window still opens; saving reports the missing working copy.
        }
    }
    auto *layout = new QVBoxLayout(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    layout->addWidget(m_summary);
    for (const char *name : {"Save", "SaveAs", "Ok"}) {
        auto *button = new QPushButton(QString::fromLatin1(name), this);
        button->setObjectName(QStringLiteral("bar") + QString::fromLatin1(name));
        const QString buttonName = QString::fromLatin1(name);
        connect(button, &QPushButton::clicked, this,
                [this, buttonName]() { Bar1_ButtonDown(buttonName, QStringLiteral("1")); });
        layout->addWidget(button);
    }
    resize(420, 220);
    refresh();
}

void StandInDocumentWindow::refresh()
{
    const docfiles::DocumentRecord &record = docfiles::DocumentTable::instance().record(documentNumber());
    int rows = 0;
    try {
        rows = platform::Database::open(record.WorkingPath, platform::Database::Mode::ReadOnly)
                   .openTable(QStringLiteral("Table1"))
                   .count();
    } catch (const platform::DatabaseError &) {
    }
    m_summary->setText(record.Caption + QStringLiteral("\n") + QString::number(rows) + QStringLiteral(" rows"));
}

void StandInDocumentWindow::Bar1_ButtonDown(const QString &buttonName, const QString &)
{
    docfiles::DocumentRecord &record = docfiles::DocumentTable::instance().record(documentNumber());
    if (buttonName != QLatin1String("Ok"))
        record.Modified = true;
    m_main.PlayClickSound(QStringLiteral("CLICK"));
    if (buttonName == QLatin1String("Save"))
        m_main.operations().SaveDocument(documentNumber(), false);
    else if (buttonName == QLatin1String("SaveAs"))
        m_main.operations().SaveDocumentAs(documentNumber());
    else if (buttonName == QLatin1String("Ok"))
        parentWidget() ? parentWidget()->close() : close();
    refresh();
}

void StandInDocumentWindow::closeEvent(QCloseEvent *event)
{
    docfiles::DocumentOperations &operations = m_main.operations();
    operations.setSaveSucceeded(true);
    const docfiles::DocumentRecord &record = docfiles::DocumentTable::instance().record(documentNumber());
    if (record.Modified) {
        const int answer = platform::MsgBox(QStringLiteral("Save ") + record.Title + QStringLiteral(" before closing?"),
                                            platform::Msg::YesNoCancel | platform::Msg::Question);
        if (answer == platform::Msg::Cancel) {
            event->ignore();
            return;
        }
        // Yes saves this window's own document, whichever window is active.
        if (answer == platform::Msg::Yes)
            operations.SaveDocument(documentNumber(), true);
        if (answer == platform::Msg::Yes && !operations.saveSucceeded()) {
            event->ignore();
            return;
        }
    }
    if (RecentFiles::addClosedDocument(record.Caption))
        m_main.LoadRecentFilesMenu();
    event->accept();
}

DocumentWindow *StandInDocumentWindowFactory::createDocumentWindow(frmMain &main, EditorContext &context,
                                                                   int documentNumber)
{
    return new StandInDocumentWindow(main, context, documentNumber);
}

} // namespace editor
