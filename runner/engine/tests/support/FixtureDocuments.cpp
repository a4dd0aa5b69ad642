#include "FixtureDocuments.h"

using platform::FieldDef;
using platform::FieldType;
using platform::TableDef;

namespace FixtureDocuments {

namespace {
QString none()
{
    return QStringLiteral("none");
}

void dropFields(TableDef &table, const QStringList &droppedFields)
{
    for (const QString &dropped : droppedFields) {
        for (qsizetype i = 0; i < table.fields.size(); ++i) {
            if (table.fields.at(i).name.compare(dropped, Qt::CaseInsensitive) == 0)
                table.fields.removeAt(i--);
        }
    }
}
} // namespace

TableDef experimentRowTable()
{
    TableDef table{QStringLiteral("Table1"), {}};
    table.fields = {
        {QStringLiteral("ID"), FieldType::AutoIncrement, {}},
        {QStringLiteral("Position"), FieldType::Single, 1},
        {QStringLiteral("Condition"), FieldType::Text, QStringLiteral("1")},
        {QStringLiteral("File"), FieldType::Text, none()},
        {QStringLiteral("BackImage"), FieldType::Text, none()},
        {QStringLiteral("BackSound"), FieldType::Text, none()},
        {QStringLiteral("BackVideo"), FieldType::Text, none()},
        {QStringLiteral("Parameters"), FieldType::Text, none()},
        {QStringLiteral("WGR"), FieldType::Text, none()},
        {QStringLiteral("BGR"), FieldType::Text, none()},
    };
    return table;
}

TableDef questionnaireRowTable()
{
    TableDef table{QStringLiteral("Table1"), {}};
    table.fields = {
        {QStringLiteral("ID"), FieldType::AutoIncrement, {}},
        {QStringLiteral("QuestionNumber"), FieldType::Single, 1},
        {QStringLiteral("VariableName"), FieldType::Text, none()},
        {QStringLiteral("QuestionType"), FieldType::Text, QStringLiteral("SelectType")},
        {QStringLiteral("QuestionWording"), FieldType::Memo, none()},
        {QStringLiteral("FileName"), FieldType::Text, none()},
        {QStringLiteral("BackImage"), FieldType::Text, none()},
        {QStringLiteral("BackSound"), FieldType::Text, none()},
        {QStringLiteral("BackVideo"), FieldType::Text, none()},
        {QStringLiteral("BackDoc"), FieldType::Text, none()},
        {QStringLiteral("Parameters"), FieldType::Text, none()},
        {QStringLiteral("WGR"), FieldType::Text, none()},
        {QStringLiteral("BGR"), FieldType::Text, none()},
        {QStringLiteral("OmitConditions"), FieldType::Text, none()},
        {QStringLiteral("WriteData"), FieldType::Boolean, true},
        {QStringLiteral("WriteRT"), FieldType::Boolean, false},
        {QStringLiteral("WriteText"), FieldType::Long, 2},
    };
    for (int k = 1; k <= 12; ++k)
        table.fields.append({QStringLiteral("PointLabel%1").arg(k), FieldType::Text, QString::number(k)});
    for (int k = 1; k <= 12; ++k)
        table.fields.append({QStringLiteral("TextLabel%1").arg(k), FieldType::Text, none()});
    for (int k = 1; k <= 12; ++k)
        table.fields.append({QStringLiteral("Skip%1").arg(k), FieldType::Text, none()});
    table.fields.append({QStringLiteral("GoBack"), FieldType::Boolean, false});
    return table;
}

TableDef infoTable(const QString &name)
{
    return TableDef{name,
                    {{QStringLiteral("ID"), FieldType::AutoIncrement, {}},
                     {QStringLiteral("Name"), FieldType::Text, QStringLiteral("Untitled Experiment")},
                     {QStringLiteral("Comments"), FieldType::Memo, QStringLiteral("Insert Comments Here")},
                     {QStringLiteral("Version"), FieldType::Single, 4.2}}};
}

void createExperiment(const QString &path, const QList<QVariantMap> &rows, const QStringList &droppedFields)
{
    platform::Database db = platform::Database::create(path);
    TableDef table = experimentRowTable();
    dropFields(table, droppedFields);
    db.createTable(table);
    db.createTable(infoTable(QStringLiteral("ExperimentInfo")));
    db.beginTransaction();
    for (const QVariantMap &row : rows)
        db.addRow(QStringLiteral("Table1"), row);
    db.addRow(QStringLiteral("ExperimentInfo"));
    db.commit();
}

void createQuestionnaire(const QString &path, const QList<QVariantMap> &rows, const QVariant &version,
                         const QStringList &droppedFields)
{
    platform::Database db = platform::Database::create(path);
    TableDef table = questionnaireRowTable();
    dropFields(table, droppedFields);
    db.createTable(table);
    db.beginTransaction();
    for (const QVariantMap &row : rows)
        db.addRow(QStringLiteral("Table1"), row);
    if (!version.isNull()) {
        db.createTable(infoTable(QStringLiteral("QuestionnaireInfo")));
        db.addRow(QStringLiteral("QuestionnaireInfo"), {{QStringLiteral("Version"), version}});
    }
    db.commit();
}

QVariantMap item(const QString &type, const QString &variable, const QVariantMap &more)
{
    QVariantMap row = more;
    row.insert(QStringLiteral("QuestionType"), type);
    row.insert(QStringLiteral("VariableName"), variable);
    return row;
}

QVariantMap entry(const QString &condition, double position, const QString &file, const QVariantMap &more)
{
    QVariantMap row = more;
    row.insert(QStringLiteral("Condition"), condition);
    row.insert(QStringLiteral("Position"), position);
    row.insert(QStringLiteral("File"), file);
    return row;
}

} // namespace FixtureDocuments
