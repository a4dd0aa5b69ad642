// Builds the editor's catalogue database from its SQL text at build time:
//   MakeCatalogue <Settings.sql> <Settings.mdb>
// The database is written beside the target and renamed into place only when
// complete, so an interrupted build never leaves a half catalogue behind.

#include "platform/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: MakeCatalogue <sql-file> <database>\n";
        return 2;
    }
    QFile sqlFile(args.at(1));
    if (!sqlFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    QString sql = QString::fromUtf8(sqlFile.readAll());
    sql.remove(QRegularExpression(QStringLiteral("--[^\n]*")));

    const QString target = args.at(2);
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    try {
        platform::Database db = platform::Database::create(partial);
        db.beginTransaction();
        for (const QString &statement : sql.split(QLatin1Char(';'))) {
            if (!statement.trimmed().isEmpty())
                db.execute(statement.trimmed());
        }
        db.commit();
        db.close();
    } catch (const platform::DatabaseError &e) {
        err << "catalogue: " << e.description() << '\n';
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        err << "cannot write " << target << '\n';
        return 1;
    }
    return 0;
}
