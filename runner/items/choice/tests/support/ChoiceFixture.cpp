#include "ChoiceFixture.h"
#include "runner/items/framework/ItemPresentation.h"

#include "platform/PathHelper.h"
#include "platform/SettingsStore.h"
#include "runner/engine/ItemForm.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/FrameworkState.h"
#include "runner/output/SessionDataOutput.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

using namespace runner::engine;
using namespace runner::output;
using namespace runner::items;
namespace output = runner::output;

void ChoiceServices::HandleExperimenterKeys(int &keyCode, int &shift)
{
    const auto *active = qobject_cast<const QWidget *>(Session().ActiveItemForm);
    calls << QStringLiteral("HandleExperimenterKeys(%1,%2,%3)")
                 .arg(keyCode)
                 .arg(shift)
                 .arg(active ? active->objectName() : QStringLiteral("-"));
    if (closeOnSkip && keyCode == 39 && shift == 2) {
        if (auto *form = dynamic_cast<ItemForm *>(Session().ActiveItemForm.data()))
            form->Unload();
        NextQuestion();
    }
}

void ChoiceServices::NextQuestion()
{
    calls << QStringLiteral("NextQuestion");
    if (onNextQuestion)
        onNextQuestion();
}

ChoiceFixture::ChoiceFixture(int items, int columns)
{
    platform::Clock::setInstance(&clock);
    platform::DialogService::setInstance(&dialogs);
    platform::SettingsStore::setRoot(m_settings.path());
    platform::PathHelper::setProgramFolder(QStringLiteral(SUITE_SOURCE_DIR "/install"));
    FrameworkServices::setInstance(&services);
    Twips::setPerPixel(15, 15);

    SessionState &s = Session();
    s = SessionState();
    s.Settings.MuteSounds = true;
    s.Identity.ExperimentFolder = folder.path();
    s.Identity.DataRoot = folder.path();
    s.Identity.SubjectId = QStringLiteral("S01");
    s.QuestionnaireCount = 2;
    s.QuestionnaireList = {QString(), QStringLiteral("q1.que"), QStringLiteral("q2.que")};
    s.CurrentQuestionnaire = 1;
    s.FileCount = 2;
    s.FileList = QList<FileEntry>(3);
    s.FileList[1].File = QStringLiteral("q1.que");
    s.FileList[2].File = QStringLiteral("q2.que");
    s.CurrentFileEntry = 1;
    s.ItemCount = qint16(items);
    s.ItemTable = QList<ItemRecord>(items + 1);
    for (int i = 1; i <= items; ++i) {
        ItemRecord &r = s.ItemTable[i];
        r.Type = QStringLiteral("scale response");
        r.VarName = QStringLiteral("v%1").arg(i);
        r.Wording = QStringLiteral("Question %1").arg(i);
        r.ParVal = QStringLiteral("5");
        r.BG.FileName = r.BS.FileName = r.BV.FileName = QStringLiteral("none");
        for (int k = 1; k <= 12; ++k) {
            r.PL[size_t(k)] = QString::number(k);
            r.Skip[size_t(k)] = QStringLiteral("none");
        }
        r.SkipTo = QStringLiteral("none");
    }
    s.MaxItemCount = qint16(items);
    s.MaxColumnCount = qint16(columns);
    s.Responses.allocate(2, items, columns);
    s.ResponseTimes.allocate(2, items, columns);
    s.ColumnsPerItem.allocate(2, items);
    s.ItemsPerQuestionnaire = {0, qint16(items), qint16(items)};
    s.AnswerList = QList<AnswerEntry>(1);
    s.ThoughtVariableNames = QStringList{QString()};
    s.ThoughtVariableSizes = QList<qint16>{0};
    s.ThoughtTexts.allocate(0, columns);
    s.Geometry.Width = 9600;
    s.Geometry.Height = 7200;
    s.SessionStartTime = clock.milliseconds();
    output::DataLayout &layout = output::SessionDataOutput::Layout();
    layout.allocate(2, items, columns);
    for (int q = 1; q <= 2; ++q) {
        layout.setItemsPerQuestionnaire(q, items);
        for (int i = 1; i <= items; ++i)
            layout.setColumnsPerItem(q, i, 1);
    }
    QDir(folder.path()).mkpath(QStringLiteral("data"));
    present(1);
}

ChoiceFixture::~ChoiceFixture()
{
    for (QWidget *window : ItemPresentation::ItemWindows())
        if (auto *form = dynamic_cast<ItemForm *>(window))
            form->Unload();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    output::SessionDataOutput::Layout().clear();
    FrameworkState::instance() = FrameworkState();
    Twips::setPerPixel(0, 0);
    Session() = SessionState();
    FrameworkServices::setInstance(nullptr);
    platform::PathHelper::setProgramFolder(QString());
    platform::SettingsStore::setRoot(QString());
    platform::DialogService::setInstance(nullptr);
    platform::Clock::setInstance(nullptr);
}

void ChoiceFixture::present(int index)
{
    Session().CurrentItem = qint16(index);
    Session().ItemPosition = qint16(index);
    Session().ResponseColumn = 1;
}

QVariant ChoiceFixture::response(int item, int column) const
{
    const SessionState &s = Session();
    return s.Responses(s.CurrentQuestionnaire, item, column);
}

qint32 ChoiceFixture::time(int item, int column) const
{
    const SessionState &s = Session();
    return s.ResponseTimes(s.CurrentQuestionnaire, item, column);
}

qint16 ChoiceFixture::textFlag(int item, int column) const
{
    return output::SessionDataOutput::Layout().column(Session().CurrentQuestionnaire, item, column).TextFlag;
}

QString ChoiceFixture::dataFolder() const
{
    return folder.filePath(QStringLiteral("data"));
}

void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(window, key, modifiers);
}

void dragTo(QWidget *control, const QPoint &to)
{
    const QPointF grip(4, 4);
    QMouseEvent pressed(QEvent::MouseButtonPress, grip, control->mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &pressed);
    const QPointF moved = grip + QPointF(to - control->pos());
    QMouseEvent move(QEvent::MouseMove, moved, control->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    QMouseEvent released(QEvent::MouseButtonRelease, moved, control->mapToGlobal(moved), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(control, &released);
}

int visiblePixels(QWidget *control)
{
    const QImage image = control->grab().toImage();
    const int face = qGray(control->palette().color(QPalette::Button).rgb());
    // Inside the frame only: the outline stands out from the face anyway.
    const QRect inner = image.rect().adjusted(5, 5, -5, -5);
    int count = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            count += qAbs(qGray(image.pixel(x, y)) - face) > 100 ? 1 : 0;
    return count;
}
