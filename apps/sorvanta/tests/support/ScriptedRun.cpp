#include "ScriptedRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace runnertest {

namespace {

// The runner built with the sanitizers starts in a few seconds; a web page
// or a document conversion takes some more.
constexpr int StepLimitMs = 45000;
} // namespace

Step box(const QString &text, const QString &key)
{
    return {QStringLiteral("message box up: \"") + text, key};
}

Step boxes(const QString &text, const QString &key)
{
    Step step = box(text, key);
    step.repeated = true;
    return step;
}

Step shown(const QString &form, const QString &action)
{
    return {u'"' + form + QStringLiteral("\" on the screen"), action};
}

Step then(const QString &action, int delayMs)
{
    return {QString(), action, delayMs};
}

PrivateDisplay::PrivateDisplay()
{
    m_server.setProgram(QStringLiteral("Xvfb"));
    m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start();
    QElapsedTimer waited;
    waited.start();
    while (m_name.isEmpty() && waited.elapsed() < 10000 && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(200);
        const QByteArray number = m_server.readAllStandardOutput().trimmed();
        if (!number.isEmpty())
            m_name = u':' + QString::fromLatin1(number);
    }
}

PrivateDisplay::~PrivateDisplay()
{
    m_server.terminate();
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

ScriptedRun::ScriptedRun(const QString &name, const QString &folder, const QStringList &arguments,
                         const QList<Step> &steps)
    : m_name(name), m_folder(folder), m_arguments(arguments), m_steps(steps)
{
    m_limit.setSingleShot(true);
    m_settle.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        const QString seconds = QString::number(StepLimitMs / 1000);
        stop(m_next < m_steps.size() ? QString(u"waited " + seconds + u" s for: " + m_steps.at(m_next).awaited)
                                     : QString(u"still running " + seconds + u" s after the last step"));
    });
    connect(&m_settle, &QTimer::timeout, this, [this] {
        const Step &step = m_steps.at(m_next);
        act(step.action);
        if (step.repeated)
            m_repeating = true;
        else
            ++m_next;
        m_limit.start(StepLimitMs);
        actOnLines();
    });
    connect(&m_runner, &QProcess::readyReadStandardError, this, &ScriptedRun::readLog);
    connect(&m_runner, &QProcess::finished, this, &ScriptedRun::finished);
    connect(&m_runner, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_failure = u"the runner did not start: " + m_runner.errorString();
        m_limit.stop();
        m_display.reset();
        m_ended = true;
        emit ended();
    });
}

ScriptedRun::~ScriptedRun()
{
    if (m_runner.state() != QProcess::NotRunning) {
        m_runner.kill();
        m_runner.waitForFinished(5000);
    }
}

void ScriptedRun::start()
{
    m_display = std::make_unique<PrivateDisplay>();
    if (m_display->name().isEmpty()) {
        m_failure = QStringLiteral("the private X server did not start");
        m_ended = true;
        emit ended();
        return;
    }
    const QDir folder(m_folder);
    folder.mkpath(QStringLiteral("config"));
    folder.mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment = QProcessEnvironment::systemEnvironment();
    m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_environment.insert(QStringLiteral("DISPLAY"), m_display->name());
    m_environment.insert(QStringLiteral("HOME"), m_folder);
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    // A sanitizer's finding ends the runner as a crash, never as a status of its own.
    m_environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:abort_on_error=1"));
    m_environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                         QStringLiteral("sorvanta.dialogs.debug=true;sorvanta.items.debug=true"));
    m_runner.setProcessEnvironment(m_environment);
    m_runner.setWorkingDirectory(m_folder);
    m_runner.setStandardOutputFile(QProcess::nullDevice());
    // SORVANTA names another runner executable of the output folder (a
    // build of an older state, to see a row fail).
    const QString program = qEnvironmentVariable("SORVANTA", QStringLiteral("Sorvanta"));
    m_runner.start(QStringLiteral(SUITE_OUTPUT_DIR "/") + program, m_arguments);
    m_limit.start(StepLimitMs);
    actOnLines();
}

void ScriptedRun::readLog()
{
    m_partial += m_runner.readAllStandardError();
    qsizetype end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        m_log.append(QString::fromLocal8Bit(m_partial.left(end)));
        m_partial.remove(0, end + 1);
    }
    actOnLines();
}

void ScriptedRun::actOnLines()
{
    if (m_settle.isActive() || !m_failure.isEmpty())
        return;
    while (m_next < m_steps.size()) {
        const Step &step = m_steps.at(m_next);
        if (step.awaited.isEmpty()) {
            m_limit.stop();
            m_settle.start(step.delayMs);
            return;
        }
        if (m_seen >= m_log.size())
            return;
        const QString &line = m_log.at(m_seen);
        // A repeated step taken once gives way to the next step's line.
        if (m_repeating && m_next + 1 < m_steps.size() && !m_steps.at(m_next + 1).awaited.isEmpty() &&
            line.contains(m_steps.at(m_next + 1).awaited)) {
            m_repeating = false;
            ++m_next;
            continue;
        }
        ++m_seen;
        if (line.contains(step.awaited)) {
            m_limit.stop();
            m_settle.start(step.delayMs);
            return;
        }
    }
}

void ScriptedRun::act(const QString &action)
{
    if (action.isEmpty() || m_runner.state() == QProcess::NotRunning)
        return;
    QStringList command = action.split(u' ', Qt::SkipEmptyParts);
    if (command.size() == 1)
        command.prepend(QStringLiteral("key"));
    QProcess xdotool;
    xdotool.setProcessEnvironment(m_environment);
    xdotool.start(QStringLiteral("xdotool"), command);
    if (!xdotool.waitForFinished(10000) || xdotool.exitCode() != 0)
        m_log.append(u"(xdotool " + action + u" failed: " + QString::fromLocal8Bit(xdotool.readAllStandardError()) +
                     u')');
}

void ScriptedRun::stop(const QString &failure)
{
    if (m_failure.isEmpty())
        m_failure = failure;
    m_settle.stop();
    if (m_runner.state() != QProcess::NotRunning)
        m_runner.kill();
}

void ScriptedRun::finished()
{
    readLog();
    if (!m_partial.isEmpty())
        m_log.append(QString::fromLocal8Bit(m_partial));
    m_limit.stop();
    m_settle.stop();
    const bool crashed = m_runner.exitStatus() != QProcess::NormalExit;
    m_status = crashed ? -1 : m_runner.exitCode();
    if (m_repeating && m_next + 1 == m_steps.size())
        ++m_next;
    if (m_failure.isEmpty() && m_next < m_steps.size())
        m_failure = (crashed ? QStringLiteral("crashed") : u"ended with status " + QString::number(m_status)) +
                    u" before: " + m_steps.at(m_next).awaited;
    m_display.reset();
    m_ended = true;
    emit ended();
}

QString ScriptedRun::report() const
{
    QString text = m_name + u": " + (m_failure.isEmpty() ? u"status " + QString::number(m_status) : m_failure);
    // A sanitizer's report from its start, else the end of the log.
    qsizetype from = std::max<qsizetype>(0, m_log.size() - 40);
    for (qsizetype i = 0; i < m_log.size(); ++i) {
        if (m_log.at(i).contains(QStringLiteral("Sanitizer")) ||
            m_log.at(i).contains(QStringLiteral("runtime error"))) {
            from = i;
            break;
        }
    }
    text += QStringLiteral("\n--- the runner's log ---\n");
    text += m_log.mid(from, 60).join(u'\n');
    return text;
}

void RunQueue::add(ScriptedRun *run)
{
    m_waiting.push_back(run);
    connect(run, &ScriptedRun::ended, this, [this] {
        --m_running;
        startMore();
    });
    startMore();
}

void RunQueue::startMore()
{
    while (m_running < m_parallel && !m_waiting.empty()) {
        ScriptedRun *run = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        ++m_running;
        run->start();
    }
}

} // namespace runnertest
