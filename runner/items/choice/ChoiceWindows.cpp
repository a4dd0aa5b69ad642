#include "runner/items/choice/ChoiceWindows.h"

#include "runner/engine/ItemWindowFactory.h"
#include "runner/items/choice/fMultResp.h"
#include "runner/items/choice/fRank.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/choice/fThoughtListing.h"
#include "runner/items/choice/fThoughtRate.h"

void ChoiceWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(QStringLiteral("fScale"), [] { return new fScale; });
    factory.registerWindow(QStringLiteral("fMultResp"), [] { return new fMultResp; });
    factory.registerWindow(QStringLiteral("fRank"), [] { return new fRank; });
    factory.registerWindow(QStringLiteral("fThoughtListing"), [] { return new fThoughtListing; });
    factory.registerWindow(QStringLiteral("fThoughtRate"), [] { return new fThoughtRate; });
}

void ChoiceWindows::Register()
{
    Register(ItemWindowFactory::instance());
}
