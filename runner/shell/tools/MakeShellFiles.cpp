// Builds the runner's installed database files into the output folder:
// "temp.mdb", the single-questionnaire template (an experiment file whose
// first row names the questionnaire), and "styles\default.svp", the
// preference file in use when the runner starts.
#include "docfiles/DocumentKind.h"
#include "docfiles/FileOperations.h"
#include "platform/Database.h"
#include "runner/engine/PreferenceSet.h"
#include "runner/shell/PreferenceFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace runner::engine;
using namespace runner::shell;

namespace {

PreferenceSet defaultPreferences()
{
    PreferenceSet set;
    set.QuestionFont = {QStringLiteral("Arial"), 16.0f, true, false};
    set.ResponseFont = {QStringLiteral("Arial"), 14.0f, false, false};
    set.QuestionBackColour = 0x00FFFFFF; // white
    set.QuestionTextColour = 0x00000000; // black
    set.ResponseBackColour = 0x00FFFFFF;
    set.ResponseTextColour = 0x00800000; // dark blue
    return set;
}

// Each file is built beside its place and then takes it, so a failed run
// never leaves half a file behind.
bool replace(const QString &built, const QString &target)
{
    QFile::remove(target);
    return QFile::rename(built, target);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: sorvanta_shellfiles <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("styles"))) {
        err << "cannot create " << out.filePath(QStringLiteral("styles")) << "\n";
        return 1;
    }
    try {
        const QString templ = out.filePath(QStringLiteral("temp.mdb.new"));
        QFile::remove(templ);
        docfiles::FileOperations::CreateDocumentFile(templ, docfiles::DocumentKind::Experiment, 1);
        {
            platform::Database db = platform::Database::open(templ);
            db.execute(QStringLiteral("UPDATE [ExperimentInfo] SET [Name] = ?, [Comments] = ?"),
                       {QStringLiteral("Single questionnaire"),
                        QStringLiteral("Runs one questionnaire on its own; the runner fills in its file.")});
        }
        const QString prefs = out.filePath(QStringLiteral("styles/default.svp.new"));
        QFile::remove(prefs);
        PreferenceFile::create(prefs, defaultPreferences(), {});
        if (!replace(templ, out.filePath(QStringLiteral("temp.mdb"))) ||
            !replace(prefs, out.filePath(QStringLiteral("styles/default.svp")))) {
            err << "cannot put the files in place in " << out.path() << "\n";
            return 1;
        }
    } catch (const platform::DatabaseError &error) {
        err << "cannot build the runner's files: " << error.description() << "\n";
        return 1;
    }
    return 0;
}
