/*
 * Keeps one process-wide listener, created on first use and switched off by setting an empty
 * function; samples play with or without it.
 */
#include "game/questeffects/FindEffectSounds.h"

#include "MM/Manager.h"

namespace FindEffectSounds {
namespace {

Listener& CurrentListener()
{
    static Listener listener;
    return listener;
}

}  // namespace

void SetListener(Listener listener) { CurrentListener() = std::move(listener); }

void Play(const std::string& name)
{
    if (CurrentListener())
        CurrentListener()(name);
    MM::Manager::Instance().PlaySample(name, false);
}

}  // namespace FindEffectSounds
