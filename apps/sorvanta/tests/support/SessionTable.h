#pragma once

#include "ScriptedRun.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// A table of whole sessions, each a real runner process started from its
// command line on the experiment "k.exp" of a study folder of its own, and
// answered by a script; a row passes when every step was taken, the runner
// ended by itself with its status and the participant's row is in the data.
namespace runnertest {

struct Session
{
    Session(const QString &name, const QList<QVariantMap> &items, const QList<Step> &steps, const QString &row,
            int status = 0)
        : name(name), items(items), steps(steps), row(row), status(status)
    {
    }

    QString name;
    // The questionnaire "q.que"; the experiment's files (entries) run it by default.
    QList<QVariantMap> items;
    QList<Step> steps;
    // The end of the participant's row in data/byquestionnaire/k.csv (the
    // columns after "q", the questionnaire's name); empty: no row is written.
    QString row;
    int status = 0;
    QStringList entries = {QStringLiteral("q.que")};
    // The runner's command line ("<study>" is the study folder); none: "<study>/k.exp,S1,1".
    std::optional<QStringList> arguments;
    // Run in the study folder before the runner starts (a damaged data file...).
    std::function<bool(const QString &study)> prepare;
    // Checked in the study folder once the run has ended.
    std::function<QString(const QString &study)> check;
};

// Questionnaire rows: type, variable name, parameters and the other fields.
QVariantMap item(const QString &type, const QString &variable, const QString &parameters = QStringLiteral("none"),
                 const QVariantMap &more = {});
QVariantMap scale(const QString &variable, const QString &parameters = QStringLiteral("(p5)"),
                  const QVariantMap &more = {});
QVariantMap fileItem(const QString &type, const QString &variable, const QString &file,
                     const QString &parameters = QStringLiteral("none"));

// Writes a file, making its folder.
bool writeFile(const QString &path, const QByteArray &bytes);
// A .sav that cannot be read: the end of the session writes the case to a
// file beside it and says so in a box; continuedSav() checks that file.
bool damagedSav(const QString &study);
QString continuedSav(const QString &study);

class SessionTable
{
public:
    explicit SessionTable(QList<Session> sessions);
    ~SessionTable();

    // initTestCase: the fixtures of every study, then every run started, a
    // few at a time, so that the rows' runs go side by side.
    bool startAll(QString *error);
    // The rows of the test function: one per session, by name.
    void addRows() const;
    // The test function: waits for the row's run and checks what it did.
    void verify(const QString &name);

private:
    QList<Session> m_sessions;
    QTemporaryDir m_root;
    std::unique_ptr<RunQueue> m_queue;
    std::map<QString, std::unique_ptr<ScriptedRun>> m_runs;
};

} // namespace runnertest
