#include "runner/items/web/LibreOffice.h"

#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <memory>

namespace runner::items {

Q_LOGGING_CATEGORY(lcOffice, "sorvanta.libreoffice")

namespace {

QString profileArgument()
{
    const QString profile = QDir(LibreOffice::temporaryFolder()).filePath(QStringLiteral("office-profile"));
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString();
}

} // namespace

QString LibreOffice::program()
{
    const platform::ProcessLauncher &launcher = platform::ProcessLauncher::instance();
    for (const char *name : {"soffice", "libreoffice"}) {
        const QString found = launcher.findProgram(QLatin1String(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString LibreOffice::temporaryFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder)
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sorvanta-XXXXXX"));
    return folder->path();
}

QStringList LibreOffice::convertArguments(const QString &document, const QString &outputFolder)
{
    return {profileArgument(),
            QStringLiteral("--headless"),
            QStringLiteral("--norestore"),
            QStringLiteral("--convert-to"),
            QStringLiteral("pdf"),
            QStringLiteral("--outdir"),
            outputFolder,
            document};
}

QStringList LibreOffice::editArguments(const QString &document)
{
    return {profileArgument(), QStringLiteral("--nologo"), QStringLiteral("--norestore"), QStringLiteral("--nodefault"),
            document};
}

QString LibreOffice::convertedPath(const QString &document, const QString &outputFolder)
{
    return QDir(outputFolder).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".pdf"));
}

DocumentConversion::DocumentConversion(QObject *parent) : QObject(parent) {}

DocumentConversion::~DocumentConversion()
{
    cancel();
}

void DocumentConversion::start(const QString &document)
{
    static std::atomic<int> counter{0};
    m_document = document;
    m_folder = QDir(LibreOffice::temporaryFolder()).filePath(QStringLiteral("document-%1").arg(++counter));
    QDir().mkpath(m_folder);
    const QString program = LibreOffice::program();
    if (program.isEmpty()) {
        done({}, QStringLiteral("LibreOffice is not installed"));
        return;
    }
    m_process = platform::ProcessLauncher::instance().startOwned(
        program, LibreOffice::convertArguments(document, m_folder), platform::ProgramOutput::Captured);
    if (!m_process) {
        done({}, QStringLiteral("LibreOffice could not be started"));
        return;
    }
    connect(m_process.get(), &platform::OwnedProgram::ended, this, [this](int code) {
        const QString output = QString::fromLocal8Bit(m_process->readOutput()).trimmed();
        const QString pdf = LibreOffice::convertedPath(m_document, m_folder);
        if (code == 0 && QFileInfo(pdf).size() > 0)
            done(pdf, {});
        else
            done({}, output.isEmpty() ? QStringLiteral("no PDF was written") : output);
    });
    QTimer::singleShot(LibreOffice::ConversionTimeLimitMs, this, [this] {
        if (m_process && m_process->isRunning()) {
            m_process->stop(0);
            done({}, QStringLiteral("the conversion took too long"));
        }
    });
}

void DocumentConversion::cancel()
{
    m_reported = true;
    if (m_process)
        m_process->stop(0);
}

void DocumentConversion::done(const QString &pdf, const QString &reason)
{
    if (m_reported)
        return;
    m_reported = true;
    if (!reason.isEmpty())
        qCWarning(lcOffice) << "conversion of" << m_document << "failed:" << reason;
    emit finished(pdf, reason);
}

} // namespace runner::items
