#pragma once

#include "docfiles/DocumentHost.h"
#include "docfiles/DocumentKind.h"
#include "docfiles/DocumentOperations.h"
#include "docfiles/WorkingFolder.h"
#include "platform/DialogService.h"
#include "platform/testing/ScriptedDialogService.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace lifecycle {

// The main window as the document store sees it, recording what it is told.
class FakeDocumentHost : public docfiles::DocumentHost
{
public:
    void setStatusText(const QString &text) override { statusTexts.append(text); }
    void setStatusTimerEnabled(bool enabled) override { timerSwitches.append(enabled); }
    QString dialogFolder() const override { return folder; }
    void setDialogFolder(const QString &value) override { folder = value; }
    bool useFullPaths() const override { return fullPaths; }
    bool useRelativePaths() const override { return relativePaths; }
    const QList<docfiles::FileCategoryRecord> &fileCategories() const override { return categories; }
    void createDocumentWindow(int documentNumber) override { windows.append(documentNumber); }
    void setDocumentWindowCaption(int documentNumber, const QString &caption) override
    {
        captions.append(QString::number(documentNumber) + QLatin1Char(':') + caption);
    }

    QStringList statusTexts;
    QList<bool> timerSwitches;
    QString folder;
    bool fullPaths = false;
    bool relativePaths = true;
    QList<docfiles::FileCategoryRecord> categories;
    QList<int> windows;
    QStringList captions;
};

// One editor's document store in a throw-away folder: the installed "temp"
// folder, a folder for documents, the settings store and scripted dialogs.
class Environment
{
public:
    Environment();
    ~Environment();

    QString temp() const; // the editor's installed "temp"
    QString documents() const;
    QString document(const QString &name) const; // a path in documents()

    // A current document made by the creation code, with rows default rows.
    QString createDocument(const QString &name, docfiles::DocumentKind kind, int rows);
    // A database built from an SQL fixture of tests/data.
    QString buildFromSql(const QString &fixture, const QString &name);

    // Opens an existing file; returns the record number (0: nothing opened).
    int open(const QString &path);

    platform::ScriptedDialogService dialogs;
    FakeDocumentHost host;
    std::unique_ptr<docfiles::WorkingFolder> workingFolder;
    std::unique_ptr<docfiles::DocumentOperations> operations;

private:
    QTemporaryDir m_root;
};

QByteArray fileBytes(const QString &path);
QStringList filesIn(const QString &folder);

} // namespace lifecycle
