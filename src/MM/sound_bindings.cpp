/*
 * Exposes the sound manager to Lua: one function binds its methods as a class, the other publishes
 * the single instance as a global object.
 */
#include "MM/sound_bindings.h"

#include "MM/Manager.h"
#include "app/bind/Bind.h"

void RegisterSoundSystemScriptClass(lua_State* L) {
    using MM::Manager;
    // The quoted names are what scripts call, so changing one breaks the scripts that use it,
    // while the C++ method behind it can be renamed freely.
    Bind::Class<Manager>(L, "SoundSystem")
        .def("PlaySample", &Manager::PlaySample)
        .def("PlayTrack", &Manager::PlayTrack)
        .def("SetSoundVolume", &Manager::SetSoundVolume)
        .def("SetMusicVolume", &Manager::SetMusicVolume)
        .def("SetAmbienceVolume", &Manager::SetAmbienceVolume)
        .def("Stop", &Manager::Stop)
        .def("StopSample", &Manager::StopSample)
        .def("SetPause", &Manager::SetPause)
        .def("SetPauseSample", &Manager::SetPauseSample)
        .def("Fade", &Manager::Fade)
        .def("FadeSample", &Manager::FadeSample)
        .def("FadeOutTrack", &Manager::FadeOutTrack)
        .def("FadeInTrack", &Manager::FadeInTrack)
        .def("FadeOutAllSample", &Manager::FadeOutAllSample)
        .def("ChangeTrack", &Manager::ChangeTrack);
}

void RegisterSoundGlobal(lua_State* L) { Bind::Module(L).global("Sound", &MM::Manager::Instance()); }
