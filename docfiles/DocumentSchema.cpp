#include "docfiles/DocumentSchema.h"

namespace docfiles {

namespace {

using platform::FieldDef;
using platform::FieldType;

const QString none = QStringLiteral("none");

FieldDef text(const QString &name, const QString &defaultValue = none)
{
    return {name, FieldType::Text, defaultValue};
}

FieldDef id()
{
    return {QStringLiteral("ID"), FieldType::AutoIncrement, {}};
}

} // namespace

QString DocumentSchema::rowTableName()
{
    return QStringLiteral("Table1");
}

QString DocumentSchema::infoTableName(DocumentKind kind)
{
    return kind == DocumentKind::Experiment ? QStringLiteral("ExperimentInfo") : QStringLiteral("QuestionnaireInfo");
}

platform::TableDef DocumentSchema::ExperimentRow()
{
    return {rowTableName(),
            {
                id(),
                {QStringLiteral("Position"), FieldType::Single, qint16(1)},
                text(QStringLiteral("Condition"), QStringLiteral("1")),
                text(QStringLiteral("File")),
                text(QStringLiteral("BackImage")),
                text(QStringLiteral("BackSound")),
                text(QStringLiteral("BackVideo")),
                text(QStringLiteral("Parameters")),
                text(QStringLiteral("WGR")),
                text(QStringLiteral("BGR")),
            }};
}

platform::TableDef DocumentSchema::QuestionnaireRow()
{
    platform::TableDef table{rowTableName(),
                             {
                                 id(),
                                 {QStringLiteral("QuestionNumber"), FieldType::Single, qint16(1)},
                                 text(QStringLiteral("VariableName")),
                                 // Without the blank of the grid's "Select Type".
                                 text(QStringLiteral("QuestionType"), QStringLiteral("SelectType")),
                                 {QStringLiteral("QuestionWording"), FieldType::Memo, none},
                                 text(QStringLiteral("FileName")),
                                 text(QStringLiteral("BackImage")),
                                 text(QStringLiteral("BackSound")),
                                 text(QStringLiteral("BackVideo")),
                                 text(QStringLiteral("BackDoc")),
                                 text(QStringLiteral("Parameters")),
                                 text(QStringLiteral("WGR")),
                                 text(QStringLiteral("BGR")),
                                 text(QStringLiteral("OmitConditions")),
                                 {QStringLiteral("WriteData"), FieldType::Boolean, true},
                                 {QStringLiteral("WriteRT"), FieldType::Boolean, false},
                                 {QStringLiteral("WriteText"), FieldType::Long, qint16(2)},
                             }};
    for (int k = 1; k <= 12; ++k)
        table.fields.append(text(QStringLiteral("PointLabel") + QString::number(k), QString::number(k)));
    for (int k = 1; k <= 12; ++k)
        table.fields.append(text(QStringLiteral("TextLabel") + QString::number(k)));
    for (int k = 1; k <= 12; ++k)
        table.fields.append(text(QStringLiteral("Skip") + QString::number(k)));
    table.fields.append({QStringLiteral("GoBack"), FieldType::Boolean, false});
    return table;
}

platform::TableDef DocumentSchema::DocumentInfoRow(DocumentKind kind)
{
    return {infoTableName(kind),
            {
                id(),
                // Questionnaire files carry the experiment's name too.
                text(QStringLiteral("Name"), QStringLiteral("Untitled Experiment")),
                {QStringLiteral("Comments"), FieldType::Memo, QStringLiteral("Insert Comments Here")},
                {QStringLiteral("Version"), FieldType::Single, Version},
            }};
}

platform::TableDef DocumentSchema::rowTable(DocumentKind kind)
{
    return kind == DocumentKind::Experiment ? ExperimentRow() : QuestionnaireRow();
}

} // namespace docfiles
