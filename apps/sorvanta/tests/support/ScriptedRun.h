#pragma once

#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

// Whole sessions of the built runner as a participant and an experimenter
// meet them: the real executable as a child process on an X server of its
// own, answered with real keys and clicks (xdotool). Each step of a run's
// script waits until the runner's log says that a box or an item is up,
// then acts on it; runs go side by side, each on its own server.
namespace runnertest {

struct Step
{
    // A text of a log line (after the line the step before waited for);
    // empty: the step follows the one before at once.
    QString awaited;
    // An xdotool command; a bare key name is pressed; empty: nothing.
    QString action;
    // The wait between the line and the action: keys count only from 200 ms
    // after an item's onset (Space and Backspace), and a box just up may
    // still be settling.
    int delayMs = 300;
    // The step is taken for every such line until one of the next step's
    // comes (or the runner ends), once at least.
    bool repeated = false;
};

// The box whose text starts with `text` is up and has the keys: `key` answers it.
Step box(const QString &text, const QString &key = QStringLiteral("Return"));
// Every such box up to the next step's line.
Step boxes(const QString &text, const QString &key = QStringLiteral("Return"));
// The item window `form` ("fScale") is on the screen: `action` (nothing when empty).
Step shown(const QString &form, const QString &action = {});
// `action` follows the step before, after `delayMs`.
Step then(const QString &action, int delayMs = 300);

// An Xvfb of its own.
class PrivateDisplay
{
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;
    // ":<n>", empty when the server did not start.
    QString name() const { return m_name; }

private:
    QProcess m_server;
    QString m_name;
};

class ScriptedRun : public QObject
{
    Q_OBJECT

public:
    // The runner is started in `folder` (its home, settings and data) with
    // `arguments`, and answered by `steps`.
    ScriptedRun(const QString &name, const QString &folder, const QStringList &arguments, const QList<Step> &steps);
    ~ScriptedRun() override;

    void start();
    QString name() const { return m_name; }
    bool hasEnded() const { return m_ended; }
    // Whether every step was taken and the runner then ended by itself.
    bool scriptDone() const { return m_failure.isEmpty(); }
    // The exit status; -1 when the runner crashed or had to be killed.
    int status() const { return m_status; }
    // What went wrong and the end of the runner's log.
    QString report() const;

signals:
    void ended();

private:
    void readLog();
    void actOnLines();
    void act(const QString &action);
    void stop(const QString &failure);
    void finished();

    QString m_name;
    QString m_folder;
    QStringList m_arguments;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    // The repeated step m_next has been taken once.
    bool m_repeating = false;
    qsizetype m_seen = 0;
    std::unique_ptr<PrivateDisplay> m_display;
    QProcess m_runner;
    QProcessEnvironment m_environment;
    QByteArray m_partial;
    QStringList m_log;
    QTimer m_limit;
    QTimer m_settle;
    QString m_failure;
    int m_status = -1;
    bool m_ended = false;
};

// Runs the runs given to it, at most `parallel` at a time.
class RunQueue : public QObject
{
public:
    explicit RunQueue(int parallel) : m_parallel(parallel) {}
    void add(ScriptedRun *run);

private:
    void startMore();

    int m_parallel;
    int m_running = 0;
    std::vector<ScriptedRun *> m_waiting;
};

} // namespace runnertest
