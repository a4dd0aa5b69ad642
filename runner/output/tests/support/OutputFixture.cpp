#include "OutputFixture.h"

#include "runner/output/ByQuestionnaireFiles.h"
#include "runner/output/ByVariableFiles.h"
#include "runner/output/DataFileSupport.h"
#include "runner/output/DataLayoutBuilder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

using namespace runner::engine;
using namespace runner::output;
namespace output = runner::output;

namespace fixture {

OutputFixture::OutputFixture()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    output::datafiles::setNow([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)); });
    QDir(root()).mkpath(QStringLiteral("experiment"));
}

OutputFixture::~OutputFixture()
{
    output::datafiles::setNow({});
    QDir::setCurrent(QDir::tempPath());
}

output::DataSession &OutputFixture::startSession(const QString &experimentTitle,
                                                 const QList<std::pair<QString, QList<ItemSpec>>> &questionnaires)
{
    m_answers = std::make_unique<FakeAnswers>();
    m_session = {};
    m_session.SubjectId = QStringLiteral("1");
    m_session.ConditionCode = QStringLiteral("1");
    m_session.ExperimentTitle = experimentTitle;
    m_session.ExperimentFolder = root() + QStringLiteral("/experiment");
    m_session.ExperimentPath = QStringLiteral("C:\\studies\\") + experimentTitle;
    m_session.DataRoot = root();
    m_session.LoadedPreferenceFile = QStringLiteral("default.svp");
    m_session.QuestionnaireList = QStringList{QString()};
    m_session.Layout = &m_layout;
    m_session.Answers = m_answers.get();

    int maxItems = 1;
    for (const auto &[file, items] : questionnaires) {
        m_session.QuestionnaireList.append(file);
        maxItems = qMax(maxItems, int(items.size()));
    }
    m_layout.allocate(int(questionnaires.size()), maxItems, 12);
    for (int q = 1; q <= questionnaires.size(); ++q) {
        const auto &items = questionnaires[q - 1].second;
        m_layout.setItemsPerQuestionnaire(q, int(items.size()));
        for (int i = 1; i <= items.size(); ++i) {
            const ItemSpec &spec = items[i - 1];
            m_layout.setColumnsPerItem(q, i, spec.columns);
            for (int c = 1; c <= spec.columns; ++c) {
                output::DataColumn &column = m_layout.column(q, i, c);
                column.ColumnName = spec.columns > 1 ? output::NumberedColumnName(spec.name, c) : spec.name;
                column.WriteData = spec.writes.contains(u'D');
                column.WriteRT = spec.writes.contains(u'R');
                column.TextFlag = qint16(spec.textFlag);
            }
        }
    }
    return m_session;
}

void OutputFixture::reduceTitle()
{
    m_session.ExperimentTitle = output::datafiles::StemBase(m_session.ExperimentTitle);
}

QByteArray OutputFixture::read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

GoldenCase GoldenCase::load(const QString &name)
{
    QFile file(QStringLiteral(SUITE_TEST_DATA "/") + name + QStringLiteral("/case.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("golden case %s missing", qPrintable(name));
    return {name, QJsonDocument::fromJson(file.readAll()).object()};
}

void GoldenCase::run(OutputFixture &fixture) const
{
    QList<std::pair<QString, QList<ItemSpec>>> questionnaires;
    for (const QJsonValue &q : json[u"questionnaires"].toArray()) {
        QList<ItemSpec> items;
        for (const QJsonValue &i : q[u"items"].toArray()) {
            const QJsonArray a = i.toArray();
            items.append({a[0].toString(), a[1].toString(), a[2].toInt(), a.size() > 3 ? a[3].toInt() : 1});
        }
        questionnaires.append({q[u"file"].toString(), items});
    }
    for (const QJsonValue &s : json[u"sessions"].toArray()) {
        output::DataSession &session = fixture.startSession(json[u"experiment"].toString(), questionnaires);
        session.StationCode = json[u"station"].toString(QStringLiteral("   "));
        session.MissingValueCode = json[u"missing"].toString(QStringLiteral("99"));
        session.SubjectId = s[u"subject"].toString();
        session.ConditionCode = s[u"condition"].toString();
        if (json.contains(u"path"))
            session.ExperimentPath = json[u"path"].toString();
        output::PrepareDataFiles(session);

        // What the item windows change while the session runs.
        for (const QJsonValue &c : s[u"columns"].toArray())
            fixture.layout().setColumnsPerItem(c[0].toInt(), c[1].toInt(), c[2].toInt());
        for (const QJsonValue &t : s[u"text"].toArray())
            fixture.layout().setTextFlag(t[0].toInt(), t[1].toInt(), t[2].toInt(), 1);
        for (const QJsonValue &a : s[u"answers"].toArray()) {
            const QJsonArray v = a.toArray();
            if (!v[3].isNull())
                fixture.answers().setAnswer(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toVariant());
            fixture.answers().setTime(v[0].toInt(), v[1].toInt(), v[2].toInt(), v.size() > 4 ? v[4].toInt() : 0);
        }
        fixture.reduceTitle();
        output::WriteDataByQuestionnaire(session);
        output::WriteDataByVariable(session);
    }
}

} // namespace fixture
