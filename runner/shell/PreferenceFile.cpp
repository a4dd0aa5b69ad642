#include "runner/shell/PreferenceFile.h"

#include "platform/PathHelper.h"
#include "runner/engine/PreferenceSet.h"
#include "runner/shell/PasswordHash.h"

#include <QDir>

namespace runner::shell {

using platform::Database;
using platform::DatabaseError;
using platform::DatabaseErrorKind;
using platform::FieldType;

namespace {

// Each field is taken on its own, so one bad field never stops the others.
template <typename Apply> void take(const platform::Recordset &rs, const QString &name, Apply apply)
{
    if (!rs.hasField(name))
        return;
    try {
        const QVariant value = rs.value(name);
        if (value.isNull() || !value.isValid())
            return;
        apply(value);
    } catch (const DatabaseError &) {
    }
}

void takeText(const platform::Recordset &rs, const QString &field, QString &target)
{
    take(rs, field, [&](const QVariant &v) { target = v.toString(); });
}

void takeBool(const platform::Recordset &rs, const QString &field, bool &target)
{
    take(rs, field, [&](const QVariant &v) {
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (ok)
            target = number != 0;
        else if (v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            target = true;
        else if (v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            target = false;
    });
}

void takeNumber(const platform::Recordset &rs, const QString &field, auto &target)
{
    take(rs, field, [&](const QVariant &v) {
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (ok)
            target = static_cast<std::remove_reference_t<decltype(target)>>(number);
    });
}

void takeFont(const platform::Recordset &rs, int which, engine::PreferenceFont &font)
{
    const QString n = QString::number(which);
    takeText(rs, QStringLiteral("svs_fontname") + n, font.Name);
    takeNumber(rs, QStringLiteral("svs_fontsize") + n, font.Size);
    takeBool(rs, QStringLiteral("svs_fontitalic") + n, font.Italic);
    takeBool(rs, QStringLiteral("svs_fontbold") + n, font.Bold);
}

} // namespace

platform::TableDef PreferenceFile::optionsTable()
{
    using F = platform::FieldDef;
    return {QStringLiteral("Options"),
            {F{QStringLiteral("ID"), FieldType::AutoIncrement, {}},
             F{QStringLiteral("svs_winword"), FieldType::Text, {}},
             F{QStringLiteral("svs_wordperfect"), FieldType::Text, {}},
             F{QStringLiteral("svs_editable"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_machcode"), FieldType::Text, {}},
             F{QStringLiteral("svs_hiderats"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_disablekeys"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_doubleclick"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_alternatedata"), FieldType::Text, {}},
             F{QStringLiteral("svs_password"), FieldType::Text, {}},
             F{QStringLiteral("svs_fontname1"), FieldType::Text, {}},
             F{QStringLiteral("svs_fontsize1"), FieldType::Single, {}},
             F{QStringLiteral("svs_fontitalic1"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_fontbold1"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_fontname2"), FieldType::Text, {}},
             F{QStringLiteral("svs_fontsize2"), FieldType::Single, {}},
             F{QStringLiteral("svs_fontitalic2"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_fontbold2"), FieldType::Boolean, 0},
             F{QStringLiteral("svs_bcolour1"), FieldType::Long, {}},
             F{QStringLiteral("svs_fcolour1"), FieldType::Long, {}},
             F{QStringLiteral("svs_bcolour2"), FieldType::Long, {}},
             F{QStringLiteral("svs_fcolour2"), FieldType::Long, {}}}};
}

PreferenceFile::Result PreferenceFile::read(const QString &path, engine::PreferenceSet &set, bool allFields)
{
    try {
        Database db = Database::open(path, Database::Mode::ReadOnly);
        if (!db.hasTable(QStringLiteral("Options")))
            return Result::Ok;
        platform::Recordset rs = db.query(QStringLiteral("select * from [options]"));
        rs.moveFirst();
        if (rs.eof())
            return Result::Ok;
        if (allFields) {
            takeText(rs, QStringLiteral("svs_winword"), set.WordFolder);
            takeText(rs, QStringLiteral("svs_wordperfect"), set.WordPerfectFolder);
            takeBool(rs, QStringLiteral("svs_editable"), set.EditMode);
            QString code = set.StationCode;
            takeText(rs, QStringLiteral("svs_machcode"), code);
            set.StationCode = fixStationCode(code);
            takeBool(rs, QStringLiteral("svs_hiderats"), set.HideLogo);
            takeBool(rs, QStringLiteral("svs_disablekeys"), set.DisableSystemKeys);
            takeText(rs, QStringLiteral("svs_alternatedata"), set.AlternateDataFolder);
            takeText(rs, QStringLiteral("svs_password"), set.ExitPassword);
        }
        takeFont(rs, 1, set.QuestionFont);
        takeFont(rs, 2, set.ResponseFont);
        takeNumber(rs, QStringLiteral("svs_bcolour1"), set.QuestionBackColour);
        takeNumber(rs, QStringLiteral("svs_fcolour1"), set.QuestionTextColour);
        takeNumber(rs, QStringLiteral("svs_bcolour2"), set.ResponseBackColour);
        takeNumber(rs, QStringLiteral("svs_fcolour2"), set.ResponseTextColour);
        return Result::Ok;
    } catch (const DatabaseError &error) {
        return error.kind() == DatabaseErrorKind::FileNotFound ? Result::NotFound : Result::Failed;
    }
}

void PreferenceFile::create(const QString &path, const engine::PreferenceSet &set, const QString &clearPassword,
                            bool doubleClickToEnd)
{
    Database db = Database::create(path);
    db.createTable(optionsTable());
    const auto font = [](QVariantMap &row, int which, const engine::PreferenceFont &f) {
        const QString n = QString::number(which);
        row[QStringLiteral("svs_fontname") + n] = f.Name;
        row[QStringLiteral("svs_fontsize") + n] = Database::toStored(FieldType::Single, f.Size);
        row[QStringLiteral("svs_fontitalic") + n] = Database::toStored(FieldType::Boolean, f.Italic);
        row[QStringLiteral("svs_fontbold") + n] = Database::toStored(FieldType::Boolean, f.Bold);
    };
    const auto flag = [](bool value) { return Database::toStored(FieldType::Boolean, value); };
    QVariantMap row{
        {QStringLiteral("svs_winword"), set.WordFolder},
        {QStringLiteral("svs_wordperfect"), set.WordPerfectFolder},
        {QStringLiteral("svs_editable"), flag(set.EditMode)},
        {QStringLiteral("svs_machcode"), set.StationCode.trimmed()},
        {QStringLiteral("svs_hiderats"), flag(set.HideLogo)},
        {QStringLiteral("svs_disablekeys"), flag(set.DisableSystemKeys)},
        {QStringLiteral("svs_doubleclick"), flag(doubleClickToEnd)},
        {QStringLiteral("svs_alternatedata"), set.AlternateDataFolder},
        {QStringLiteral("svs_password"), PasswordHash::make(clearPassword)},
        {QStringLiteral("svs_bcolour1"), set.QuestionBackColour},
        {QStringLiteral("svs_fcolour1"), set.QuestionTextColour},
        {QStringLiteral("svs_bcolour2"), set.ResponseBackColour},
        {QStringLiteral("svs_fcolour2"), set.ResponseTextColour},
    };
    font(row, 1, set.QuestionFont);
    font(row, 2, set.ResponseFont);
    db.addRow(QStringLiteral("Options"), row);
}

QString PreferenceFile::fixStationCode(const QString &code)
{
    return code.left(3).leftJustified(3, QLatin1Char(' '));
}

QString PreferenceFile::withQuickStyleExtension(const QString &name)
{
    if (name.right(4).toLower() == QLatin1String(".svq"))
        return name;
    return name + QStringLiteral(".svq");
}

QStringList PreferenceFile::preferenceFiles(const QString &folder)
{
    // Name order with letter case ignored, which is what a Windows folder listing gives.
    QDir dir(folder);
    return dir.entryList({QStringLiteral("*.svp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString PreferenceFile::stylesFolder()
{
    return platform::PathHelper::programPath(QStringLiteral("\\styles"));
}

} // namespace runner::shell
