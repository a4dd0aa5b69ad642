#include "runner/items/measure/fProbe.h"

#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/TextCodec.h"
#include "runner/engine/RandomSource.h"
#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/measure/DirectInputKeys.h"
#include "runner/items/measure/ProbeTone.h"
#include "runner/output/DataFileSupport.h"
#include "runner/output/SpssDioInterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace runner::items {

Q_LOGGING_CATEGORY(lcProbe, "sorvanta.probes")

namespace {

QTimer *oneShot(QObject *parent, const char *name)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

// No response window outlasts a held key by more than this.
constexpr std::uint32_t kKeysUpLimitMs = 5000;

} // namespace

fProbe::fProbe(PulseSender sendTTL, QObject *parent) : QObject(parent), m_sendTTL(std::move(sendTTL))
{
    setObjectName(QStringLiteral("fProbe"));
    m_tmr1 = oneShot(this, "tmr1");
    m_tmrView = oneShot(this, "tmrView");
    m_responseEnd = oneShot(this, "responseEnd");
    m_tone = new ProbeTone(this);
    connect(m_tmr1, &QTimer::timeout, this, &fProbe::tmr1_Timer);
    connect(m_tmrView, &QTimer::timeout, this, [this] {
        if (m_image1)
            m_image1->hide();
    });
    connect(m_responseEnd, &QTimer::timeout, this, [this] {
        if (m_wait == Wait::KeysUp)
            endResponse(false, 0, 0);
        else if (m_wait == Wait::Keys)
            endResponse(true, -1, -1);
    });
}

fProbe::~fProbe()
{
    Unload();
    delete m_image1;
}

QString fProbe::readmePath() const
{
    return m_dataRoot + u"/data/probedata readme.txt";
}

QString fProbe::ReadmeLine(const QString &date, const QString &time, const QString &text)
{
    // Each item starts at the next print zone after the one before.
    auto zoned = [](const QString &item) {
        const qsizetype width = (item.size() / 14 + 1) * 14;
        return item.leftJustified(width, u' ');
    };
    return zoned(date) + zoned(time) + text + u"\r\n";
}

void fProbe::note(const QString &text)
{
    const QDateTime now = output::datafiles::Now();
    QDir().mkpath(m_dataRoot + u"/data");
    QFile file(readmePath());
    const QByteArray line = platform::TextCodec::encode(
        ReadmeLine(now.toString(QStringLiteral("MM/dd/yy")), now.toString(QStringLiteral("HH:mm:ss")), text));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush())
        qCWarning(lcProbe) << "note not written to" << file.fileName() << file.errorString() << text;
}

void fProbe::Load(bool *needsPorts)
{
    SessionState &s = Session();
    m_probesActive = true;
    m_subjectId = s.Identity.subject().oneLine();
    m_dataRoot = s.Identity.DataRoot;
    RandomSource::instance().seedFromClock();
    m_probeFile = s.Identity.ExperimentFolder + u"/probes.csv";
    m_dataFile = m_dataRoot + u"/data/probes.sav";
    qApp->installEventFilter(this);

    if (!QFileInfo::exists(m_probeFile)) {
        platform::MsgBox(QStringLiteral("The probe task input file 'probes.csv' was not found."),
                         platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Probe Task Error"));
        m_probesActive = false;
        return;
    }
    const QFileInfo data(m_dataFile);
    if (data.exists() && data.lastModified() < QFileInfo(m_probeFile).lastModified()) {
        const QString t = output::datafiles::Now().toString(QStringLiteral("HHmmss"));
        const QString backup = m_dataFile.chopped(4) + t + u".sav";
        note(u"Probe input file is newer than the existing 'probes.sav' data file.  The old data file will be "
             u"renamed 'probes" +
             t + u".sav' and a new data file will be created.");
        // The data stay where they were unless the copy is complete.
        if (QFile::copy(m_dataFile, backup))
            QFile::remove(m_dataFile);
        else
            qCWarning(lcProbe) << "probes.sav could not be copied to" << backup << "and is kept";
    }
    if (!ProbeFile::read(m_probeFile, m_content)) {
        platform::MsgBox(QStringLiteral("The probe task input file 'probes.csv' was not found."),
                         platform::Msg::OkOnly | platform::Msg::Information, QStringLiteral("Probe Task Error"));
        m_probesActive = false;
        return;
    }
    for (const ProbeFileMessage &message : std::as_const(m_content.Messages))
        platform::MsgBox(message.text, platform::Msg::OkOnly | platform::Msg::Information, message.title);
    // Tones start within the open stream's buffer, not after a new stream connects.
    bool tones = false;
    for (const ProbeSet &set : std::as_const(m_content.Sets))
        for (const ProbeRecord &probe : set.Probes)
            tones = tones || probe.Kind == u"tone";
    if (tones && !m_tone->prepare())
        qCWarning(lcProbe) << "no sound output for the probe tones";
    if (needsPorts)
        *needsPorts = m_content.HasTtl;
}

const ProbeRecord *fProbe::probe(int index) const
{
    const ProbeSet *set = m_content.set(m_currentSet);
    if (!set || index < 1 || index > set->Probes.size())
        return nullptr;
    return &set->Probes.at(index - 1);
}

ProbeResult *fProbe::resultOf(const QString &name)
{
    for (ProbeResult &result : m_content.Results) {
        if (result.Name == name)
            return &result;
    }
    return nullptr;
}

void fProbe::StartProbe(std::int16_t set)
{
    if (m_currentProbe != 0) {
        note(u"Can't run probe set " + QString::number(set) + u" because last probe set is still running.");
        return;
    }
    if (!m_probesActive || !m_content.set(set))
        return;
    m_currentSet = set;
    m_setStartTime = platform::timeGetTime();
    const ProbeRecord *first = probe(1);
    armCurrent(ProbeFile::OnsetDelay(*first, RandomSource::instance().next()));
    if (first->Kind == u"image")
        loadPicture(*first);
}

void fProbe::armCurrent(std::int32_t delayMs)
{
    m_tmr1->start(std::max(0, delayMs));
}

void fProbe::loadPicture(const ProbeRecord &probe)
{
    if (!m_image1) {
        m_image1 = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                           Qt::WindowDoesNotAcceptFocus);
        m_image1->setObjectName(QStringLiteral("Image1"));
        m_image1->setAttribute(Qt::WA_ShowWithoutActivating);
        // It never takes input, but stays enabled: a disabled label draws
        // its picture greyed.
        m_image1->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_image1->setFocusPolicy(Qt::NoFocus);
    }
    const QString file = Session().Identity.ExperimentFolder + u'/' + probe.parameterText(5);
    QPixmap picture(file);
    if (picture.isNull())
        qCWarning(lcProbe) << "probe picture cannot be read:" << file;
    m_image1->setPixmap(picture);
    m_image1->resize(picture.size());
}

void fProbe::tmr1_Timer()
{
    if (!m_probesActive)
        return;
    ++m_currentProbe;
    const ProbeRecord *current = probe(m_currentProbe);
    if (!current) {
        m_currentProbe = 0;
        return;
    }
    const std::int32_t t = std::int32_t(platform::timeGetTime() - m_setStartTime);
    present(*current);
    CollectProbeResponse(t);
}

void fProbe::present(const ProbeRecord &probe)
{
    if (probe.Kind == u"tone") {
        if (!m_tone->play(probe.parameter(1), probe.wholeParameter(2, 0, INT32_MAX)))
            qCWarning(lcProbe) << "no sound output for the probe tone";
    } else if (probe.Kind == u"image") {
        if (m_image1) {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // A fraction far off the screen must not overflow the position.
            const auto edge = [](int start, int extent, double fraction) {
                return int(std::clamp(start + std::floor(extent * fraction), -double(QWIDGETSIZE_MAX),
                                      double(QWIDGETSIZE_MAX)));
            };
            m_image1->move(edge(screen.left(), screen.width(), probe.parameter(1)),
                           edge(screen.top(), screen.height(), probe.parameter(2)));
            m_image1->show();
            m_image1->raise();
        }
        m_tmrView->start(probe.wholeParameter(3, 0, INT32_MAX));
    } else if (probe.Kind == u"ttl") {
        if (m_sendTTL)
            m_sendTTL(std::int16_t(probe.wholeParameter(2, INT16_MIN, INT16_MAX)),
                      std::int16_t(probe.wholeParameter(1, INT16_MIN, INT16_MAX)), probe.parameter(3));
    }
}

void fProbe::CollectProbeResponse(std::int32_t onset)
{
    m_responseStart = platform::timeGetTime();
    m_onset = onset;
    if (!m_keysDown.isEmpty()) {
        // A key still held from before the probe does not answer it.
        m_wait = Wait::KeysUp;
        m_responseEnd->start(int(kKeysUpLimitMs));
        return;
    }
    m_wait = Wait::Keys;
    m_responseEnd->start(probe(m_currentProbe)->responseWindow());
}

bool fProbe::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key event that its widget passes on reaches the parents as the
        // same event: take it once.
        if (event == m_lastEvent && type == m_lastType && key->key() == m_lastKey)
            return false;
        m_lastEvent = event;
        m_lastType = type;
        m_lastKey = key->key();
        const int code = DirectInputKeys::code(key);
        if (code <= 0 || key->isAutoRepeat())
            return false;
        if (type == QEvent::KeyRelease) {
            m_keysDown.remove(code);
            if (m_wait == Wait::KeysUp && m_keysDown.isEmpty()) {
                const std::uint32_t spent = platform::timeGetTime() - m_responseStart;
                const std::int32_t window = probe(m_currentProbe)->responseWindow();
                m_wait = Wait::Keys;
                m_responseEnd->start(int(std::max<qint64>(0, qint64(window) - spent)));
            }
            return false;
        }
        m_keysDown.insert(code);
        if (m_wait == Wait::Keys && probe(m_currentProbe)->Keys.contains(qint16(code)))
            endResponse(true, ProbeFile::StoredKey(qint16(code)),
                        std::int32_t(platform::timeGetTime() - m_responseStart));
    }
    return false;
}

void fProbe::endResponse(bool withResult, qint16 key, std::int32_t responseTime)
{
    const ProbeRecord *current = probe(m_currentProbe);
    m_wait = Wait::None;
    m_responseEnd->stop();
    if (withResult && current) {
        if (ProbeResult *result = resultOf(current->Name)) {
            result->Key = key;
            result->ResponseTime = responseTime;
            result->OnsetTime = key == -1 ? -1 : m_onset;
        }
    }
    if (current && current->Kind == u"image" && m_image1)
        m_image1->hide();
    scheduleNext();
}

void fProbe::scheduleNext()
{
    if (!m_probesActive)
        return;
    const ProbeSet *set = m_content.set(m_currentSet);
    while (true) {
        if (!set || m_currentProbe >= set->Probes.size()) {
            m_currentProbe = 0;
            return;
        }
        const ProbeRecord *next = probe(m_currentProbe + 1);
        const std::int32_t delay = ProbeFile::OnsetDelay(*next, RandomSource::instance().next());
        const qint64 remaining = qint64(delay) - qint64(platform::timeGetTime() - m_setStartTime);
        if (remaining >= 1000) {
            armCurrent(std::int32_t(remaining));
            if (next->Kind == u"image")
                loadPicture(*next);
            return;
        }
        ++m_currentProbe;
    }
}

void fProbe::WriteProbeData()
{
    const QDateTime now = output::datafiles::Now();
    output::SpssVariableList variables;
    auto text = [&variables](const QString &name, const QString &value) {
        output::SpssVariable variable;
        variable.setName(name);
        variable.Type = output::SpssVariable::String;
        variable.StrValue = value;
        variables.append(variable);
    };
    auto number = [&variables](const QString &name, double value) {
        output::SpssVariable variable;
        variable.setName(name);
        variable.NumValue = value;
        variables.append(variable);
    };
    text(QStringLiteral("Subject"), m_subjectId);
    text(QStringLiteral("Date"), now.toString(QStringLiteral("MM/dd/yy")));
    text(QStringLiteral("Time"), now.toString(QStringLiteral("HH:mm:ss")));
    text(QStringLiteral("Folder"), ProbeFile::FolderText(m_probeFile));
    for (const ProbeResult &result : std::as_const(m_content.Results)) {
        number(result.Name + u"_t", result.OnsetTime);
        number(result.Name + u"_k", result.Key);
        number(result.Name + u"_r", result.ResponseTime);
    }
    QDir().mkpath(m_dataRoot + u"/data");
    if (output::AppendSpssCase(m_dataFile, variables) == output::SpssAppendResult::Failed)
        qCWarning(lcProbe) << "the probe results could not be written to" << m_dataFile;
}

void fProbe::Unload()
{
    m_probesActive = false;
    m_tmr1->stop();
    m_tmrView->stop();
    m_responseEnd->stop();
    m_wait = Wait::None;
    m_currentProbe = 0;
    m_tone->stop();
    if (m_image1)
        m_image1->hide();
    qApp->removeEventFilter(this);
}

} // namespace runner::items
