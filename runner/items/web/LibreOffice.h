#pragma once

#include "platform/ProcessLauncher.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace runner::items {

// The document program of the runner: LibreOffice, started headless to turn
// a document into PDF for the document item window, or with its own window
// when the participant may edit the document. Every start uses a profile in
// the runner's temporary folder, so that a LibreOffice the user has open is
// never disturbed, and starts it with an argument list, never a shell.
class LibreOffice
{
public:
    // The program (found on PATH); empty when LibreOffice is not installed.
    static QString program();
    static bool installed() { return !program().isEmpty(); }

    // The runner's temporary folder for this program run (removed at exit).
    static QString temporaryFolder();

    static QStringList convertArguments(const QString &document, const QString &outputFolder);
    static QStringList editArguments(const QString &document);
    // The PDF that a conversion into a folder writes.
    static QString convertedPath(const QString &document, const QString &outputFolder);

    static constexpr int ConversionTimeLimitMs = 60000;
};

// One conversion to PDF, run without blocking the runner's thread.
class DocumentConversion : public QObject
{
    Q_OBJECT

public:
    explicit DocumentConversion(QObject *parent = nullptr);
    ~DocumentConversion() override;
    // Starts converting into a new folder of the temporary folder.
    void start(const QString &document);
    void cancel();

signals:
    // pdf is empty when LibreOffice could not read the document, failed or
    // ran out of time; reason tells which.
    void finished(const QString &pdf, const QString &reason);

private:
    void done(const QString &pdf, const QString &reason);

    std::unique_ptr<platform::OwnedProgram> m_process;
    QString m_document;
    QString m_folder;
    bool m_reported = false;
};

} // namespace runner::items
