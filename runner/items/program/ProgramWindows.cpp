#include "runner/items/program/ProgramWindows.h"

#include "runner/items/framework/ItemWindowFactory.h"
#include "runner/items/program/fCustom.h"
#include "runner/items/program/fExecutable.h"

namespace runner::items {

void ProgramWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(QStringLiteral("fExecutable"), [] { return new fExecutable; });
    factory.registerWindow(QStringLiteral("fCustom"), [] { return new fCustom; });
}

void ProgramWindows::Register()
{
    Register(ItemWindowFactory::instance());
}

} // namespace runner::items
