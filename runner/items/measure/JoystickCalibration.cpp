#include "runner/items/measure/JoystickCalibration.h"

#include "runner/engine/NumberRules.h"

#include <QList>
#include <QString>

bool JoystickCalibration::parse(const QByteArray &firstLine, qint32 &left, qint32 &right)
{
    const QList<QByteArray> fields = firstLine.trimmed().split(',');
    if (fields.size() < 2)
        return false;
    left = qint32(NumberRules::LeadingNumber(QString::fromLatin1(fields.at(0))));
    right = qint32(NumberRules::LeadingNumber(QString::fromLatin1(fields.at(1))));
    return true;
}
