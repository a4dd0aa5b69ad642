#include "docfiles/FileOperations.h"

#include "docfiles/DocumentSchema.h"
#include "docfiles/DocumentTable.h"

#include <QFile>

#include <stdexcept>

namespace docfiles {

namespace {

// Builds the tables in one transaction. When a step fails, the database is
// closed before the error goes on, and the half-built file, which this call
// created, is removed: a caller that goes on must not find a torn document
// where it expects a working copy.
void build(platform::Database &db, DocumentKind kind, int addRow)
{
    const QString path = db.path();
    try {
        db.beginTransaction();
        db.createTable(DocumentSchema::rowTable(kind));
        db.createTable(DocumentSchema::infoTable(kind));
        if (addRow == 1)
            db.addRow(DocumentSchema::rowTableName());
        db.addRow(DocumentSchema::infoTableName(kind));
        db.commit();
        db.close();
    } catch (...) {
        try {
            db.rollback();
        } catch (const platform::DatabaseError &) {
            // The transaction may not have begun; closing is what matters.
        }
        db.close();
        QFile::remove(path);
        throw;
    }
}

void checkKind(DocumentKind kind)
{
    if (kind != DocumentKind::Experiment && kind != DocumentKind::Questionnaire)
        throw std::invalid_argument("A document is created as an experiment or a questionnaire.");
}

void createForRecord(int documentNumber, DocumentKind kind, int addRow)
{
    DocumentRecord &record = DocumentTable::instance().record(documentNumber);
    record.WorkingDatabase = std::make_shared<platform::Database>(platform::Database::create(record.WorkingPath));
    build(*record.WorkingDatabase, kind, addRow);
}

} // namespace

void FileOperations::CreateExperimentFile(int documentNumber, int addRow)
{
    createForRecord(documentNumber, DocumentKind::Experiment, addRow);
}

void FileOperations::CreateQuestionnaireFile(int documentNumber, int addRow)
{
    createForRecord(documentNumber, DocumentKind::Questionnaire, addRow);
}

void FileOperations::CreateDocumentFile(const QString &path, DocumentKind kind, int addRow)
{
    checkKind(kind);
    platform::Database db = platform::Database::create(path);
    build(db, kind, addRow);
}

} // namespace docfiles
