// A script drives "Sound" through the registrars in their slots of the
// engine's registration list.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MM/AudioDeviceOpenAL.h"
#include "MM/Manager.h"
#include "MM/sound_bindings.h"
#include "app/ScriptRegistration.h"
#include "app/bind/Bind.h"
#include "lualib.h"
#include "sound_support.h"
#include "support/TempFolder.h"

namespace {

TEST(SoundScript, ScriptsReachTheSoundSystem) {
    setenv("ALSOFT_DRIVERS", "null", 1);  // the loopback device needs no output
    testsupport::TempFolder folder("mm_sound_script_");
    const std::string music = folder.Path() + "/music.ogg";
    ASSERT_TRUE(soundtest::WriteTone(music, 1.0));
    // Opened before the manager is used, so that AddSample already finds a device.
    ASSERT_TRUE(MM::AudioDeviceOpenAL::OpenLoopback(22050));
    MM::Manager& sound = MM::Manager::Instance();
    ASSERT_TRUE(sound.AddSample("music", music, MM::ModeStream, 2, 1.0f, "", MM::VolumeMusic, 0.0f, true));

    // The registrars are kept outside this test, so the list is emptied first and again at the
    // end; only the two set here take part.
    Core::ClearScriptRegistrars();
    Core::SetScriptRegistrar("SoundSystem", &RegisterSoundSystemScriptClass);
    Core::SetScriptRegistrar("Sound", &RegisterSoundGlobal);
    EXPECT_TRUE(Core::HasScriptRegistrar("SoundSystem"));
    EXPECT_TRUE(Core::HasScriptRegistrar("Sound"));
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // The binding layer has to be in the state before the registration steps run, since they add
    // classes and globals through it.
    Bind::open(L);
    Core::RunScriptSteps(L, Core::kEngineScriptSteps);
    // Results go into Lua globals, without "local", so that they outlive the chunk and can be read
    // from C++ afterwards.
    const char* script = R"(
        Sound:SetMusicVolume(40)
        Sound:SetSoundVolume(70)
        id = Sound:PlaySample("music", true)
        missing = Sound:PlaySample("none", false)
        track = Sound:PlayTrack("music", false, 1)
        faded = Sound:FadeSample(id, 1, 0.5)
        Sound:Fade(0, 1)
        Sound:SetPause(true)
        paused = Sound:SetPauseSample(id, false)
        Sound:FadeOutAllSample(1)
        Sound:ChangeTrack("music", 0)
        outTrack = Sound:FadeOutTrack(1)
        inTrack = Sound:FadeInTrack("music", 1, true)
        stopped = Sound:StopSample(id)
        Sound:SetAmbienceVolume(20)
    )";
    // A non-zero result means the chunk failed to compile or run, and the error message is then on
    // top of the stack.
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    auto globals = Bind::globals(L);
    // The first sample played gets id 1, and a name that was never added gives -1 without raising
    // a script error.
    EXPECT_EQ(Bind::cast<int>(globals["id"]), 1);
    EXPECT_EQ(Bind::cast<int>(globals["missing"]), -1);
    EXPECT_TRUE(Bind::cast<bool>(globals["track"]));
    EXPECT_TRUE(Bind::cast<bool>(globals["faded"]));
    EXPECT_TRUE(Bind::cast<bool>(globals["paused"]));
    EXPECT_TRUE(Bind::cast<bool>(globals["outTrack"]));
    EXPECT_TRUE(Bind::cast<bool>(globals["inTrack"]));
    EXPECT_TRUE(Bind::cast<bool>(globals["stopped"]));
    // The values set by the script are read back through the C++ instance, which shows that the
    // global "Sound" is this same manager.
    EXPECT_FLOAT_EQ(sound.GetMusicVolume(), 40.0f);
    EXPECT_FLOAT_EQ(sound.GetSoundVolume(), 70.0f);
    EXPECT_FLOAT_EQ(sound.GetAmbienceVolume(), 20.0f);
    // FadeOutTrack ran before FadeInTrack, so the id seen here belongs to the track that was faded
    // in. Stop then clears it to -1.
    EXPECT_GT(sound.GetTrackId(), 0);
    ASSERT_EQ(luaL_dostring(L, "Sound:Stop()"), 0) << lua_tostring(L, -1);
    EXPECT_EQ(sound.GetTrackId(), -1);
    // The state is closed while the manager its global refers to is still running.
    lua_close(L);
    Core::ClearScriptRegistrars();
    sound.Shutdown();
}

}  // namespace
