#include "runner/items/framework/ItemPreparation.h"

#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/ItemStartActions.h"
#include "runner/items/framework/ItemStyling.h"
#include "runner/items/framework/WordingLayout.h"

#include <QLoggingCategory>
#include <QWidget>

#include <exception>

namespace runner::items {

Q_LOGGING_CATEGORY(lcPrepare, "sorvanta.prepare")

namespace {

template <typename Step> void guarded(const char *stage, Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        qCDebug(lcPrepare) << stage << "passed over:" << error.what();
    } catch (...) {
        qCDebug(lcPrepare) << stage << "passed over";
    }
}

bool isDisplayWindow(const QString &name)
{
    return name == QLatin1String("fExecutable") || name == QLatin1String("fImage") || name == QLatin1String("fMovie") ||
           name == QLatin1String("fSound") || name == QLatin1String("fDocument") || name == QLatin1String("fCustom");
}

} // namespace

void ItemPreparation::PrepareItemForm()
{
    QWidget *window = FrameworkSession::activeItemForm();
    if (!window)
        return;
    const QString name = window->objectName();
    const bool questionnaireItem = FrameworkSession::currentItem() >= 1;

    guarded("QuickStyle", [] { ItemStyling::applyQuickStyle(); });
    if (questionnaireItem) {
        guarded("item command", [window] { ItemStartActions::startItemCommand(window); });
        guarded("marker", [] { ItemStartActions::prepareMarker(); });
        guarded("time stamp", [] { ItemStartActions::writeTimeStamp(); });
    }
    guarded("window colour", [window] { ItemStyling::setWindowBlack(window); });

    if (name == QLatin1String("fHtml")) {
        const ItemRecord *record = FrameworkSession::currentRecord();
        if (!(questionnaireItem && record && record->Type == QLatin1String("custom")))
            return;
    }
    guarded("stage colour", [window] { ItemStyling::stylePicture1(window); });
    if (isDisplayWindow(name))
        return;

    guarded("wording", [window] { WordingLayout::applyWording(window); });
    guarded("question style", [window] { ItemStyling::styleQuestion(window); });
    guarded("question caption", [window] { WordingLayout::setQuestionCaption(window); });
    guarded("window controls", [window] { ItemStyling::styleWindowControls(window); });
    guarded("answer boxes", [window] { WordingLayout::placeAnswerBoxes(window); });
    guarded("web panes", [window] { WordingLayout::makeWebPanes(window); });
}

} // namespace runner::items
