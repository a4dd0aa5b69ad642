#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace runner::output {

// One by-variable column.
struct VariableEntry
{
    QString Name;   // compared as stored, written trimmed
    QVariant Value; // absent (null), a number or a text
    qint32 RT = 0;  // milliseconds
    bool HasValue = false;
    bool HasRT = false;
    QString TypeCode; // "N"/"T"/"X" for the value, then "R"/"X" for the time

    bool writesValue() const { return TypeCode.startsWith(u'N') || TypeCode.startsWith(u'T'); }
    bool isText() const { return TypeCode.startsWith(u'T'); }
    bool writesRT() const { return TypeCode.endsWith(u'R'); }
};

// The merged, name-sorted columns of a session (entries 0 to count - 1).
using VariableList = QList<VariableEntry>;

} // namespace runner::output
