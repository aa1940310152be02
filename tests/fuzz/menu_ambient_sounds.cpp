// The main menu's ambient sound list from the bytes as "MainMenuSounds.txt"
// in the working folder, started, updated, stopped and started again; the
// sound calls go to the sound system without a device.

#include <cstdlib>

#include "MM/Manager.h"
#include "foundation/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/frontend/AmbientSoundList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = [] {
        setenv("ALSOFT_DRIVERS", "null", 1);
        // No sound device: the sound library's own start-up is not clean
        // under the guard-page allocator.
        MM::Manager::Instance().Shutdown();
        return true;
    }();
    (void)prepared;
    math::SeedRand(1);
    fuzz::WriteWorkFile("MainMenuSounds.txt", fuzz::Bytes(data, size));
    AmbientSoundList list;
    list.Load(fuzz::WorkFolder().Path() + "/MainMenuSounds.txt");
    list.StartAll();
    for (int frame = 0; frame < 6; ++frame)
        list.Update(frame == 3 ? 100.0f : 0.1f);
    list.StopAll();
    list.StopAll();
    list.StartAll();
    list.Update(0.1f);
    list.StopAll();
    MM::Manager::Instance().Stop();
    return 0;
}
