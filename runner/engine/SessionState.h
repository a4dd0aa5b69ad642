#pragma once

#include "runner/engine/AnswerEntry.h"
#include "runner/engine/Array2D.h"
#include "runner/engine/Array3D.h"
#include "runner/engine/FileEntry.h"
#include "runner/engine/ItemRecord.h"
#include "runner/engine/MainWindowGeometry.h"
#include "runner/engine/PreferenceSet.h"
#include "runner/engine/RunnerSettings.h"
#include "runner/engine/SessionIdentity.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>

namespace runner::engine {

// Everything a session shares between the runner's windows, in one object
// reached through Session(). Windows read and write it directly; the
// sequencers fill the window inputs just before they load a display window.
//
// Conventions: counts and indices are 16-bit; flags are 16-bit holding -1
// for true and 0 for false; clock values are readings of timeGetTime().
// Tables whose entries start at 1 keep an empty entry 0, as the sequencers
// and the presentation order rely on it.
class SessionState
{
public:
    static constexpr int MessageCount = 25; // codes 101..125
    static constexpr int FirstMessageCode = 101;
    static constexpr int MaxParameterPieces = 10;
    static constexpr int LabelCount = 12;
    static constexpr int NoLabelValue = -3166; // a label that carries no value in braces

    // ---- What is run and for whom, and the runner shell's records ----
    SessionIdentity Identity;
    PreferenceSet Preferences;
    RunnerSettings Settings;
    MainWindowGeometry Geometry;
    qint32 ScreenWidth = 0;                                        // twips, measured when the main window loads
    qint32 ScreenHeight = 0;                                       // twips
    QString CurrentPreferenceFile = QStringLiteral("default.svp"); // file name in "styles", without folder
    QString LoadedPreferenceFile; // CurrentPreferenceFile as of its last full load (the data files' "Inifile")

    // ---- Run mode ----
    QString CommandLine;      // without double quotes, trimmed; emptied for the next automatic session
    qint16 AutoStartMode = 0; // codes come from the automatic start list
    qint16 AutoContinue = 0;  // next run takes its codes from the start list without asking
    qint16 PrematureEnd = 0;  // the experimenter ended the session early

    // ---- Experiment lists and the file sequencer ----
    QStringList QuestionnaireList; // 0..QuestionnaireCount, entry 0 empty
    qint16 QuestionnaireCount = 0;
    QList<FileEntry> FileList; // 0..FileCount, entry 0 the block sentinel
    qint16 FileCount = 0;
    qint16 FileStep = 0;         // 1..FileCount; beyond is the end of the session
    qint16 CurrentFileEntry = 0; // FileList index of the file presented; 0 before the first
    QString CurrentExtension;    // last three letters, lower case, of the current file
    QString FileOrderText;       // question-order line: files in presented order
    QString ItemOrderText;       // question-order line: variables in presented order

    // ---- The questionnaire being run and the item sequencer ----
    QString CurrentQuestionnaireFile; // "0" after ResetSession
    qint16 CurrentQuestionnaire = 0;  // position in QuestionnaireList
    QList<ItemRecord> ItemTable;      // 0..ItemCount, element 0 the block sentinel
    qint16 ItemCount = 0;
    qint16 ItemPosition = 0;   // presentation position 1..ItemCount
    qint16 CurrentItem = 0;    // ItemTable index on screen; 0 or less = none
    qint16 ResponseColumn = 0; // third index of Responses / ResponseTimes
    QString SkipTarget;        // pending skip target set by the item windows
    QString SkipTargetOnEntry; // SkipTarget when NextQuestion reached the current item
    qint16 GoBackRequest = 0;
    QList<qint16> History; // 0..ItemCount, positions presented so far
    qint16 HistoryTop = 0;

    // ---- Answers ----
    Array3D<QVariant> Responses;   // (questionnaire, item, column); empty variant = no answer
    Array3D<qint32> ResponseTimes; // ms from the item's onset, same bounds
    qint16 MaxItemCount = 0;
    qint16 MaxColumnCount = 0;
    QList<AnswerEntry> AnswerList; // entries 1..AnswerCount; entry 0 empty
    qint16 AnswerCount = 0;
    QVariant ChosenPoint; // scale point or choice last taken in a choice window

    // Results of the last parameter-list parse: pieces 1..ParameterPieceCount
    // hold the pieces, every other element the text "0" (the number 0 of the
    // original, whose first character matches no code letter).
    std::array<QString, MaxParameterPieces + 1> ParameterPieces;
    qint16 ParameterPieceCount = 0;
    // Per label position 1..12: the text found in braces, or NoLabelValue.
    std::array<QVariant, LabelCount + 1> LabelValues;

    // ---- Thought tables ----
    qint16 ThoughtVariableCount = 0;
    QStringList ThoughtVariableNames;   // 0..ThoughtVariableCount, entry 0 empty
    QList<qint16> ThoughtVariableSizes; // 0..ThoughtVariableCount
    Array2D<QString> ThoughtTexts;      // (thought variable, column)
    qint16 ThoughtListingCount = 0;
    QStringList ThoughtListingName;    // 0..ThoughtListingCount
    QList<qint16> ThoughtListingLimit; // 0..ThoughtListingCount
    QList<qint16> ThoughtCount;        // 0..ThoughtListingCount
    qint16 RatedListing = 0;
    QList<qint16> RatedListingSize;
    QString RatedListingName;
    qint16 ThoughtStartColumn = 0;
    std::uint32_t ThoughtOnsetTime = 0;

    // ---- The data layout tables the engine allocates (the rest belongs to the data output) ----
    QList<qint16> ItemsPerQuestionnaire; // 0..QuestionnaireCount
    Array2D<QVariant> ColumnsPerItem;    // (questionnaire, item)

    // ---- Clocks ----
    std::uint32_t SessionStartTime = 0;
    std::uint32_t LastStampTime = 0;
    std::uint32_t QuestionnaireStartTime = 0;
    std::uint32_t ItemOnsetTime = 0;
    std::uint32_t ResponseStamp = 0;

    // ---- Window inputs, set just before a display window loads ----
    QString ImageFile;
    qint16 ImageLeft = 0;
    qint16 ImageTop = 0;
    qint16 ImageHeight = 0;
    qint16 ImageWidth = 0;
    qint32 ImageDuration = 0;
    QString PageFile;
    qint32 PageDuration = 0;
    QString SoundFile;
    QString DocumentFile;
    qint32 DocumentDuration = 0;
    qint16 DocumentTop = 0;
    qint16 DocumentLeft = 0;
    QString SlideShowFile;
    QString ProgramFile;
    qint32 ProgramDuration = 0;
    QString ProgramParameters;

    // ---- Session resources and flags ----
    std::array<QString, MessageCount> MessageTable; // slot = code - 101; never cleared
    QString MissingValueCode;
    QString WebStyleText;
    qint16 CursorState = 1; // 1 shown, -1 hidden by an item's "-mouse"
    qint16 ResponsesXLSActive = 0;
    qint16 CopyDataHookActive = 0;
    // The windows are held as objects, so that the session state needs no
    // window library; the windows' own layer casts them back.
    QPointer<QObject> SessionWindowHandle;
    qint16 ProbeTaskActive = 0;
    qint16 TTLFormLoaded = 0;
    qint16 VoiceKeyReady = 0; // never cleared: the voice key is set up once per program run
    QPointer<QObject> ActiveItemForm;
    QPointer<QObject> CurrentItemForm;
    QVariant Answer;         // result of the last message box
    qint16 FolderResult = 0; // result of the last MakeAndEnterFolder, stored by its callers
    qint16 SystemKeysPrevious = 0;

    // ---- Flags of the neighbouring subsystems, shared through the session ----
    qint16 DocumentProgramAvailable = 0; // Word or WordPerfect was started before the session
    qint16 CountdownShown = 0;           // the questionnaire countdown window is loaded
    qint16 ComPortOpen = 0;              // the serial port is open
    QString ComDump;                     // serial-port recording of the session
    qint16 OnLineRatingActive = 0;
    qint16 OnLineRatingCloseAt = 0;

    SessionState();

    // The text of message code 101..125 (any other code is a subscript error).
    QString &Message(int code);
    const QString &Message(int code) const;

    // Clears the session's state at its end. Keeps, by design: MessageTable,
    // AnswerList (StartExperiment resets its count), PrematureEnd, the window
    // inputs, ExperimentTitle, ExperimentFolder, DataRoot, CommandLine and the
    // run-mode flags. Does not touch the data output's own tables; ResetSession()
    // below does both.
    void reset();
};

// The runner's one session state.
SessionState &Session();

// The end-of-session reset: Session().reset() and the data output's tables
// (column names and flags, by-variable tables) through SessionHooks.
void ResetSession();

} // namespace runner::engine
