#pragma once

#include "runner/output/AnswerStore.h"
#include "runner/output/DataLayout.h"
#include "runner/output/DataSession.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

using namespace runner::output;
namespace output = runner::output;

namespace fixture {

// Answers and times at (questionnaire, item, column).
class FakeAnswers final : public output::AnswerStore
{
public:
    QVariant answer(int q, int item, int column) const override { return m_answers.value(key(q, item, column)); }
    void setAnswer(int q, int item, int column, const QVariant &value) override
    {
        m_answers.insert(key(q, item, column), value);
    }
    qint32 responseTime(int q, int item, int column) const override { return m_times.value(key(q, item, column)); }
    void setTime(int q, int item, int column, qint32 time) { m_times.insert(key(q, item, column), time); }

private:
    static quint64 key(int q, int item, int column)
    {
        return (quint64(quint16(q)) << 32) | (quint64(quint16(item)) << 16) | quint16(column);
    }
    QHash<quint64, QVariant> m_answers;
    QHash<quint64, qint32> m_times;
};

// One item of a layout: name, "D" (write data) and/or "R" (write time), text
// flag, column count (numbered names when above 1).
struct ItemSpec
{
    QString name;
    QString writes;
    int textFlag = 0;
    int columns = 1;
};

// A session's data over a temporary data root, with a fixed clock.
class OutputFixture
{
public:
    OutputFixture();
    ~OutputFixture();

    QString root() const { return m_dir.path(); }
    QString byQuestionnaire() const { return root() + QStringLiteral("/data/byquestionnaire"); }
    QString byVariable() const { return root() + QStringLiteral("/data/byvariablename"); }

    // A fresh session of the experiment: layout, empty answers.
    output::DataSession &startSession(const QString &experimentTitle,
                                      const QList<std::pair<QString, QList<ItemSpec>>> &questionnaires);
    output::DataSession &session() { return m_session; }
    output::DataLayout &layout() { return m_layout; }
    FakeAnswers &answers() { return *m_answers; }
    // The experiment title reduced to the stem base, as the end of a session does.
    void reduceTitle();

    static QByteArray read(const QString &path);

private:
    QTemporaryDir m_dir;
    output::DataSession m_session;
    output::DataLayout m_layout;
    std::unique_ptr<FakeAnswers> m_answers;
};

// A golden case read from tests/data/<name>/case.json: the layout and the
// sessions to write one after the other.
struct GoldenCase
{
    QString name;
    QJsonObject json;
    static GoldenCase load(const QString &name);
    // Runs every session of the case through the start and the end of the
    // session writers, each over the layout as the case gives it.
    void run(OutputFixture &fixture) const;
};

} // namespace fixture
