/*
 * Passes every sample request first to the listener, if one is set, and then to the sound manager
 * in either case.
 */
#include "game/field/FieldSounds.h"

#include "MM/Manager.h"

namespace FieldSounds {
namespace {
Listener& TheListener()
{
    // Made on first use and empty until SetListener fills it.
    static Listener listener;
    return listener;
}
}  // namespace

void SetListener(Listener listener) { TheListener() = std::move(listener); }

void Play(const std::string& name)
{
    if (TheListener())
        TheListener()(name, 1.0f);
    MM::Manager::Instance().PlaySample(name, false);
}

void PlayAtSpeed(const std::string& name, float speed)
{
    if (TheListener())
        TheListener()(name, speed);
    MM::Manager::Instance().PlaySampleAtSpeed(name, speed);
}

}  // namespace FieldSounds
