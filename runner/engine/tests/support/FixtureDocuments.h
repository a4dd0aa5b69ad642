#pragma once

#include "platform/Database.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// Small experiment and questionnaire documents for the engine's reader tests,
// built in the layout the editor writes (field order, types, defaults).
namespace FixtureDocuments {

platform::TableDef experimentRowTable();
platform::TableDef questionnaireRowTable();
platform::TableDef infoTable(const QString &name);

// Creates an experiment file with one row per map (fields not named keep
// their defaults) and its info row; droppedFields are left out of Table1.
void createExperiment(const QString &path, const QList<QVariantMap> &rows, const QStringList &droppedFields = {});

// Creates a questionnaire file. A null version leaves the info table out;
// droppedFields are left out of Table1 (a document of an older layout).
void createQuestionnaire(const QString &path, const QList<QVariantMap> &rows, const QVariant &version = QVariant(4.2),
                         const QStringList &droppedFields = {});

// A questionnaire row of the given type and variable name.
QVariantMap item(const QString &type, const QString &variable, const QVariantMap &more = {});
// An experiment row.
QVariantMap entry(const QString &condition, double position, const QString &file, const QVariantMap &more = {});

} // namespace FixtureDocuments
