#include "utilities/probeserver/tzbForm.h"

#include "platform/DialogService.h"
#include "runner/items/measure/DirectInputKeys.h"
#include "runner/items/measure/ProbeTone.h"
#include "runner/output/SpssDioInterface.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tamblor {

namespace {

constexpr int ResponseWindowMs = 5000;
constexpr qint16 EscCode = 1;

} // namespace

tzbForm::tzbForm(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tzbForm"));
    setWindowTitle(QStringLiteral("Tamblor probe"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Respond now"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(220, 80);
    setFocusPolicy(Qt::StrongFocus);
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &tzbForm::presentProbe);
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_waiting)
            answer(-1, -1, -1);
    });
    m_tone = new runner::items::ProbeTone(this);
}

tzbForm::~tzbForm() = default;

QString tzbForm::DataPathOf(const QString &probeFile)
{
    if (probeFile.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return probeFile.chopped(4) + QStringLiteral(".sav");
    return probeFile + QStringLiteral(".sav");
}

void tzbForm::post(const QString &text)
{
    emit message(text);
}

QString tzbForm::Init(const QString &fileName, const QString &subject)
{
    ShutDown();
    m_subject = subject;
    m_random.seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    m_inputPath = fileName;
    m_dataPath = DataPathOf(fileName);
    const QFileInfo input(fileName);
    if (!input.isFile())
        return QStringLiteral("The probe task input file '%1' was not found.").arg(fileName);

    const QFileInfo data(m_dataPath);
    if (data.exists() && data.lastModified() < input.lastModified()) {
        const QString stamp = QTime::currentTime().toString(QStringLiteral("HHmmss"));
        const QString backup = m_dataPath.chopped(4) + stamp + QStringLiteral(".sav");
        platform::MsgBox(QStringLiteral("The requested probe input file is newer than the existing '%1' data file.  "
                                        "The old data file will be renamed '%2' and a new data file will be created.")
                             .arg(data.fileName(), QFileInfo(backup).fileName()),
                         platform::Msg::Information);
        if (!QFile::copy(m_dataPath, backup) || !QFile::remove(m_dataPath))
            return QStringLiteral("The old data file '%1' could not be renamed '%2'.").arg(m_dataPath, backup);
    }
    runner::items::ProbeFileContent content;
    if (!runner::items::ProbeFile::read(fileName, content))
        return QStringLiteral("The probe task input file '%1' could not be read.").arg(fileName);
    // A record that breaks the file's rules would shift or lose the probes
    // after it: the file is refused before any of its notes is shown.
    if (!content.Problems.isEmpty()) {
        return QStringLiteral("The probe task input file '%1' is malformed: %2.")
            .arg(fileName, content.Problems.first().Text);
    }
    for (const runner::items::ProbeFileMessage &note : std::as_const(content.Messages))
        platform::MsgBox(note.text, platform::Msg::Information, note.title);
    m_content = content;
    m_ready = true;
    return {};
}

QString tzbForm::StartProbe(int probeSet)
{
    if (!m_ready)
        return QStringLiteral("The probe task has not been initialised: call Init first.");
    if (running())
        return QStringLiteral("Probe set %1 is still running; start the next set after \"Idle\".").arg(m_currentSet);
    if (!m_content.set(probeSet))
        return QStringLiteral("Probe set %1 is not defined in the probe file '%2'.").arg(probeSet).arg(m_inputPath);
    m_currentSet = probeSet;
    m_probeIndex = 0;
    m_onsets.clear();
    m_setStart = now();
    arm(runner::items::ProbeFile::OnsetDelay(m_content.set(probeSet)->Probes.first(), m_random.generateDouble()));
    return {};
}

void tzbForm::arm(qint64 onsetFromStart)
{
    // Onsets count from the set's start; one already overdue starts at once.
    m_timer.start(int(std::max<qint64>(0, onsetFromStart - (now() - m_setStart))));
}

const runner::items::ProbeRecord &tzbForm::probe() const
{
    return m_content.set(m_currentSet)->Probes.at(m_probeIndex - 1);
}

void tzbForm::presentProbe()
{
    ++m_probeIndex;
    m_t0 = now();
    m_onsetTime = m_t0 - m_setStart;
    m_onsets << m_onsetTime;
    const runner::items::ProbeRecord &current = probe();
    if (current.Kind == QLatin1String("tone"))
        m_tone->play(current.parameter(1), current.wholeParameter(2, 0, INT32_MAX));
    m_waiting = true;
    show();
    raise();
    activateWindow();
    setFocus();
    m_deadline.start(ResponseWindowMs);
}

void tzbForm::keyPressEvent(QKeyEvent *event)
{
    // A key held down from before the onset repeats; only a new press answers.
    if (!m_waiting || event->isAutoRepeat())
        return;
    const qint16 code = qint16(runner::items::DirectInputKeys::code(event));
    if (code == EscCode)
        post(QStringLiteral("QuitEarly"));
    if (probe().Keys.contains(code))
        answer(runner::items::ProbeFile::StoredKey(code), qint32(now() - m_t0), qint32(m_onsetTime));
}

void tzbForm::answer(qint16 key, qint32 responseTime, qint32 onset)
{
    m_waiting = false;
    m_deadline.stop();
    hide();
    const QString name = probe().Name;
    for (runner::items::ProbeResult &result : m_content.Results) {
        if (result.Name == name) {
            result.Key = key;
            result.ResponseTime = responseTime;
            result.OnsetTime = onset;
            break;
        }
    }
    post(QString::number(key));
    const runner::items::ProbeSet *set = m_content.set(m_currentSet);
    if (m_probeIndex >= set->Probes.size()) {
        m_probeIndex = 0;
        post(QStringLiteral("Task DONE!"));
        post(QStringLiteral("Idle"));
        return;
    }
    arm(runner::items::ProbeFile::OnsetDelay(set->Probes.at(m_probeIndex), m_random.generateDouble()));
}

QString tzbForm::WriteData()
{
    if (!m_ready)
        return QStringLiteral("The probe task has not been initialised: call Init first.");
    runner::output::SpssVariableList variables;
    const auto text = [&variables](const QString &name, const QString &value) {
        runner::output::SpssVariable v;
        v.setName(name);
        v.Type = runner::output::SpssVariable::String;
        v.StrValue = value;
        variables << v;
    };
    const auto number = [&variables](const QString &name, double value) {
        runner::output::SpssVariable v;
        v.setName(name);
        v.Type = runner::output::SpssVariable::Numeric;
        v.NumValue = value;
        variables << v;
    };
    const QDateTime now = QDateTime::currentDateTime();
    text(QStringLiteral("Subject"), m_subject);
    text(QStringLiteral("Date"), now.toString(QStringLiteral("MM/dd/yy")));
    text(QStringLiteral("Time"), now.toString(QStringLiteral("HH:mm:ss")));
    text(QStringLiteral("Folder"), runner::items::ProbeFile::FolderText(m_inputPath));
    for (const runner::items::ProbeResult &result : std::as_const(m_content.Results)) {
        number(result.Name + QStringLiteral("_t"), result.OnsetTime);
        number(result.Name + QStringLiteral("_k"), result.Key);
        number(result.Name + QStringLiteral("_r"), result.ResponseTime);
    }
    switch (runner::output::AppendSpssCase(m_dataPath, variables)) {
    case runner::output::SpssAppendResult::Written:
        post(QStringLiteral("Data Complete!"));
        return {};
    case runner::output::SpssAppendResult::Cancelled:
        return QStringLiteral("The data file '%1' was left unwritten.").arg(m_dataPath);
    default:
        return QStringLiteral("The data file '%1' could not be written.").arg(m_dataPath);
    }
}

void tzbForm::ShutDown()
{
    m_timer.stop();
    m_deadline.stop();
    m_tone->stop();
    m_waiting = false;
    hide();
    m_content = {};
    m_ready = false;
    m_probeIndex = 0;
}

} // namespace tamblor
