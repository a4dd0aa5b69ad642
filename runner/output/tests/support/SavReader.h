#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace fixture {

// An SPSS data file as a reader sees it, read with ReadStat's parser: the
// variables in file order and the cases (a null variant for a system-missing
// number).
struct SavFile
{
    struct Variable
    {
        QString name;
        QString label;
        bool isString = false;
        int width = 0;  // bytes of storage
        QString format; // "A50", "F8.2"
    };
    bool ok = false;
    QList<Variable> variables;
    QList<QVariantList> rows;

    QStringList names() const;
    int indexOf(const QString &name) const;
    QVariant value(int row, const QString &name) const;
};

SavFile ReadSav(const QString &path);

} // namespace fixture
