#include "DocumentLifecycleSupport.h"

#include "docfiles/FileOperations.h"
#include "platform/Database.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace lifecycle {

Environment::Environment()
{
    QDir(m_root.path()).mkpath(QStringLiteral("experiment editor/temp"));
    QDir(m_root.path()).mkpath(QStringLiteral("docs"));
    platform::SettingsStore::setRoot(m_root.filePath(QStringLiteral("config")));
    platform::DialogService::setInstance(&dialogs);
    workingFolder = std::make_unique<docfiles::WorkingFolder>(temp());
    operations = std::make_unique<docfiles::DocumentOperations>(host, *workingFolder);
}

Environment::~Environment()
{
    operations.reset();
    workingFolder.reset();
    platform::DialogService::setInstance(nullptr);
    platform::SettingsStore::setRoot({});
}

QString Environment::temp() const
{
    return m_root.filePath(QStringLiteral("experiment editor/temp"));
}

QString Environment::documents() const
{
    return m_root.filePath(QStringLiteral("docs"));
}

QString Environment::document(const QString &name) const
{
    return QDir(documents()).filePath(name);
}

QString Environment::createDocument(const QString &name, docfiles::DocumentKind kind, int rows)
{
    const QString path = document(name);
    docfiles::FileOperations::CreateDocumentFile(path, kind, rows > 0 ? 1 : 0);
    if (rows > 1) {
        platform::Database db = platform::Database::open(path);
        db.beginTransaction();
        for (int i = 2; i <= rows; ++i) {
            QVariantMap values;
            if (kind == docfiles::DocumentKind::Questionnaire) {
                values.insert(QStringLiteral("QuestionNumber"), i);
                values.insert(QStringLiteral("VariableName"), QStringLiteral("q%1").arg(i));
                values.insert(QStringLiteral("QuestionType"), QStringLiteral("Scale Response"));
                values.insert(QStringLiteral("QuestionWording"), QStringLiteral("Item number %1 of the test").arg(i));
            } else {
                values.insert(QStringLiteral("Position"), i);
                values.insert(QStringLiteral("File"), QStringLiteral("file%1.que").arg(i));
            }
            db.addRow(QStringLiteral("Table1"), values);
        }
        db.commit();
    }
    return path;
}

QString Environment::buildFromSql(const QString &fixture, const QString &name)
{
    QFile file(QStringLiteral(SUITE_TEST_DATA "/") + fixture);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(fixture));
    QString sql = QString::fromUtf8(file.readAll());
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    const QString path = document(name);
    platform::Database db = platform::Database::create(path);
    for (const QString &statement : sql.split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty())
            db.execute(statement.trimmed());
    }
    return path;
}

int Environment::open(const QString &path)
{
    docfiles::DocumentKind kind = docfiles::DocumentKind::ByExtension;
    bool isNew = false;
    QString openPath = path;
    QString title = QFileInfo(path).fileName();
    return operations->OpenDocument(kind, isNew, openPath, title);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace lifecycle
