#include "runner/items/text/TextWindows.h"

#include "runner/engine/ItemWindowFactory.h"
#include "runner/items/text/fEssay.h"
#include "runner/items/text/fFillBlank.h"
#include "runner/items/text/fInstruction.h"

void TextWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(QStringLiteral("fFillBlank"), [] { return new fFillBlank; });
    factory.registerWindow(QStringLiteral("fEssay"), [] { return new fEssay; });
    factory.registerWindow(QStringLiteral("fInstruction"), [] { return new fInstruction; });
}

void TextWindows::Register()
{
    Register(ItemWindowFactory::instance());
}
