#include "runner/engine/QuestionnaireReader.h"
#include "runner/engine/LoadErrorPlace.h"

#include <QFileInfo>

#include "runner/engine/DocumentRow.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/ParameterLists.h"
#include "runner/engine/PresentationOrder.h"
#include "runner/engine/RoutineError.h"
#include "runner/engine/RunnerStartup.h"
#include "runner/engine/SessionHooks.h"
#include "runner/engine/SessionState.h"

#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"

#include <QHash>

#include <array>

#include <optional>

namespace runner::engine {

namespace {

using platform::Database;
using platform::DatabaseError;
using platform::DatabaseErrorKind;
using platform::Recordset;

// The names of the twelve text labels, point labels and skips, built once.
struct LabelFields
{
    std::array<QString, 13> textLabel;
    std::array<QString, 13> pointLabel;
    std::array<QString, 13> skip;

    LabelFields()
    {
        for (int k = 1; k <= 12; ++k) {
            textLabel[size_t(k)] = QStringLiteral("TextLabel") + QString::number(k);
            pointLabel[size_t(k)] = QStringLiteral("PointLabel") + QString::number(k);
            skip[size_t(k)] = QStringLiteral("Skip") + QString::number(k);
        }
    }
};

const LabelFields &labelFields()
{
    static const LabelFields fields;
    return fields;
}

bool isLabelledType(const QString &type)
{
    return type == u"scale response" || type == u"thought rating" || type == u"on-line rating" ||
           type == u"multiple response" || type == u"ranking" || type == u"voice response" || type == u"custom";
}

qint16 valueInt16(const QString &value)
{
    return NumberRules::ToInt16(NumberRules::LeadingNumber(value));
}

// The probe set must be a number as a whole, not just begin with one.
qint16 wholeInt16(const QString &value)
{
    const QString text = value.trimmed();
    bool ok = false;
    double number = text.toDouble(&ok);
    if (!ok && text.startsWith(u'&')) {
        number = NumberRules::LeadingNumber(text);
        ok = true;
    }
    if (!ok)
        throw RoutineError::typeMismatch();
    return NumberRules::ToInt16(number);
}

void applyItemCode(ItemRecord &item, const QString &piece)
{
    SessionState &s = Session();
    const QChar letter = piece.at(0).toLower();
    const QString value = piece.mid(1);
    switch (letter.unicode()) {
    case u'l':
        item.Left = valueInt16(value);
        break;
    case u't':
        item.Top = valueInt16(value);
        break;
    case u'h':
        item.Height = valueInt16(value);
        break;
    case u'w':
        item.Width = valueInt16(value);
        break;
    case u'd':
        item.Duration = NumberRules::ToInt32(NumberRules::LeadingNumber(value) * 1000);
        break;
    case u'p':
    case u'n':
        item.ParVal = NumberRules::NumberText(NumberRules::LeadingNumber(value));
        break;
    case u'q':
        item.Target = value;
        break;
    case u'x':
        item.Password = value;
        break;
    case u'k':
    case u'v':
        item.Variables = valueInt16(value);
        break;
    case u'o':
        item.Onset = valueInt16(value == u"0" ? QStringLiteral("1") : value);
        break;
    case u'c':
        item.ComLinePar = DocumentRow::replaceTags(value);
        break;
    case u's':
        item.Spacing = NumberRules::ToSingle(NumberRules::LeadingNumber(value));
        if (item.Spacing > 5 && item.Type != u"ranking" && item.Type != u"on-line rating")
            item.Spacing = 5.0f;
        break;
    case u'r': {
        const qsizetype dash = value.indexOf(u'-', 1);
        if (dash >= 1) {
            item.RangeLo = NumberRules::ToSingle(NumberRules::LeadingNumber(value.left(dash)));
            item.RangeHi = NumberRules::ToSingle(NumberRules::LeadingNumber(value.mid(dash + 1)));
            if (item.RangeHi < item.RangeLo)
                item.RangeLo = item.RangeHi = 0;
        }
        break;
    }
    case u'm':
        item.Mask = value;
        break;
    case u'$':
        item.QuickStyle = value;
        break;
    case u'!':
        item.Warning = value;
        break;
    case u'<':
        if (value.isEmpty())
            throw RoutineError(RoutineError::InvalidProcedureCall,
                               RoutineError::describe(RoutineError::InvalidProcedureCall));
        item.TTL = value.chopped(1);
        if (s.TTLFormLoaded == 0) {
            Hooks().LoadPortWindow();
            s.TTLFormLoaded = -1;
        }
        break;
    case u'@':
        item.WriteTime = true;
        break;
    case u'*':
        item.Probe = wholeInt16(value);
        if (s.ProbeTaskActive == 0) {
            s.ProbeTaskActive = -1;
            Hooks().LoadProbeWindow();
        }
        break;
    case u'i':
        item.InputMode = value.isEmpty() ? QChar(u' ') : value.at(0);
        break;
    default:
        break;
    }
}

QString mediaName(const QString &column)
{
    return DocumentRow::replaceTags(ParseParameterList(column).trimmed().toLower());
}

void CopyItemLabels(DocumentRow &row, ItemRecord &item)
{
    const LabelFields &fields = labelFields();
    for (int k = 1; k <= 12; ++k) {
        const QString text = row.text(fields.textLabel[size_t(k)]);
        item.TL[size_t(k)] = text.compare(u"none", Qt::CaseInsensitive) == 0 ? QString() : text;
    }
    for (int k = 1; k <= 12; ++k) {
        const QString text = row.text(fields.pointLabel[size_t(k)]);
        item.PL[size_t(k)] = text.compare(u"none", Qt::CaseInsensitive) == 0 ? QString() : text;
    }
    for (int k = 1; k <= 12; ++k)
        item.Skip[size_t(k)] = row.text(fields.skip[size_t(k)]);
    if (item.Skip[1].toLower() == u"excel")
        item.Skip[1] = QStringLiteral("none");
}

void deriveItem(DocumentRow &row, ItemRecord &item, bool goBackAllowed)
{
    const SessionState &s = Session();
    item.Type = row.text(QStringLiteral("QuestionType")).trimmed().toLower();
    item.Wording = row.text(QStringLiteral("QuestionWording"));
    if (item.Wording == u"none")
        item.Wording = QStringLiteral(" ");
    item.VarName = row.text(QStringLiteral("VariableName")).trimmed();
    item.File = mediaName(row.text(QStringLiteral("FileName")));

    item.ParVal = ParseParameterList(row.text(QStringLiteral("Parameters"))).trimmed().toLower();
    for (int i = 1; i <= SessionState::MaxParameterPieces; ++i) {
        const QString &piece = s.ParameterPieces[size_t(i)];
        if (!piece.isEmpty())
            applyItemCode(item, piece);
    }
    // Every custom item returns at least one answer, also when its list is
    // nothing but empty pieces.
    if (item.Type == u"custom" && item.Variables == 0)
        item.Variables = 1;

    item.BG.FileName = mediaName(row.text(QStringLiteral("BackImage")));
    TakePlacementPieces(item.BG.Left, item.BG.Top, item.BG.Width, item.BG.Height);
    item.BS.FileName = DocumentRow::replaceTags(row.text(QStringLiteral("BackSound")));
    item.BV.FileName = mediaName(row.text(QStringLiteral("BackVideo")));
    TakePlacementPieces(item.BV.Left, item.BV.Top, item.BV.Width, item.BV.Height);

    item.WGR = valueInt16(row.text(QStringLiteral("WGR")));
    item.BGR = valueInt16(row.text(QStringLiteral("BGR")));
    item.WriteData = row.boolean(QStringLiteral("WriteData"));
    item.WriteRT = row.boolean(QStringLiteral("WriteRT"));
    item.WriteText = NumberRules::ToInt16(row.number(QStringLiteral("WriteText")));
    item.Omit = IsConditionOmitted(row.text(QStringLiteral("OmitConditions")));
    item.GoBackOk = goBackAllowed ? row.boolean(QStringLiteral("GoBack")) : false;

    if (isLabelledType(item.Type)) {
        CopyItemLabels(row, item);
    } else {
        const QVariant skip = row.value(QStringLiteral("Skip1"));
        const QString text = skip.isNull() ? QStringLiteral("none") : skip.toString();
        item.SkipTo = (text.toLower() == u"none" || text.toLower() == u"excel") ? QStringLiteral("none") : text;
    }
    if (item.Type == u"custom") {
        const QVariant skip = row.value(QStringLiteral("Skip1"));
        const QString text = skip.isNull() ? QStringLiteral("none") : skip.toString();
        item.SkipTo = (item.ParVal == u"none" && text.toLower() != u"none") ? text : QStringLiteral("none");
    }
}

// The version of the first info row, or nothing when it cannot be read.
std::optional<float> readVersion(std::optional<Database> &db, const QString &path)
{
    try {
        db = Database::open(path, Database::Mode::ReadOnly);
        Recordset info = db->query(QStringLiteral("select * from [QuestionnaireInfo]"));
        info.moveFirst();
        if (info.eof())
            return std::nullopt;
        const QVariant version = info.value(QStringLiteral("Version"));
        if (version.isNull())
            return std::nullopt;
        return Database::toSingle(version);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

bool ReadQuestionnaire()
{
    SessionState &s = Session();
    bool readingItems = false;
    try {
        const QString path = platform::PathHelper::resolve(s.CurrentQuestionnaireFile);
        std::optional<Database> db;
        const std::optional<float> version = readVersion(db, path);
        const bool goBackAllowed = version.has_value() && *version >= 4.0f;

        const QString current = s.CurrentQuestionnaireFile.toUpper();
        for (int i = 1; i <= s.QuestionnaireCount && i < s.QuestionnaireList.size(); ++i) {
            if (s.QuestionnaireList.at(i).toUpper() == current)
                s.CurrentQuestionnaire = qint16(i);
        }

        if (!db || !db->isOpen())
            db = Database::open(path, Database::Mode::ReadOnly);
        Recordset rows = db->query(QStringLiteral("Select * from Table1 order by questionnumber"));
        rows.moveLast();
        if (rows.eof())
            throw DatabaseError(DatabaseErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
        if (rows.count() > 32767)
            throw RoutineError::overflow();
        const int count = rows.count();
        rows.moveFirst();

        s.ItemTable = QList<ItemRecord>(count + 1);
        s.History = QList<qint16>(count + 1, 0);
        s.ItemCount = 0;
        DocumentRow row(rows);
        readingItems = true;
        while (!rows.eof()) {
            ++s.ItemCount;
            deriveItem(row, s.ItemTable[s.ItemCount], goBackAllowed);
            rows.moveNext();
        }
        db->close();
        readingItems = false;

        CheckDuplicateVariables();
        RandomiseItemsWithinGroups();
        RandomiseItemBlocks();
        s.ItemPosition = 0;
        s.ResponseColumn = 0;
    } catch (...) {
        const RoutineError error = RoutineError::current();
        const int item = readingItems ? s.ItemCount : 0;
        const QString variable = item > 0 && item < s.ItemTable.size() ? s.ItemTable.at(item).VarName : QString();
        const QString field = readingItems && IsFieldValueError(error.number()) ? DocumentRow::LastField() : QString();
        platform::MsgBox(
            QString::number(error.number()) + error.description() +
                LoadErrorPlace(QFileInfo(platform::PathHelper::resolve(s.CurrentQuestionnaireFile)).absoluteFilePath(),
                               item, variable, field),
            platform::Msg::OkOnly);
        RunnerStartup::NoteRunFailure();
        // The participant would otherwise sit before an empty session window
        // with nothing to answer: the session ends as it ends past its last
        // file, with the data given so far written.
        Hooks().EndSession();
        return false;
    }
    Hooks().NextQuestion();
    return true;
}

void CheckDuplicateVariables()
{
    const SessionState &s = Session();
    QHash<QString, int> occurrences;
    for (int i = 1; i <= s.ItemCount; ++i)
        ++occurrences[s.ItemTable.at(i).VarName];
    QStringList duplicates;
    for (int i = 1; i <= s.ItemCount; ++i) {
        const QString &name = s.ItemTable.at(i).VarName;
        if (occurrences.value(name) > 1 && !duplicates.contains(name))
            duplicates.append(name);
    }
    if (duplicates.isEmpty())
        return;
    QString text = QStringLiteral("Sorvanta has detected that the file '") + s.CurrentQuestionnaireFile +
                   QStringLiteral("' has the following duplicate variable name(s):\r\r");
    for (const QString &name : duplicates)
        text += name + u'\r';
    text += QStringLiteral("\r\rBe sure to assign unique variable names to all items in this file in order "
                           "to avoid potential program error.");
    platform::MsgBox(text, platform::Msg::Information);
}

} // namespace runner::engine
