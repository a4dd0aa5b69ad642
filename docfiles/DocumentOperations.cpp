#include "docfiles/DocumentOperations.h"

#include "docfiles/DocumentConversion.h"
#include "docfiles/DocumentHost.h"
#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "docfiles/WorkingFolder.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/FileAccess.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace docfiles {

namespace {

const QString editorApplication = QStringLiteral("Sorvanta Experiment Editor");
const QString openFilter = QStringLiteral("Sorvanta Files (*.exp; *.que)|*.exp;*.que|All Files (*.*)|*.*");
const QString overwriteFailed =
    QStringLiteral("Could not overwrite existing file. Make sure the file is not currently in use by Sorvanta or being "
                   "edited elsewhere.");

int information(const QString &text, int buttons = platform::Msg::OkOnly)
{
    return platform::MsgBox(text, buttons | platform::Msg::Information);
}

// The name after the last folder separator of either spelling.
QString fileTitle(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString infoTable(DocumentKind kind)
{
    return kind == DocumentKind::Experiment ? QStringLiteral("experimentinfo") : QStringLiteral("questionnaireinfo");
}

bool readOnlyAttribute(const QFileInfo &info)
{
    // The owner's write permission stands for the read-only attribute; the
    // effective access check would say "writable" to an administrator.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

// Replaces target with the bytes of source so that the user's file is either
// the old one or the complete new one, never a torn mixture.
bool replaceFile(const QString &source, const QString &target, QString &error)
{
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && (readOnlyAttribute(targetInfo) || !targetInfo.isFile())) {
        error = QStringLiteral("the file is write-protected");
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    // Every write, the sync and the rename are checked: a full disk must
    // not put a cut copy in the place of the user's document.
    platform::ReplacingFile out;
    if (!out.open(target)) {
        error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            error = in.errorString();
            out.cancel();
            return false;
        }
        if (!out.write(chunk.constData(), chunk.size())) {
            error = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

DocumentOperations::DocumentOperations(DocumentHost &host, WorkingFolder &workingFolder)
    : m_host(host), m_workingFolder(workingFolder)
{
}

bool DocumentOperations::isCurrentVersion(float version)
{
    return version == 4.2f;
}

bool DocumentOperations::DocumentFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

DocumentOperations::FileCheck DocumentOperations::checkFile(const QString &path, DocumentKind kind)
{
    FileCheck check;
    if (!QFileInfo(path).isFile())
        return check;
    try {
        const platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        check.state =
            db.hasTable(QStringLiteral("table1")) ? FileCheck::State::Readable : FileCheck::State::NoDocumentTable;
        if (check.state == FileCheck::State::Readable) {
            // Damaged data pages show only when the rows are read: the grid
            // would show them as an empty document, which a save then keeps.
            try {
                for (platform::Recordset rows = db.openTable(QStringLiteral("table1")); !rows.eof(); rows.moveNext()) {
                }
                const platform::Recordset verdict = db.query(QStringLiteral("PRAGMA quick_check"));
                if (!verdict.eof() && verdict.value(0).toString() != QLatin1String("ok"))
                    throw platform::DatabaseError(platform::DatabaseErrorKind::NotADatabase,
                                                  QStringLiteral("database disk image is malformed"));
            } catch (const platform::DatabaseError &e) {
                check.state = FileCheck::State::Damaged;
                check.damage = QString::number(e.number()) + u' ' + e.description();
                return check;
            }
        }
        if (db.hasTable(infoTable(kind))) {
            platform::Recordset info = db.openTable(infoTable(kind));
            if (!info.eof() && info.hasField(QStringLiteral("Version")))
                check.version = platform::Database::toSingle(info.value(QStringLiteral("Version")));
        }
    } catch (const platform::DatabaseError &e) {
        if (e.kind() == platform::DatabaseErrorKind::NotADatabase)
            check.state = FileCheck::State::NotADatabase;
        else if (check.state == FileCheck::State::Missing)
            check.state = FileCheck::State::NotADatabase;
    }
    return check;
}

namespace {
void warnIfReadOnly(const QString &path)
{
    if (readOnlyAttribute(QFileInfo(path)))
        information(QStringLiteral("The file ") + path +
                    QStringLiteral(" has been set to 'read-only.' One way this can happen is if the file has ever "
                                   "been written to a CD-ROM. In order to edit this file, its read-only attribute "
                                   "must be set to FALSE.  You can do this by right clicking on the file in "
                                   "Windows Explorer and selecting 'Properties.'  It is suggested that you now "
                                   "close the file without saving it."));
}
} // namespace

float DocumentOperations::GetFileVersion(const QString &path, DocumentKind kind)
{
    warnIfReadOnly(path);
    return checkFile(path, kind).version;
}

int DocumentOperations::OpenDocument(DocumentKind &kind, bool &isNew, QString &path, QString &title)
{
    DocumentTable &table = DocumentTable::instance();
    if (isNew) {
        const bool experiment = kind == DocumentKind::Experiment;
        DocumentRecord &record = table.append();
        record.IsNew = true;
        record.Kind = experiment ? DocumentKind::Experiment : DocumentKind::Questionnaire;
        record.Title = experiment ? QStringLiteral("Untitled Experiment") : QStringLiteral("Untitled Questionnaire");
        record.Caption = record.Title;
        record.WorkingPath =
            m_workingFolder.newWorkingPath(experiment ? QStringLiteral(".exp") : QStringLiteral(".que"));
        const int number = record.Number;
        m_host.createDocumentWindow(number);
        return number;
    }

    if (path.isEmpty()) {
        const QString chosen = platform::DialogService::instance().GetOpenFileName(QStringLiteral("Open"),
                                                                                   m_host.dialogFolder(), openFilter);
        if (chosen.isEmpty())
            return 0;
        path = chosen;
        title = fileTitle(chosen);
    }

    const QString ending = path.right(3).toLower();
    if (ending == QLatin1String("exp"))
        kind = DocumentKind::Experiment;
    else if (ending == QLatin1String("que"))
        kind = DocumentKind::Questionnaire;
    else {
        information(QStringLiteral("This is not an editable Sorvanta file type"));
        return 0;
    }

    // A file that holds no document, or one written in a newer layout, would
    // open as an empty grid that a later save writes over the user's file.
    warnIfReadOnly(path);
    const FileCheck check = checkFile(path, kind);
    const float version = check.version;
    if (check.state == FileCheck::State::NotADatabase || check.state == FileCheck::State::NoDocumentTable) {
        information(QStringLiteral("The file ") + path +
                    QStringLiteral(" is not a Sorvanta document and can not be opened."));
        return 0;
    }
    if (check.state == FileCheck::State::Damaged) {
        information(QStringLiteral("The file ") + path + QStringLiteral(" is damaged and can not be opened: ") +
                    check.damage);
        return 0;
    }
    if (check.state == FileCheck::State::Readable && version > 4.2f) {
        information(QStringLiteral("The file ") + path +
                    QStringLiteral(" was saved by a newer version of the Sorvanta Experiment Editor and can not "
                                   "be opened here."));
        return 0;
    }

    DocumentRecord &record = table.append();
    const int number = record.Number;
    record.Path = path;
    record.Title = title;
    record.Folder = path.left(path.size() - title.size());
    platform::SettingsStore::SaveSetting(editorApplication, QStringLiteral("Settings"), QStringLiteral("InitDir"),
                                         record.Folder);
    m_host.setDialogFolder(record.Folder);
    record.Caption = title + QStringLiteral(" -- ") + path;
    record.Kind = kind;
    record.IsNew = false;
    record.WorkingPath = m_workingFolder.newWorkingPath(path.right(4).toLower());

    if (!isCurrentVersion(version)) {
        m_host.setStatusTimerEnabled(false);
        m_host.setStatusText(QStringLiteral("Converting..."));
        try {
            if (kind == DocumentKind::Experiment) {
                FileOperations::CreateExperimentFile(number, 0);
                DocumentConversion::ConvertExperimentFile(number, m_host);
            } else {
                FileOperations::CreateQuestionnaireFile(number, 0);
                DocumentConversion::ConvertQuestionnaireFile(number, m_host);
            }
        } catch (const std::exception &) {
            // A missing file converts into an empty document, as a new one
            // would; the status panel goes back to showing captions.
            m_host.setStatusTimerEnabled(true);
        }
        if (!QFileInfo::exists(table.record(number).WorkingPath)) {
            information(QStringLiteral("Error opening file.  Check disk space and try again"));
            return number;
        }
    } else if (!QFile::copy(path, record.WorkingPath)) {
        information(QStringLiteral("Error opening file.  Check disk space and try again"));
        return number;
    }

    m_host.createDocumentWindow(number);
    return number;
}

bool DocumentOperations::saveTo(const QString &workingPath, const QString &target, QString &error,
                                bool &finalCopyFailed)
{
    finalCopyFailed = false;
    const QString oldCopy = m_workingFolder.scratchPath(QStringLiteral("old.mdb"));
    const QString newCopy = m_workingFolder.scratchPath(QStringLiteral("new.mdb"));
    // Leftovers of an interrupted save must never be compacted or copied.
    QFile::remove(oldCopy);
    QFile::remove(newCopy);

    bool ok = false;
    if (!QFile::copy(workingPath, oldCopy)) {
        error = QStringLiteral("the working copy could not be copied");
    } else {
        try {
            platform::Database::open(oldCopy, platform::Database::Mode::ReadOnly).compactInto(newCopy);
            ok = true;
        } catch (const platform::DatabaseError &e) {
            error = e.description();
        }
        if (ok && !replaceFile(newCopy, target, error)) {
            ok = false;
            finalCopyFailed = true;
        }
    }
    QFile::remove(oldCopy);
    QFile::remove(newCopy);
    return ok;
}

void DocumentOperations::reportSaveFailure(const QString &title, const QString &error, bool finalCopyFailed)
{
    if (finalCopyFailed)
        information(overwriteFailed);
    else
        information(QStringLiteral("Could not save ") + title + QStringLiteral(" (") + error +
                    QStringLiteral("). The file on disk has not been changed."));
}

DocumentOperations::SaveResult DocumentOperations::SaveDocument(int documentNumber, bool confirmed)
{
    DocumentTable &table = DocumentTable::instance();
    if (!confirmed && platform::MsgBox(QStringLiteral("Replace existing file?"),
                                       platform::Msg::OkCancel | platform::Msg::Question) == platform::Msg::Cancel) {
        m_saveSucceeded = false;
        return SaveResult::Cancelled;
    }
    if (!table.contains(documentNumber)) {
        m_saveSucceeded = false;
        return SaveResult::Cancelled;
    }
    if (table.record(documentNumber).IsNew)
        return SaveDocumentAs(documentNumber);
    DocumentRecord &record = table.record(documentNumber);
    if (record.WorkingPath.isEmpty()) {
        m_saveSucceeded = false;
        return SaveResult::Cancelled;
    }
    QString error;
    bool finalCopyFailed = false;
    if (!saveTo(record.WorkingPath, record.Path, error, finalCopyFailed)) {
        // The document keeps its changes marked, so that closing asks again.
        reportSaveFailure(record.Title, error, finalCopyFailed);
        m_saveSucceeded = false;
        return SaveResult::Failed;
    }
    record.Modified = false;
    m_saveSucceeded = true;
    return SaveResult::Saved;
}

DocumentOperations::SaveResult DocumentOperations::SaveDocumentAs(int documentNumber)
{
    DocumentTable &table = DocumentTable::instance();
    if (!table.contains(documentNumber) || table.record(documentNumber).WorkingPath.isEmpty()) {
        m_saveSucceeded = false;
        return SaveResult::Cancelled;
    }
    const DocumentKind kind = table.record(documentNumber).Kind;
    const bool experiment = kind == DocumentKind::Experiment;
    const QString filter = experiment ? QStringLiteral("Sorvanta Experiment (*.exp)|*.exp|All Files (*.*)|*.*")
                                      : QStringLiteral("Sorvanta Questionnaire (*.que)|*.que|All Files (*.*)|*.*");
    const QString startFolder =
        table.record(documentNumber).Folder.isEmpty() ? m_host.dialogFolder() : table.record(documentNumber).Folder;
    QString newPath =
        platform::DialogService::instance().GetSaveFileName(QStringLiteral("Save As"), startFolder, filter);
    if (newPath.isEmpty()) {
        // A cancelled dialog saved nothing: a close that asked for the save stays open.
        m_saveSucceeded = false;
        return SaveResult::Cancelled;
    }
    QString newTitle = fileTitle(newPath);
    const QString extension = experiment ? QStringLiteral(".exp") : QStringLiteral(".que");
    if (newTitle.right(4).toLower() != extension) {
        newPath += extension;
        newTitle += extension;
    }
    if (DocumentFileExists(newPath) &&
        information(newTitle + QStringLiteral(" already exists in this folder.  Do you want to replace it?"),
                    platform::Msg::YesNo) == platform::Msg::No) {
        m_saveSucceeded = false;
        return SaveResult::Cancelled;
    }

    DocumentRecord &record = table.record(documentNumber);
    QString error;
    bool finalCopyFailed = false;
    if (!saveTo(record.WorkingPath, newPath, error, finalCopyFailed)) {
        // The record keeps naming the file it came from: nothing was written to the new one.
        reportSaveFailure(newTitle, error, finalCopyFailed);
        m_saveSucceeded = false;
        return SaveResult::Failed;
    }
    record.Path = newPath;
    record.Title = newTitle;
    record.Folder = newPath.left(newPath.size() - newTitle.size());
    record.Caption = newTitle + QStringLiteral(" -- ") + newPath;
    record.IsNew = false;
    record.Modified = false;
    m_host.setDocumentWindowCaption(documentNumber, record.Caption);
    m_saveSucceeded = true;
    return SaveResult::Saved;
}

} // namespace docfiles
