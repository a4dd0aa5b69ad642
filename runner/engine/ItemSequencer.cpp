#include "runner/engine/ItemSequencer.h"

#include <algorithm>
#include <limits>

#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/DataOutputServices.h"
#include "runner/engine/ErrorTrap.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/FileSequencer.h"
#include "runner/engine/ItemForm.h"
#include "runner/engine/NumberRules.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/SessionWindow.h"
#include "runner/engine/TextFunctions.h"
#include "runner/engine/WindowInputs.h"

#include <QTimer>

namespace runner::engine {

using platform::Msg::Exclamation;
using platform::Msg::Information;
using platform::Msg::OkOnly;

namespace {

qint16 &historyAt(int index)
{
    SessionState &s = Session();
    if (index < 0 || index >= s.History.size())
        throw RoutineError::subscript();
    return s.History[index];
}

bool isNone(const QString &target)
{
    return target.isEmpty() || target == u"none";
}

const QStringList FileTypes = {QStringLiteral("sound file"),      QStringLiteral("image file"),
                               QStringLiteral("movie"),           QStringLiteral("word document"),
                               QStringLiteral("wordperfect doc"), QStringLiteral("powerpoint show")};
const QStringList ProgramTypes = {QStringLiteral("custom"), QStringLiteral("executable"),
                                  QStringLiteral("inquisit session"), QStringLiteral("tachyra")};

} // namespace

ItemRecord &ItemSequencer::Item(int index)
{
    SessionState &s = Session();
    if (index < 0 || index >= s.ItemTable.size())
        throw RoutineError::subscript();
    return s.ItemTable[index];
}

void ItemSequencer::NextQuestion()
{
    bool markAfter = false;
    for (;;) {
        Pass pass = Pass::Done;
        try {
            pass = onePass();
        } catch (...) {
            // The steps before the dispatch have no trap of their own; an
            // error there is shown rather than carried into the event loop.
            ErrorTrap::show(ErrorTrap::currentErrorText());
            return;
        }
        if (pass == Pass::Done)
            break;
        if (pass == Pass::AgainThenMark)
            markAfter = true;
    }
    // The passes that dropped an item at their dispatch end with their last
    // step once the passes after them are done.
    if (markAfter)
        markCurrentSeen();
}

void ItemSequencer::markCurrentSeen()
{
    SessionState &s = Session();
    if (s.CurrentItem > 0 && s.CurrentItem < s.ItemTable.size())
        s.ItemTable[s.CurrentItem].SeenYet = true;
}

ItemSequencer::Pass ItemSequencer::onePass()
{
    SessionState &s = Session();
    s.FolderResult = MakeAndEnterFolder(s.Identity.ExperimentFolder, -1);
    // A questionnaire of 32,767 items ends one past the largest position
    // that the 16-bit counter holds: the end is told apart before it is
    // stored, instead of wrapping round to a negative position.
    const int nextPosition = s.ItemPosition + 1;
    bool pastEnd = nextPosition > std::numeric_limits<qint16>::max();
    s.ItemPosition = qint16(std::min<int>(nextPosition, std::numeric_limits<qint16>::max()));

    if (s.OnLineRatingActive == -1 &&
        (s.ItemPosition == s.OnLineRatingCloseAt || s.ItemPosition == s.OnLineRatingCloseAt - 2)) {
        if (auto *form = dynamic_cast<ItemForm *>(OnLineForm.data()))
            form->Unload();
        OnLineForm.clear();
        s.OnLineRatingActive = 0;
    }

    if (s.ResponsesXLSActive == -1)
        DataOutputServices::instance().UpdateResponsesXLS(Item(s.CurrentItem).VarName);
    if (s.ItemPosition == 1)
        s.SkipTarget = QStringLiteral("none");
    s.ResponseColumn = 1;

    if (s.ItemPosition > 1 && s.GoBackRequest == -1) {
        pastEnd = false;
        if (s.HistoryTop >= 2) {
            s.ItemPosition = historyAt(s.HistoryTop - 1);
            s.HistoryTop = qint16(s.HistoryTop - 2);
        } else if (s.HistoryTop == 1) {
            // Nothing was presented before this item: it is presented again
            // instead of reading the empty entry below the first.
            s.ItemPosition = historyAt(1);
            s.HistoryTop = 0;
        }
        s.GoBackRequest = 0;
    }

    if (pastEnd || s.ItemPosition > s.ItemCount) {
        s.ItemPosition = 0;
        s.ResponseColumn = 0;
        s.CurrentItem = 0;
        s.HistoryTop = 0;
        m_window.NextFile();
        markCurrentSeen();
        return Pass::Done;
    }

    s.CurrentItem = Item(Item(s.ItemPosition).BGR2).WGR2;
    ItemRecord *item = &Item(s.CurrentItem);
    s.SkipTargetOnEntry = s.SkipTarget;
    if (s.SkipTarget == u"+0")
        s.SkipTarget = QStringLiteral("none");
    if (!isNone(s.SkipTarget)) {
        if (s.SkipTarget.startsWith(u'+')) {
            QString rest = s.SkipTarget;
            rest.remove(u'+');
            const double count = NumberRules::LeadingNumber(rest);
            if (count > 0)
                s.SkipTarget = u'+' + NumberRules::NumberText(count - 1);
        }
        if (item->VarName.toLower() != s.SkipTarget.toLower())
            return Pass::Again;
        s.SkipTarget = QStringLiteral("none");
    }
    if (item->Omit == 1)
        return Pass::Again;

    s.HistoryTop = qint16(s.HistoryTop + 1);
    historyAt(s.HistoryTop) = s.ItemPosition;
    s.ItemOrderText += u',' + item->VarName;

    const QString type = item->Type.toLower();
    if (FileTypes.contains(type) && FileExists(item->File) == 0) {
        platform::MsgBox(u"The file '" + platform::PathHelper::toNative(item->File) +
                             u"' was requested but not found.  This item will be skipped.",
                         OkOnly | Information, item->Type);
        if (s.CurrentItem > 0) {
            item = &Item(s.CurrentItem);
            item->SeenYet = true;
            s.SkipTarget = item->SkipTo;
            return Pass::Again;
        }
        m_window.NextFile();
        return Pass::Done;
    }
    if (ProgramTypes.contains(type)) {
        item->ComLinePar = RemoveAll(QStringLiteral("-mouse"), item->ComLinePar);
        item->ComLinePar = RemoveAll(QStringLiteral("+mouse"), item->ComLinePar);
    }
    m_window.Timer2()->start();

    Pass pass = Pass::Done;
    ErrorTrap::quiet([&] { pass = dispatch(*item); });
    if (pass != Pass::Done)
        return pass;
    markCurrentSeen();
    return Pass::Done;
}

ItemSequencer::Pass ItemSequencer::dropItem(ItemRecord &item, bool setSkip)
{
    if (setSkip)
        Session().SkipTarget = item.SkipTo;
    return Pass::AgainThenMark;
}

ItemSequencer::Pass ItemSequencer::dispatch(ItemRecord &item)
{
    SessionState &s = Session();
    const QString type = item.Type.toLower();
    const int index = s.CurrentItem;
    // A window that is not available drops the item as a window that cannot
    // show its file does: its own skip target applies.
    auto load = [&](const QString &form) { return m_window.LoadForm(form) ? Pass::Done : dropItem(Item(index), true); };

    if (type == u"scale response")
        return load(QStringLiteral("fScale"));
    if (type == u"multiple response")
        return load(QStringLiteral("fMultResp"));
    if (type == u"ranking")
        return load(QStringLiteral("fRank"));
    if (type == u"thought listing" || type == u"recall list")
        return load(QStringLiteral("fThoughtListing"));
    if (type == u"thought rating")
        return CheckRating() == 1 ? load(QStringLiteral("fThoughtRate")) : dropItem(Item(index), false);
    if (type == u"fill-in-the-blank")
        return load(QStringLiteral("fFillBlank"));
    if (type == u"essay")
        return load(QStringLiteral("fEssay"));
    if (type == u"html" || type == u"webtracker") {
        WindowInputs::Page(item);
        return load(QStringLiteral("fHtml"));
    }
    if (type == u"custom") {
        if (item.File.contains(QStringLiteral(".exe")))
            return load(QStringLiteral("fCustom"));
        if (item.File.size() < 5)
            return dropItem(item, false);
        WindowInputs::Page(item);
        return load(QStringLiteral("fHtml"));
    }
    if (type == u"executable") {
        WindowInputs::Program(item);
        return load(QStringLiteral("fExecutable"));
    }
    if (type == u"inquisit session") {
        s.ProgramFile = FileSequencer::InquisitProgramPath();
        s.ProgramDuration = item.Duration;
        s.ProgramParameters = item.File;
        return load(QStringLiteral("fExecutable"));
    }
    if (type == u"tachyra") {
        if (m_window.fileSequencer().StartTimingProgram(item.File, item.ComLinePar, true))
            return Pass::Done;
        return dropItem(Item(index), true);
    }
    if (type == u"instructions")
        return load(QStringLiteral("fInstruction"));
    if (type == u"sound file") {
        s.SoundFile = item.File;
        return load(QStringLiteral("fSound"));
    }
    if (type == u"image file") {
        WindowInputs::Image(item);
        return load(QStringLiteral("fImage"));
    }
    if (type == u"movie") {
        WindowInputs::Movie(item);
        return load(QStringLiteral("fMovie"));
    }
    if (type == u"word document" || type == u"wordperfect doc") {
        if (s.DocumentProgramAvailable == -1) {
            WindowInputs::Document(item);
            return load(QStringLiteral("fDocument"));
        }
        platform::MsgBox(QStringLiteral("A Word document has been requested, but Word can not be found. If you have "
                                        "Word on this machine, make sure the path is entered correctly under "
                                        "'Preferences->Edit Current Preferences->Files' from the main menu."),
                         OkOnly | Exclamation, QString());
        return Pass::AgainThenMark;
    }
    if (type == u"powerpoint show") {
        s.SlideShowFile = item.File;
        m_window.PowerPoint();
        return Pass::Done;
    }
    if (type == u"on-line rating") {
        // The rating window is modal: its load step starts the next pass at
        // once and this call returns only when a later pass has closed it.
        return m_window.LoadForm(QStringLiteral("fOnLine"), true, &OnLineForm) ? Pass::Done
                                                                               : dropItem(Item(index), true);
    }
    if (type == u"voice response")
        return load(QStringLiteral("fVoiceResponse"));

    platform::MsgBox(u"Current item type is defined in the questionnaire as '" + item.Type +
                         u".'  This is not currently a valid item type.  To fix this, edit the current "
                         u"questionnaire file and be sure that all items are selected from the available pull "
                         u"down menu.",
                     OkOnly | Information, QString());
    if (s.CurrentItem > 0)
        return dropItem(Item(s.CurrentItem), true);
    m_window.NextFile();
    return Pass::Done;
}

qint16 ItemSequencer::CheckRating()
{
    SessionState &s = Session();
    const QString target = Item(s.CurrentItem).Target;
    int i = 1;
    for (;; ++i) {
        if (i > s.ThoughtListingCount) {
            QString questionnaire;
            if (s.CurrentFileEntry >= 0 && s.CurrentFileEntry < s.FileList.size())
                questionnaire = s.FileList.at(s.CurrentFileEntry).File;
            platform::MsgBox(u"In questionnaire " + questionnaire + u", the variable " + target +
                                 u" is to be rated by the subject.  This variable was not found to exist so far.  "
                                 u"This rating item will be skipped.",
                             OkOnly | Information, QString());
            return 0;
        }
        if (s.ThoughtListingName.value(i).trimmed().toLower() == target)
            break;
    }
    s.RatedListing = qint16(i);
    return s.ThoughtCount.value(i) == 0 ? 0 : 1;
}

} // namespace runner::engine
