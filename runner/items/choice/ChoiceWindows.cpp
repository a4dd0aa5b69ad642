#include "runner/items/choice/ChoiceWindows.h"

#include "runner/items/choice/fMultResp.h"
#include "runner/items/choice/fRank.h"
#include "runner/items/choice/fScale.h"
#include "runner/items/choice/fThoughtListing.h"
#include "runner/items/choice/fThoughtRate.h"
#include "runner/items/framework/ItemWindowFactory.h"

namespace runner::items {

namespace {
// Their windows only build their controls when made: one is made ahead.
constexpr auto Ahead = ItemWindowFactory::Ahead::Build;
} // namespace

void ChoiceWindows::Register(ItemWindowFactory &factory)
{
    factory.registerWindow(
        QStringLiteral("fScale"), [] { return new fScale; }, Ahead);
    factory.registerWindow(
        QStringLiteral("fMultResp"), [] { return new fMultResp; }, Ahead);
    factory.registerWindow(
        QStringLiteral("fRank"), [] { return new fRank; }, Ahead);
    factory.registerWindow(
        QStringLiteral("fThoughtListing"), [] { return new fThoughtListing; }, Ahead);
    factory.registerWindow(
        QStringLiteral("fThoughtRate"), [] { return new fThoughtRate; }, Ahead);
}

void ChoiceWindows::Register()
{
    Register(ItemWindowFactory::instance());
}

} // namespace runner::items
