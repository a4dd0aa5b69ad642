#include "docfiles/DocumentConversion.h"

#include "docfiles/DocumentHost.h"
#include "docfiles/DocumentSchema.h"
#include "docfiles/DocumentTable.h"
#include "platform/Database.h"

#include <QHash>

#include <cmath>
#include <limits>
#include <optional>

namespace docfiles {

namespace {

using platform::FieldType;

std::optional<double> numberOf(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        number = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        number = value.toDouble(&ok);
        break;
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The value a field of the current layout takes from an older value, as the
// database engine converts it; nullopt where the engine would refuse it, so
// that the field keeps its default.
std::optional<QVariant> convertValue(FieldType type, const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return QVariant(value.toString());
    case FieldType::Long: {
        const auto number = numberOf(value);
        if (!number)
            return std::nullopt;
        const double rounded = std::nearbyint(*number);
        if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
            return std::nullopt;
        return QVariant(qint64(rounded));
    }
    case FieldType::Single: {
        const auto number = numberOf(value);
        if (!number || std::abs(*number) > std::numeric_limits<float>::max())
            return std::nullopt;
        return platform::Database::toStored(FieldType::Single, *number);
    }
    case FieldType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed().toLower();
            if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("on"))
                return QVariant(-1);
            if (text == QLatin1String("false") || text == QLatin1String("no") || text == QLatin1String("off"))
                return QVariant(0);
        }
        const auto number = numberOf(value);
        if (!number)
            return std::nullopt;
        return QVariant(*number != 0 ? -1 : 0);
    }
    case FieldType::AutoIncrement:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QStringList DocumentConversion::fieldList(DocumentKind kind)
{
    QStringList names;
    for (const platform::FieldDef &field : DocumentSchema::rowTable(kind).fields) {
        if (field.type != FieldType::AutoIncrement)
            names.append(field.name);
    }
    return names;
}

void DocumentConversion::ConvertExperimentFile(int documentNumber, DocumentHost &host)
{
    convert(documentNumber, DocumentKind::Experiment, host);
}

void DocumentConversion::ConvertQuestionnaireFile(int documentNumber, DocumentHost &host)
{
    convert(documentNumber, DocumentKind::Questionnaire, host);
}

void DocumentConversion::convert(int documentNumber, DocumentKind kind, DocumentHost &host)
{
    DocumentRecord &record = DocumentTable::instance().record(documentNumber);
    const platform::TableDef rowTable = DocumentSchema::rowTable(kind);
    const platform::TableDef infoTable = DocumentSchema::infoTable(kind);

    platform::Database working = platform::Database::open(record.WorkingPath);
    const platform::Database source = platform::Database::open(record.Path, platform::Database::Mode::ReadOnly);
    platform::Recordset oldRows = source.openTable(rowTable.name);

    // From here on nothing stops the conversion: a field the older file lacks,
    // or a value the new field refuses, leaves that field at its default.
    QHash<QString, QString> oldNames; // current field -> older spelling
    for (const QString &name : oldRows.fieldNames())
        oldNames.insert(name.toLower(), name);

    working.beginTransaction();
    for (oldRows.moveFirst(); !oldRows.eof(); oldRows.moveNext()) {
        QVariantMap values;
        for (const platform::FieldDef &field : rowTable.fields) {
            if (field.type == FieldType::AutoIncrement)
                continue;
            const auto old = oldNames.constFind(field.name.toLower());
            if (old == oldNames.constEnd())
                continue;
            if (const auto value = convertValue(field.type, oldRows.value(*old)))
                values.insert(field.name, *value);
        }
        try {
            working.addRow(rowTable.name, values);
        } catch (const platform::DatabaseError &) {
            // A row the working copy refuses as a whole is left out.
        }
    }
    working.commit();

    try {
        platform::Recordset newInfo = working.openTable(infoTable.name);
        if (!newInfo.eof()) {
            QVariantMap values;
            values.insert(QStringLiteral("Version"), platform::Database::toStored(FieldType::Single, 4.2));
            if (source.hasTable(infoTable.name)) {
                platform::Recordset oldInfo = source.openTable(infoTable.name);
                if (!oldInfo.eof()) {
                    for (const QString &name : {QStringLiteral("Name"), QStringLiteral("Comments")}) {
                        if (oldInfo.hasField(name)) {
                            if (const auto value = convertValue(FieldType::Text, oldInfo.value(name)))
                                values.insert(name, *value);
                        }
                    }
                }
            }
            working.updateRow(infoTable.name, newInfo.value(QStringLiteral("ID")).toLongLong(), values);
        }
    } catch (const platform::DatabaseError &) {
        // The info row keeps its defaults.
    }

    record.Modified = true;
    host.setStatusTimerEnabled(true);
}

} // namespace docfiles
