#include "runner/items/framework/ItemToolbar.h"

#include "platform/PathHelper.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/framework/FrameworkSession.h"
#include "runner/items/framework/ItemButtonBar.h"
#include "runner/items/framework/ItemControls.h"

#include <QLabel>
#include <QLoggingCategory>

#include <charconv>

namespace runner::items {

Q_LOGGING_CATEGORY(lcToolbar, "sorvanta.toolbar")

float ItemToolbar::continuePosition()
{
    return float(FrameworkSession::mainWindowGeometry().Width) / float(Twips::perPixelX()) - 200.0f;
}

QString ItemToolbar::buttonDefinition(const QString &bitmap, float position)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, position, std::chars_format::fixed);
    const QString number = QString::fromLatin1(buffer, result.ptr - buffer);
    return QStringLiteral("2,") + bitmap + QLatin1Char(',') + number + QStringLiteral(",1");
}

QString ItemToolbar::bitmapFolder()
{
    return platform::PathHelper::programPath(QStringLiteral("\\graphics"));
}

ItemButtonBar *ItemToolbar::bar(QWidget *window)
{
    return ItemControls::find<ItemButtonBar>(window, QStringLiteral("Bar1"));
}

namespace {

// BitmapPath, then StartForm; nullptr for a window without a bar.
ItemButtonBar *startLayout(QWidget *window, const QString &layout)
{
    ItemButtonBar *bar1 = ItemToolbar::bar(window);
    if (!bar1) {
        qCWarning(lcToolbar) << "no button bar on" << (window ? window->objectName() : QString());
        return nullptr;
    }
    bar1->setBitmapPath(ItemToolbar::bitmapFolder());
    bar1->StartForm(layout);
    return bar1;
}

} // namespace

void ItemToolbar::BuildItemToolbar(bool showContinue)
{
    QWidget *window = FrameworkSession::activeItemForm();
    ItemButtonBar *bar1 = startLayout(window, QStringLiteral("IEForm"));
    if (!bar1)
        return;
    const ItemRecord *record = FrameworkSession::currentRecord();
    if (FrameworkSession::currentItem() > 1 && record && record->GoBackOk)
        bar1->AddButton(QStringLiteral("2,goback.bmp,40,1"), QStringLiteral("GoBack"));
    if (showContinue)
        bar1->AddButton(buttonDefinition(QStringLiteral("continue.bmp"), continuePosition()),
                        QStringLiteral("Continue"));
    if (window->objectName() == QLatin1String("fRank")) {
        const float half = continuePosition() / 2.0f;
        const auto *question = ItemControls::find<QLabel>(window, QStringLiteral("lQuestion"));
        if (question && !question->text().isEmpty())
            bar1->AddButton(buttonDefinition(QStringLiteral("instruct.bmp"), half), QStringLiteral("Instruct"));
    }
    bar1->EndForm();
    bar1->OpenForm(QStringLiteral("IEForm"));
}

void ItemToolbar::ShowDelayedContinue()
{
    ItemButtonBar *bar1 = startLayout(FrameworkSession::activeItemForm(), QStringLiteral("DelayedContinue"));
    if (!bar1)
        return;
    bar1->AddButton(buttonDefinition(QStringLiteral("continue.bmp"), continuePosition()), QStringLiteral("Continue"));
    bar1->EndForm();
    bar1->OpenForm(QStringLiteral("DelayedContinue"));
}

} // namespace runner::items
