#pragma once

#include "runner/engine/ItemRecord.h"
#include "runner/engine/PreferenceSet.h"
#include "runner/engine/SessionIdentity.h"
#include "runner/items/framework/EngineNames.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace runner::items {

// The runner's half of the custom-item hand-over: where the item file goes,
// its 98 lines (then the line that names the answer's credential), and the
// answer text taken apart.
class CustomHandOver
{
public:
    static constexpr int ItemFileLines = 98;
    static QString ItemFileName() { return QStringLiteral("current_question.txt"); }

    // The item folder for an item's File, always ending with a backslash:
    // no backslash -> the experiment folder; a backslash and no colon -> the
    // experiment folder and File's folders; a colon -> File's own folder.
    static QString ItemFolder(const QString &file, const QString &experimentFolder);

    // The 98 lines, without line ends. Values that a delimited read would
    // cut at a comma are quoted, so that no later field moves.
    static QStringList ItemLines(const SessionIdentity &identity, const PreferenceSet &look, const ItemRecord &item);
    // The lines and the token, each ended by CR LF; the file holds it in
    // Windows-1252 (ItemFileBytes).
    static QString ItemFileText(const QStringList &lines, const QString &token);
    static QByteArray ItemFileBytes(const QStringList &lines, const QString &token);
    // A new random credential for one presentation.
    static QString NewToken();

    // Number and Boolean forms of the file.
    static QString BooleanText(bool value);
    static QString SingleText(float value);
    static QString FontSizeText(float size);

    struct Answer
    {
        QStringList responses; // columns 1..N
        QList<qint32> responseTimes;
        QString skipTarget;
    };
    // The answer message's data (text up to its first NUL byte) for an item
    // whose k or v code is `variables` (0 counts as 1). Missing parts give
    // empty responses, time 0 and the skip target "none".
    static Answer SplitAnswer(const QByteArray &data, int variables);
};

} // namespace runner::items
