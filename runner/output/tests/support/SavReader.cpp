#include "SavReader.h"

#include <QFile>

#include <readstat.h>

namespace fixture {

namespace {

int onVariable(int index, readstat_variable_t *variable, const char *, void *ctx)
{
    auto *sav = static_cast<SavFile *>(ctx);
    while (sav->variables.size() <= index)
        sav->variables.append(SavFile::Variable());
    SavFile::Variable &v = sav->variables[index];
    v.name = QString::fromUtf8(readstat_variable_get_name(variable));
    v.label = QString::fromUtf8(readstat_variable_get_label(variable));
    v.isString = readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
    v.width = int(readstat_variable_get_storage_width(variable));
    v.format = QString::fromUtf8(readstat_variable_get_format(variable));
    return READSTAT_HANDLER_OK;
}

int onValue(int row, readstat_variable_t *variable, readstat_value_t value, void *ctx)
{
    auto *sav = static_cast<SavFile *>(ctx);
    while (sav->rows.size() <= row)
        sav->rows.append(QVariantList(sav->variables.size()));
    QVariant &cell = sav->rows[row][readstat_variable_get_index(variable)];
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
        cell = QString::fromUtf8(readstat_string_value(value));
    else if (!readstat_value_is_system_missing(value))
        cell = readstat_double_value(value);
    return READSTAT_HANDLER_OK;
}

} // namespace

QStringList SavFile::names() const
{
    QStringList list;
    for (const Variable &v : variables)
        list.append(v.name);
    return list;
}

int SavFile::indexOf(const QString &name) const
{
    return int(names().indexOf(name));
}

QVariant SavFile::value(int row, const QString &name) const
{
    const int i = indexOf(name);
    return i >= 0 && row < rows.size() ? rows[row][i] : QVariant(QStringLiteral("<no such variable>"));
}

SavFile ReadSav(const QString &path)
{
    SavFile sav;
    readstat_parser_t *parser = readstat_parser_init();
    readstat_set_variable_handler(parser, &onVariable);
    readstat_set_value_handler(parser, &onValue);
    sav.ok = readstat_parse_sav(parser, QFile::encodeName(path).constData(), &sav) == READSTAT_OK;
    readstat_parser_free(parser);
    return sav;
}

} // namespace fixture
