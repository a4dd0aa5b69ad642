#include "runner/items/text/TextWindows.h"

#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/text/fEssay.h"
#include "runner/items/text/fFillBlank.h"
#include "runner/items/text/fInstruction.h"

namespace runner::items {

namespace {
// Their windows only build their controls when made: one is made ahead.
constexpr auto Ahead = ItemWindowFactory::Ahead::Build;
} // namespace

void TextWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(
        QStringLiteral("fFillBlank"), [] { return new fFillBlank; }, Ahead);
    factory.registerWindow(
        QStringLiteral("fEssay"), [] { return new fEssay; }, Ahead);
    factory.registerWindow(
        QStringLiteral("fInstruction"), [] { return new fInstruction; }, Ahead);
}

void TextWindows::Register()
{
    Register(ItemWindowFactory::instance());
}

} // namespace runner::items
