#pragma once

#include <QList>
#include <QString>

namespace runner::output {

// One variable of the case being written to an SPSS data file. The by-variable
// writer and the probe task both fill a list of these and hand it to
// AppendSpssCase.
struct SpssVariable
{
    enum : int { Numeric = 0, String = 1 };

    QString Name;  // at most 9 characters (setName cuts a longer one)
    QString Label; // empty: no label
    int Type = Numeric;
    QString StrValue;
    double NumValue = 0; // keeps its decimals: 2.5 stays 2.5

    void setName(const QString &name) { Name = name.left(9); }
};

using SpssVariableList = QList<SpssVariable>;

} // namespace runner::output
