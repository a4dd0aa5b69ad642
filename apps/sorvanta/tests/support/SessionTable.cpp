#include "SessionTable.h"

#include "controls/video/testing/MediaTestEnvironment.h"
#include "docfiles/DocumentSchema.h"
#include "platform/Database.h"
#include "platform/testing/PulseTestServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

namespace runnertest {

namespace {

using docfiles::DocumentKind;
using docfiles::DocumentSchema;

// Runs side by side; each is a runner (with the sanitizers: slow, and a
// few hundred megabytes) and an X server.
constexpr int Parallel = 4;
constexpr int RowLimitMs = 300000;

void createDocument(const QString &path, DocumentKind kind, const QList<QVariantMap> &rows)
{
    platform::Database db = platform::Database::create(path);
    db.createTable(kind == DocumentKind::Experiment ? DocumentSchema::ExperimentRow()
                                                    : DocumentSchema::QuestionnaireRow());
    db.createTable(DocumentSchema::DocumentInfoRow(kind));
    db.beginTransaction();
    for (const QVariantMap &row : rows)
        db.addRow(DocumentSchema::rowTableName(), row);
    db.addRow(DocumentSchema::infoTableName(kind));
    db.commit();
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The files the items show, made once: good ones and ones that are not what
// their names say.
bool makeMedia(const QString &folder)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    const QDir dir(folder);
    return picture.save(dir.filePath(QStringLiteral("pic.jpg"))) &&
           MediaTestEnvironment::writeWav(dir.filePath(QStringLiteral("tone.wav")), 400) &&
           MediaTestEnvironment::makeClip(dir.filePath(QStringLiteral("clip.webm")), QSize(160, 120), 20) &&
           writeText(dir.filePath(QStringLiteral("page.htm")),
                     "<html><body><p>A page of the study.</p></body></html>\r\n") &&
           writeText(dir.filePath(QStringLiteral("broken.jpg")), "not a picture\r\n") &&
           writeText(dir.filePath(QStringLiteral("broken.wav")), "not a sound\r\n") &&
           writeText(dir.filePath(QStringLiteral("broken.webm")), "not a movie\r\n") &&
           writeText(dir.filePath(QStringLiteral("text.doc")), "A document of the study.\r\n")
           // A document cut short: a zip archive's header and no more.
           && writeText(dir.filePath(QStringLiteral("broken.odt")),
                        QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(200, 'x'));
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

PulseTestServer &soundServer()
{
    static PulseTestServer server;
    return server;
}

} // namespace

QVariantMap item(const QString &type, const QString &variable, const QString &parameters, const QVariantMap &more)
{
    QVariantMap row = more;
    row.insert(QStringLiteral("QuestionType"), type);
    row.insert(QStringLiteral("VariableName"), variable);
    row.insert(QStringLiteral("Parameters"), parameters);
    if (!row.contains(QStringLiteral("QuestionWording")))
        row.insert(QStringLiteral("QuestionWording"), QString(u"Item " + variable));
    return row;
}

QVariantMap scale(const QString &variable, const QString &parameters, const QVariantMap &more)
{
    return item(QStringLiteral("Scale Response"), variable, parameters, more);
}

QVariantMap fileItem(const QString &type, const QString &variable, const QString &file, const QString &parameters)
{
    return item(type, variable, parameters, {{QStringLiteral("FileName"), file}});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeText(path, bytes);
}

bool damagedSav(const QString &study)
{
    return writeFile(study + QStringLiteral("/data/byvariablename/k.sav"), QByteArray(3000, 'x'));
}

QString continuedSav(const QString &study)
{
    return QFile::exists(study + QStringLiteral("/data/byvariablename/k (continued 1).sav"))
               ? QString()
               : QStringLiteral("no continued .sav");
}

SessionTable::SessionTable(QList<Session> sessions) : m_sessions(std::move(sessions)) {}

SessionTable::~SessionTable()
{
    // The queue goes first: a run killed below must not start a waiting one.
    m_queue.reset();
}

bool SessionTable::startAll(QString *error)
{
    for (const char *program : {"Xvfb", "xdotool", "gst-launch-1.0"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            *error = QString::fromLatin1(program) + QStringLiteral(" is needed (scripts/install-deps.sh)");
            return false;
        }
    }
    // Sound items play to a null sink of a server of the test's own; the
    // runners find it through PULSE_SERVER.
    if (!soundServer().start(error))
        return false;
    const QDir root(m_root.path());
    const QString media = root.filePath(QStringLiteral("media"));
    if (!root.mkpath(QStringLiteral("media")) || !makeMedia(media)) {
        *error = QStringLiteral("the media fixtures could not be made");
        return false;
    }
    // ROWS=<text> runs only the rows whose names contain the text.
    const QString only = qEnvironmentVariable("ROWS");
    for (int i = 0; i < m_sessions.size(); ++i) {
        const Session &session = m_sessions.at(i);
        if (!session.name.contains(only))
            continue;
        const QString folder = root.filePath(QStringLiteral("run%1").arg(i));
        const QString study = QDir(folder).filePath(QStringLiteral("study"));
        QDir().mkpath(study);
        for (const QString &name : QDir(media).entryList(QDir::Files))
            QFile::copy(QDir(media).filePath(name), QDir(study).filePath(name));
        QList<QVariantMap> entries;
        for (const QString &file : session.entries)
            entries.append({{QStringLiteral("Position"), entries.size() + 1},
                            {QStringLiteral("Condition"), QStringLiteral("1")},
                            {QStringLiteral("File"), file}});
        createDocument(QDir(study).filePath(QStringLiteral("k.exp")), DocumentKind::Experiment, entries);
        QList<QVariantMap> items;
        for (QVariantMap row : session.items) {
            row.insert(QStringLiteral("QuestionNumber"), items.size() + 1);
            items.append(row);
        }
        createDocument(QDir(study).filePath(QStringLiteral("q.que")), DocumentKind::Questionnaire, items);
        if (session.prepare && !session.prepare(study)) {
            *error = session.name + QStringLiteral(": its study could not be prepared");
            return false;
        }
        QStringList arguments = session.arguments.value_or(QStringList{QStringLiteral("<study>/k.exp,S1,1")});
        arguments.replaceInStrings(QStringLiteral("<study>"), study);
        m_runs[session.name] = std::make_unique<ScriptedRun>(session.name, folder, arguments, session.steps);
    }
    // Started once every study is made: a run's script is answered only
    // while this thread is free.
    m_queue = std::make_unique<RunQueue>(Parallel);
    for (const Session &session : m_sessions)
        if (m_runs.count(session.name))
            m_queue->add(m_runs.at(session.name).get());
    return true;
}

void SessionTable::addRows() const
{
    QTest::addColumn<QString>("session");
    for (const Session &session : m_sessions)
        QTest::newRow(qPrintable(session.name)) << session.name;
}

void SessionTable::verify(const QString &name)
{
    const auto found =
        std::find_if(m_sessions.begin(), m_sessions.end(), [&](const Session &s) { return s.name == name; });
    QVERIFY(found != m_sessions.end());
    if (!m_runs.count(name))
        QSKIP("not among ROWS");
    ScriptedRun *run = m_runs.at(name).get();
    QTRY_VERIFY_WITH_TIMEOUT(run->hasEnded(), RowLimitMs);
    QVERIFY2(run->scriptDone(), qPrintable(run->report()));
    QVERIFY2(run->status() == found->status, qPrintable(run->report()));
    const QString study = QDir(m_root.path()).filePath(QStringLiteral("run%1/study").arg(found - m_sessions.begin()));
    const QString data = readText(QDir(study).filePath(QStringLiteral("data/byquestionnaire/k.csv")));
    if (found->row.isEmpty()) {
        QVERIFY2(!data.contains(QStringLiteral("\nS1,1,")), qPrintable(data));
    } else {
        const QString tail = u",q," + found->row;
        QVERIFY2(data.startsWith(QStringLiteral("Subject,Cond,")) && data.contains(QStringLiteral("\nS1,1,")) &&
                     data.endsWith(tail),
                 qPrintable(u"the data row does not end with \"" + tail + u"\":\n" + data));
    }
    if (found->check) {
        const QString wrong = found->check(study);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

} // namespace runnertest
