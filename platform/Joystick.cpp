#include "platform/Joystick.h"

#include <SDL.h>

#include <QtGlobal>

#include <map>

namespace platform {

namespace {

bool ensureSubsystem()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
        return true;
    // Windows of a session take the keys while the joystick is read, so the
    // device must report without an SDL window having focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        qWarning("Joystick: joystick subsystem unavailable: %s", SDL_GetError());
        return false;
    }
    return true;
}

std::map<int, SDL_Joystick *> &openDevices()
{
    static std::map<int, SDL_Joystick *> devices;
    return devices;
}

SDL_Joystick *device(int index)
{
    if (!ensureSubsystem())
        return nullptr;
    SDL_JoystickUpdate();
    auto &devices = openDevices();
    auto it = devices.find(index);
    if (it != devices.end()) {
        if (SDL_JoystickGetAttached(it->second))
            return it->second;
        SDL_JoystickClose(it->second);
        devices.erase(it);
    }
    if (index < 0 || index >= SDL_NumJoysticks())
        return nullptr;
    SDL_Joystick *joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        qWarning("Joystick: joystick %d cannot be opened: %s", index, SDL_GetError());
        return nullptr;
    }
    devices[index] = joystick;
    return joystick;
}

} // namespace

bool Joystick::detect(int index)
{
    SDL_Joystick *joystick = device(index);
    return joystick && SDL_JoystickNumAxes(joystick) > 0;
}

std::optional<std::uint32_t> Joystick::readX(int index)
{
    SDL_Joystick *joystick = device(index);
    if (!joystick || SDL_JoystickNumAxes(joystick) < 1)
        return std::nullopt;
    return std::uint32_t(std::int32_t(SDL_JoystickGetAxis(joystick, 0)) + 32768);
}

void Joystick::release()
{
    for (auto &[index, joystick] : openDevices())
        SDL_JoystickClose(joystick);
    openDevices().clear();
    if (SDL_WasInit(SDL_INIT_JOYSTICK))
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace platform
