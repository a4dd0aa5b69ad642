#include "runner/items/measure/JoystickCalibration.h"

#include "runner/engine/NumberRules.h"
#include "runner/items/framework/EngineNames.h"

#include <QList>
#include <QString>

#include <cmath>
#include <limits>

namespace runner::items {

namespace {

// The position a field holds, cut to a whole number; none beyond 32 bits.
bool position(const QByteArray &field, qint32 &value)
{
    const double number = std::trunc(NumberRules::LeadingNumberOrInfinity(QString::fromLatin1(field)));
    if (!(number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max()))
        return false;
    value = qint32(number);
    return true;
}

} // namespace

bool JoystickCalibration::parse(const QByteArray &firstLine, qint32 &left, qint32 &right)
{
    const QList<QByteArray> fields = firstLine.trimmed().split(',');
    qint32 l = 0;
    qint32 r = 0;
    if (fields.size() < 2 || !position(fields.at(0), l) || !position(fields.at(1), r))
        return false;
    left = l;
    right = r;
    return true;
}

} // namespace runner::items
