// Times the document lifecycle on a 2,000-item questionnaire: opening it
// (working copy made, version checked) and saving it (compacted, replaced
// atomically). Reports the median of several runs; target below 200 ms each.

#include "docfiles/DocumentHost.h"
#include "docfiles/DocumentOperations.h"
#include "docfiles/DocumentTable.h"
#include "docfiles/FileOperations.h"
#include "docfiles/WorkingFolder.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ScriptedDialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

class QuietHost : public docfiles::DocumentHost
{
public:
    void setStatusText(const QString &) override {}
    void setStatusTimerEnabled(bool) override {}
    QString dialogFolder() const override { return {}; }
    void setDialogFolder(const QString &) override {}
    bool useFullPaths() const override { return false; }
    bool useRelativePaths() const override { return true; }
    const QList<docfiles::FileCategoryRecord> &fileCategories() const override { return m_categories; }
    void createDocumentWindow(int) override {}
    void setDocumentWindowCaption(int, const QString &) override {}

private:
    QList<docfiles::FileCategoryRecord> m_categories;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("temp"));
    platform::SettingsStore::setRoot(root.filePath(QStringLiteral("config")));
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogService scopedDialogs(&dialogs);

    const QString path = root.filePath(QStringLiteral("big.que"));
    docfiles::FileOperations::CreateDocumentFile(path, docfiles::DocumentKind::Questionnaire, 1);
    {
        platform::Database db = platform::Database::open(path);
        db.beginTransaction();
        for (int i = 2; i <= 2000; ++i)
            db.addRow(QStringLiteral("Table1"),
                      {{QStringLiteral("QuestionNumber"), i},
                       {QStringLiteral("VariableName"), QStringLiteral("q%1").arg(i)},
                       {QStringLiteral("QuestionType"), QStringLiteral("Scale Response")},
                       {QStringLiteral("QuestionWording"),
                        QStringLiteral("How much do you agree with statement number %1 of this study?").arg(i)},
                       {QStringLiteral("Parameters"), QStringLiteral("(p7)")}});
        db.commit();
    }

    QuietHost host;
    docfiles::WorkingFolder folder(root.filePath(QStringLiteral("temp")));
    docfiles::DocumentOperations operations(host, folder);
    std::vector<double> openTimes;
    std::vector<double> saveTimes;
    for (int run = 0; run < 7; ++run) {
        docfiles::DocumentKind kind = docfiles::DocumentKind::ByExtension;
        bool isNew = false;
        QString openPath = path;
        QString title = QStringLiteral("big.que");
        QElapsedTimer timer;
        timer.start();
        const int number = operations.OpenDocument(kind, isNew, openPath, title);
        openTimes.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const auto result = operations.SaveDocument(number, true);
        saveTimes.push_back(timer.nsecsElapsed() / 1e6);
        if (number == 0 || result != docfiles::DocumentOperations::SaveResult::Saved) {
            QTextStream(stderr) << "open or save failed\n";
            return 1;
        }
    }
    QTextStream out(stdout);
    out << "2,000-item questionnaire, median of 7 runs (target below 200 ms each)\n";
    out << "  open (working copy, version check): " << QString::number(median(openTimes), 'f', 1) << " ms\n";
    out << "  save (compaction, atomic replace):  " << QString::number(median(saveTimes), 'f', 1) << " ms\n";
    return 0;
}
