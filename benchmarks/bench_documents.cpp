// Times the document path that every session and every editor window takes:
// a questionnaire of 2,000 items is created through the suite's creation code
// and filled through the database layer, then read back in QuestionNumber
// order, every field of every row by name, as the readers do.
//   bench_documents [rows]

#include "docfiles/DocumentSchema.h"
#include "docfiles/FileOperations.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <numeric>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 2000;

    QTemporaryDir dir;
    if (!dir.isValid()) {
        out << "cannot create a temporary folder\n";
        return 1;
    }
    const QString path = dir.filePath(QStringLiteral("bench.que"));
    const platform::TableDef layout = docfiles::DocumentSchema::QuestionnaireRow();

    try {
        QElapsedTimer timer;
        timer.start();
        docfiles::FileOperations::CreateDocumentFile(path, docfiles::DocumentKind::Questionnaire, 0);
        {
            // Rows go in shuffled, so the read has to order them.
            std::vector<int> numbers(rows);
            std::iota(numbers.begin(), numbers.end(), 1);
            std::shuffle(numbers.begin(), numbers.end(), *QRandomGenerator::global());
            platform::Database db = platform::Database::open(path);
            db.beginTransaction();
            for (int number : numbers) {
                db.addRow(QStringLiteral("Table1"),
                          {{QStringLiteral("QuestionNumber"), number},
                           {QStringLiteral("VariableName"), QStringLiteral("item%1").arg(number)},
                           {QStringLiteral("QuestionType"), QStringLiteral("Scale Response")},
                           {QStringLiteral("QuestionWording"),
                            QStringLiteral("How much do you agree with statement %1?").arg(number)},
                           {QStringLiteral("Parameters"), QStringLiteral("(p7)")},
                           {QStringLiteral("TextLabel1"), QStringLiteral("Not at all")},
                           {QStringLiteral("TextLabel7"), QStringLiteral("Completely")}});
            }
            db.commit();
        }
        const qint64 createMs = timer.elapsed();

        // Readers name their fields with fixed texts, so the names are made once.
        QStringList names;
        for (const platform::FieldDef &field : layout.fields)
            names.append(field.name.toLower());

        timer.restart();
        const platform::Database db = platform::Database::open(path, platform::Database::Mode::ReadOnly);
        const qint64 openMs = timer.elapsed();
        platform::Recordset items = db.query(QStringLiteral("Select * from Table1 order by questionnumber"));
        const qint64 queryMs = timer.elapsed();
        int read = 0;
        double previous = 0;
        qsizetype characters = 0;
        for (items.moveFirst(); !items.eof(); items.moveNext()) {
            const double number = items.value(QStringLiteral("questionnumber")).toDouble();
            if (number < previous) {
                out << "rows out of order at " << number << '\n';
                return 1;
            }
            previous = number;
            for (const QString &name : std::as_const(names))
                characters += items.value(name).toString().size();
            ++read;
        }
        const qint64 readMs = timer.elapsed();

        out << "bench_documents: " << rows << " questionnaire rows of " << layout.fields.size() << " fields\n";
        out << "  create and fill:                     " << createMs << " ms\n";
        out << "  read in QuestionNumber order:        " << readMs << " ms (open " << openMs << " ms, query "
            << queryMs - openMs << " ms, then every field of " << read << " rows by name; " << characters
            << " characters)\n";
        out << "  target for the read:                 below 100 ms: " << (readMs < 100 ? "met" : "NOT met") << '\n';
        return read == rows ? 0 : 1;
    } catch (const platform::DatabaseError &error) {
        out << "bench_documents: " << error.number() << ' ' << error.description() << '\n';
        return 1;
    }
}
