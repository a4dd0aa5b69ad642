#include "runner/engine/ExperimentReader.h"
#include "runner/engine/LoadErrorPlace.h"

#include "runner/engine/DocumentRow.h"
#include "runner/engine/ExperimentTable.h"
#include "runner/engine/FileHelpers.h"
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

#include <QDir>
#include <QFileInfo>

namespace runner::engine {

namespace {

using platform::Database;
using platform::DatabaseError;
using platform::DatabaseErrorKind;
using platform::Recordset;

// Where the read stood when it failed: the messages name the questionnaire
// being pre-scanned, or the experiment itself.
struct ReadPosition
{
    bool preScanning = false;
    int questionnaire = 0;
    QString document; // the document being read
};

// The experiment has no rows at all: no condition can be run from it.
struct NoRows
{
};

// The experiment lists no questionnaire.
struct NoQuestionnaire
{
};

// Response stores beyond this many cells per table cannot be a real
// experiment; refusing them keeps a mistyped parameter from exhausting memory.
constexpr qint64 MaxStoreCells = qint64(1) << 25;

void moveFirstOrFail(Recordset &rows)
{
    rows.moveFirst();
    if (rows.eof())
        throw DatabaseError(DatabaseErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
}

Database openDocument(const QString &path)
{
    return Database::open(platform::PathHelper::resolve(path), Database::Mode::ReadOnly);
}

QString pieceCode(const QString &piece)
{
    return piece.left(1);
}

qint32 pieceMilliseconds(const QString &piece)
{
    return NumberRules::ToInt32(NumberRules::LeadingNumber(piece.mid(1)) * 1000);
}

QString backgroundName(const QString &column)
{
    return DocumentRow::replaceTags(ParseParameterList(column).trimmed().toLower());
}

// Pieces of the list just parsed, in order; a later piece with the same code wins.
template <typename Apply> void forEachPiece(Apply apply)
{
    const SessionState &s = Session();
    for (int i = 1; i <= SessionState::MaxParameterPieces; ++i)
        apply(s.ParameterPieces[size_t(i)]);
}

void readFileEntry(DocumentRow &row, FileEntry &entry)
{
    entry.File = DocumentRow::replaceTags(row.text(QStringLiteral("File")).trimmed().toLower());

    entry.BG.FileName = backgroundName(row.text(QStringLiteral("BackImage")));
    TakePlacementPieces(entry.BG.Left, entry.BG.Top, entry.BG.Width, entry.BG.Height);
    forEachPiece([&](const QString &piece) {
        if (pieceCode(piece) == u"d")
            entry.BgDuration = pieceMilliseconds(piece);
    });

    entry.BV.FileName = backgroundName(row.text(QStringLiteral("BackVideo")));
    TakePlacementPieces(entry.BV.Left, entry.BV.Top, entry.BV.Width, entry.BV.Height);

    entry.BS.FileName = backgroundName(row.text(QStringLiteral("BackSound")));
    entry.WGR = NumberRules::NumberText(NumberRules::LeadingNumber(row.text(QStringLiteral("WGR"))));
    entry.BGR = NumberRules::NumberText(NumberRules::LeadingNumber(row.text(QStringLiteral("BGR"))));

    entry.ParVal = ParseParameterList(row.text(QStringLiteral("Parameters"))).trimmed().toLower();
    TakePlacementPieces(entry.Left, entry.Top, entry.Width, entry.Height);
    forEachPiece([&](const QString &piece) {
        const QString code = pieceCode(piece);
        if (code == u"d")
            entry.Duration = pieceMilliseconds(piece);
        else if (code == u"c")
            entry.ComLinePar = DocumentRow::replaceTags(piece.mid(1));
        else if (code == u"$")
            entry.QuickStyle = piece.mid(1);
    });
}

// The subject's folder of voice recordings, made whenever a session meets a
// voice-response item (the voice window records into it for every subject).
// A subject code that would lead out of the data folder makes none.
void makeVoiceFolder()
{
    const SessionState &s = Session();
    const std::optional<QString> subject = s.Identity.subject().pathName();
    if (!subject)
        return;
    QString folder = s.Identity.ExperimentFolder + QStringLiteral("\\data\\voice\\") + *subject;
    MakeAndEnterFolder(folder, 0);
}

struct PreScan
{
    double largestItems = 1;
    double largestColumns = 1;
    bool word = false;
    bool wordPerfect = false;
    bool responsesWorkbook = false;
};

void takeColumns(PreScan &scan, const QString &value)
{
    const double number = NumberRules::LeadingNumber(value);
    if (number > scan.largestColumns)
        scan.largestColumns = number;
}

void preScanQuestionnaire(int q, PreScan &scan)
{
    SessionState &s = Session();
    const QString questionnaire = s.QuestionnaireList.at(q);
    // An experiment given as a workbook names questionnaire documents too.
    Database db = openDocument(questionnaire);
    Recordset rows = db.query(QStringLiteral("Select * from Table1"));
    moveFirstOrFail(rows);
    DocumentRow row(rows);
    while (!rows.eof()) {
        // A null name or type only names nothing here; the questionnaire
        // reader reports such rows when the questionnaire is presented.
        const QString variable = row.value(QStringLiteral("VariableName")).toString().trimmed();
        if (scan.responsesWorkbook)
            s.ResponsesXLSActive = -1;
        // Matched as the questionnaire reader matches its types (trimmed, any
        // letter case), so that every item the sequencer will present is
        // counted here and the stores are never too small for it.
        const QString type = row.value(QStringLiteral("QuestionType")).toString().trimmed().toLower();
        if (type == u"word document") {
            scan.word = true;
        } else if (type == u"wordperfect doc") {
            scan.wordPerfect = true;
        } else if (type == u"thought listing" || type == u"recall list") {
            const QString n = GetParameterValue(rows, QStringLiteral("n"));
            if (n.isEmpty())
                ReportMissingParameter(variable, questionnaire, QStringLiteral("n"));
            takeColumns(scan, n);
            const qint16 size = NumberRules::ToInt16(NumberRules::LeadingNumber(n));
            ++s.ThoughtVariableCount;
            s.ThoughtVariableNames.append(variable);
            s.ThoughtVariableSizes.append(size);
        } else if (type == u"multiple response" || type == u"ranking") {
            const QString p = GetParameterValue(rows, QStringLiteral("p"));
            if (p.isEmpty())
                ReportMissingParameter(variable, questionnaire, QStringLiteral("p"));
            takeColumns(scan, p);
        } else if (type == u"custom") {
            QString v = GetParameterValue(rows, QStringLiteral("v"));
            if (v.isEmpty())
                v = QStringLiteral("1");
            takeColumns(scan, v);
            // The sequencer starts the item program for any letter case of
            // ".exe" (it lower-cases the file name), so the answer hook must
            // be installed for any letter case too.
            if (row.value(QStringLiteral("FileName")).toString().contains(u".exe", Qt::CaseInsensitive))
                s.CopyDataHookActive = -1;
        } else if (type == u"voice response") {
            const QString p = GetParameterValue(rows, QStringLiteral("p"));
            if (scan.largestColumns == 1 && NumberRules::LeadingNumber(p) > 0)
                scan.largestColumns = 2;
            if (s.VoiceKeyReady != -1) {
                Hooks().InitialiseVoiceKey();
                s.VoiceKeyReady = -1;
            }
            makeVoiceFolder();
        } else if (type == u"thought rating") {
            if (GetParameterValue(rows, QStringLiteral("q")).isEmpty())
                ReportMissingParameter(variable, questionnaire, QStringLiteral("q"));
            if (GetParameterValue(rows, QStringLiteral("p")).isEmpty())
                ReportMissingParameter(variable, questionnaire, QStringLiteral("p"));
        }
        rows.moveNext();
    }
    if (rows.count() > scan.largestItems)
        scan.largestItems = rows.count();
}

void allocateStores()
{
    SessionState &s = Session();
    const qint64 cells = qint64(s.QuestionnaireCount + 1) * (s.MaxItemCount + 1) * (s.MaxColumnCount + 1);
    if (cells > MaxStoreCells || qint64(s.ThoughtVariableCount + 1) * (s.MaxColumnCount + 1) > MaxStoreCells)
        throw RoutineError(RoutineError::OutOfMemory, RoutineError::describe(RoutineError::OutOfMemory));
    s.ThoughtTexts.allocate(s.ThoughtVariableCount, s.MaxColumnCount);
    s.ItemsPerQuestionnaire = QList<qint16>(s.QuestionnaireCount + 1, 0);
    s.ColumnsPerItem.allocate(s.QuestionnaireCount, s.MaxItemCount);
    s.ResponseTimes.allocate(s.QuestionnaireCount, s.MaxItemCount, s.MaxColumnCount);
    s.Responses.allocate(s.QuestionnaireCount, s.MaxItemCount, s.MaxColumnCount);
}

void readCondition()
{
    SessionState &s = Session();
    Recordset rows =
        ExperimentTable::conditionRows(s.Identity.ExperimentPath, s.Identity.ConditionCode.trimmed().toLower());
    rows.moveLast();
    if (rows.eof())
        throw DatabaseError(DatabaseErrorKind::NoCurrentRecord, QStringLiteral("No current record."));
    if (rows.count() > 32767)
        throw RoutineError::overflow();
    s.FileCount = qint16(rows.count());
    s.FileList = QList<FileEntry>(s.FileCount + 1);
    rows.moveFirst();
    DocumentRow row(rows);
    for (int i = 1; i <= s.FileCount; ++i) {
        readFileEntry(row, s.FileList[i]);
        rows.moveNext();
    }
}

QString failureMessage(const RoutineError &error, const ReadPosition &position, int &icon)
{
    const SessionState &s = Session();
    icon = platform::Msg::Exclamation;
    const int number = error.number();
    const QString questionnaire = position.questionnaire < s.QuestionnaireList.size()
                                      ? s.QuestionnaireList.at(position.questionnaire)
                                      : QString();
    if (number == 3021) {
        if (position.preScanning)
            return QStringLiteral("This experiment contains an empty questionnaire.  '") + questionnaire +
                   QStringLiteral("' needs to be removed or to have items added to it.");
        return QStringLiteral("There does not appear to be a condition '") + s.Identity.ConditionCode +
               QStringLiteral("' in this experiment.");
    }
    if (number == 53 || number == 76 || number == 3024) {
        if (position.preScanning)
            return QStringLiteral("Can not find the questionnaire file, '") + questionnaire +
                   QStringLiteral("'. Check to make sure the questionnaire is in the specified folder.  "
                                  "If no folder is specified, make sure the questionnaire is in the same "
                                  "folder as the experiment.");
        return QStringLiteral("Can not find the experiment requested. It may have been deleted or moved "
                              "since it was last run.  Use the 'Select and run experiment' command to "
                              "find and run the experiment.'");
    }
    icon = platform::Msg::OkOnly;
    return QString::number(number) + u' ' + error.description() +
           LoadErrorPlace(position.document, 0, {}, IsFieldValueError(number) ? DocumentRow::LastField() : QString());
}

} // namespace

bool ReadExperimentInfo(const QString &condition)
{
    Q_UNUSED(condition) // the reader works with the session's ConditionCode
    SessionState &s = Session();
    ReadPosition position;
    try {
        s.ResponsesXLSActive = 0;
        s.CopyDataHookActive = 0;
        s.TTLFormLoaded = 0;
        s.ProbeTaskActive = 0;
        // Every read starts its thought variables afresh: a failed read must
        // not leave entries that the next read would count twice.
        s.ThoughtVariableCount = 0;
        s.ThoughtVariableNames = QStringList{QString()};
        s.ThoughtVariableSizes = QList<qint16>{0};
        s.QuestionnaireCount = 0;
        s.QuestionnaireList = QStringList{QString()};

        PreScan scan;
        bool word = false;
        bool wordPerfect = false;
        position.document = s.Identity.ExperimentPath;
        {
            Recordset rows = ExperimentTable::rowsByFile(s.Identity.ExperimentPath);
            rows.moveFirst();
            if (rows.eof())
                throw NoRows();
            DocumentRow row(rows);
            while (!rows.eof()) {
                const QString name = ParseParameterList(row.text(QStringLiteral("File")));
                const QString kind = name.right(3).toUpper();
                if (kind == u"DOC") {
                    word = true;
                } else if (kind == u"WPD") {
                    wordPerfect = true;
                } else if (kind == u"QUE") {
                    bool listed = false;
                    for (int q = 1; q <= s.QuestionnaireCount && !listed; ++q)
                        listed = s.QuestionnaireList.at(q).toLower() == name.toLower();
                    if (!listed) {
                        ++s.QuestionnaireCount;
                        s.QuestionnaireList.append(name);
                    }
                }
                rows.moveNext();
            }
        }
        if (s.QuestionnaireCount == 0)
            throw NoQuestionnaire();

        scan.responsesWorkbook = FileExists(s.Identity.ExperimentFolder + QStringLiteral("\\responses.xls")) != 0;
        position.preScanning = true;
        for (int q = 1; q <= s.QuestionnaireCount; ++q) {
            position.questionnaire = q;
            position.document = QFileInfo(platform::PathHelper::resolve(s.QuestionnaireList.at(q))).absoluteFilePath();
            preScanQuestionnaire(q, scan);
        }
        position.preScanning = false;
        position.document = s.Identity.ExperimentPath;
        word = word || scan.word;
        wordPerfect = wordPerfect || scan.wordPerfect;

        s.MaxItemCount = NumberRules::ToInt16(scan.largestItems);
        s.MaxColumnCount = NumberRules::ToInt16(scan.largestColumns);
        allocateStores();

        readCondition();

        Hooks().BuildDataLayout();
        Hooks().PrepareDataFiles();
        CheckRepeatedQuestionnaires();
        RandomiseFilesWithinGroups();
        RandomiseFileBlocks();
        if (word)
            Hooks().LaunchDocumentProgram(QString(), QStringLiteral("doc"));
        if (wordPerfect)
            Hooks().LaunchDocumentProgram(QString(), QStringLiteral("wpd"));
        Hooks().StartExperiment();
        return true;
    } catch (const NoRows &) {
        platform::MsgBox(QStringLiteral("The requested experiment has no rows.  At least one row naming a "
                                        "non-empty questionnaire file is required."),
                         platform::Msg::Exclamation);
    } catch (const NoQuestionnaire &) {
        platform::MsgBox(QStringLiteral("The requested experiment contains no questionnaire files.  At least "
                                        "one non-empty questionnaire file is required."),
                         platform::Msg::Exclamation);
    } catch (...) {
        const RoutineError error = RoutineError::current();
        int icon = 0;
        const QString message = failureMessage(error, position, icon);
        platform::MsgBox(message, icon);
    }
    RunnerStartup::NoteRunFailure();
    s.Identity.ConditionCode.clear();
    s.Identity.SubjectId.clear();
    s.QuestionnaireCount = 0;
    s.AutoContinue = 0;
    Hooks().CloseCodesDialog();
    return false;
}

void ReportMissingParameter(const QString &variable, const QString &questionnaire, const QString &code)
{
    QString ending;
    int icon = platform::Msg::Exclamation;
    if (code == u"n") {
        ending = QStringLiteral("' is missing the required parameter, n.  This parameter indicates how many "
                                "items you want the subject to be able to list, e.g., (n5)");
    } else if (code == u"p") {
        ending = QStringLiteral("' is missing the required parameter, p.  This parameter indicates the number "
                                "of scale points for the judgment, e.g., (p5)");
    } else if (code == u"q") {
        ending = QStringLiteral("' is missing the required parameter, q.  This parameter indicates the variable "
                                "name of the item list the subject is to rate, e.g., (qlistx).  This error "
                                "will be fatal, causing the program to stop.");
        icon = platform::Msg::Critical;
    } else {
        return;
    }
    RunnerStartup::NoteRunFailure();
    platform::MsgBox(QStringLiteral("Variable '") + variable + QStringLiteral("' in questionnaire '") + questionnaire +
                         ending,
                     icon);
}

void CheckRepeatedQuestionnaires()
{
    const SessionState &s = Session();
    QStringList repeated;
    for (int i = 1; i <= s.FileCount; ++i) {
        const QString &file = s.FileList.at(i).File;
        if (!file.toLower().endsWith(u"que") || repeated.contains(file))
            continue;
        for (int j = i + 1; j <= s.FileCount; ++j) {
            if (s.FileList.at(j).File == file) {
                repeated.append(file);
                break;
            }
        }
    }
    if (repeated.isEmpty())
        return;
    QString text = QStringLiteral("Sorvanta has detected that the current condition calls for the following "
                                  ".que file(s) to be presented more than once:\r\r");
    for (const QString &name : repeated)
        text += name + u'\r';
    text += QStringLiteral("\r\rIf the same questionnaire needs to be presented more than once in the same "
                           "condition, copy and rename the multiple instances in order to avoid potential "
                           "program error.");
    platform::MsgBox(text, platform::Msg::Information);
}

} // namespace runner::engine
