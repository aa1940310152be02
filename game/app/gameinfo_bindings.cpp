/*
 * Exposes the GameInfo to scripts in two steps: RegisterGameInfoScriptClass describes the class
 * and its methods, and RegisterGameInfoGlobal publishes the application's own instance as
 * "gameInfo". Most methods are bound straight to GameInfo members. Where a script method needs
 * something outside the object, or a fixed signature, a small function here or one from
 * GameInfoScreenOps stands in for the member. The wrappers hold no state and reach the application
 * through its global accessor.
 */
#include "game/app/gameinfo_bindings.h"

#include "app/bind/Bind.h"
#include "foundation/IPoint.h"
#include "foundation/Log.h"
#include "game/app/GameInfoScreenOps.h"
#include "game/app/MyApplication.h"
#include "game/state/GameInfo.h"

#include <string>

namespace {

// The unnamed GameInfo parameter takes the object the script calls the method on, which is how a
// free function can be bound beside the members. The flag itself belongs to the application, and
// without one the call does nothing.
void NotSaveGFX(GameInfo&)
{
    if (Core::Application::Get()) Core::Application::Get()->SetSaveTextureInfo(false);
}

// The offset is kept by MyApplication, not by the GameInfo. It is returned by value, so a script
// that changes its result does not move the layers; without the game a default IPoint comes back.
IPoint GetScreeenOffset(GameInfo&)
{
    const MyApplication* game = MyApplication::GetApplication();
    return game ? game->GetLayerOffset() : IPoint();
}

// Wrapping the member gives the binding one plain signature of two strings, so scripts pass the
// fallback explicitly.
std::string getProperty(GameInfo& self, const std::string& name, const std::string& fallback)
{
    return self.getProperty(name, fallback);
}

void setProperty(GameInfo& self, const std::string& name, const std::string& value) { self.setProperty(name, value); }

// The member is static and takes no object, so this wrapper accepts the script's object and drops
// it.
std::string stripSlashesFromPlayerName(GameInfo&, const std::string& name)
{
    return GameInfo::stripSlashesFromPlayerName(name);
}

// The current screen comes from GameInfoScreenOps, so the answer does not depend on the object it
// is asked of.
std::string getCurrentScreen(GameInfo&) { return GameInfoScreenOps::GetCurrentScreen(); }

void MenuInGameExit(GameInfo&) {}

}  // namespace

// Builds the class in one chain of def calls, each pairing the name scripts use with the function
// that runs. A new method needs its own entry here, and an entry's string must stay as it is for
// scripts that already call it. The GlobalInt alias names the member type with a single string
// parameter; the cast to it further down picks that form of GetGlobalInt, because the address of
// an overloaded member is ambiguous without a target type.
void RegisterGameInfoScriptClass(lua_State* L)
{
    using GlobalInt = int (GameInfo::*)(const std::string&);
    Bind::Class<GameInfo>(L, "GameInfo")
        // volumes
        .def("setMusicVolume", &GameInfo::setMusicVolume)
        .def("getMusicVolume", &GameInfo::getMusicVolume)
        .def("setSoundVolume", &GameInfo::setSoundVolume)
        .def("getSoundVolume", &GameInfo::getSoundVolume)
        // options
        .def("setRelaxModeEnabled", &GameInfo::setRelaxModeEnabled)
        .def("isRelaxModeEnabled", &GameInfo::isRelaxModeEnabled)
        .def("setFullScreen", &GameInfo::setFullScreen)
        .def("isFullScreen", &GameInfo::isFullScreen)
        .def("setCustomCursor", &GameInfo::setCustomCursor)
        .def("isCustomCursor", &GameInfo::isCustomCursor)
        // hints
        .def("showHint", &GameInfo::showHint)
        .def("IsHintShowed", &GameInfo::IsHintShowed)
        .def("ClearHint", &GameInfo::ClearHint)
        // players
        .def("AddNewPlayer", &GameInfo::AddNewPlayer)
        .def("DeletePlayer", &GameInfo::DeletePlayer)
        .def("setActivePlayer", &GameInfo::setActivePlayer)
        .def("NoPlayers", &GameInfo::NoPlayers)
        .def("getName", &GameInfo::getName)
        .def("getPlayerName", &GameInfo::getPlayerName)
        .def("getNumberOfPlayers", &GameInfo::getNumberOfPlayers)
        .def("isPlayerExist", &GameInfo::isPlayerExist)
        .def("stripSlashesFromPlayerName", &stripSlashesFromPlayerName)
        .def("ResetAllProgress", &GameInfo::ResetAllProgress)
        // progress and modes
        .def("getCurrentScreen", &getCurrentScreen)
        .def("SetLevel", &GameInfo::SetLevel)
        .def("GetLevel", &GameInfo::GetLevel)
        .def("DebugSetMinigame", &GameInfo::DebugSetMinigame)
        .def("IsMinigame", &GameInfo::IsMinigame)
        .def("IsQuest", &GameInfo::IsQuest)
        .def("IsExtras", &GameInfo::IsExtras)
        .def("SetExtras", &GameInfo::SetExtras)
        .def("IsGameOver", &GameInfo::IsGameOver)
        .def("IsIntroShown", &GameInfo::IsIntroShown)
        .def("IntroSetShown", &GameInfo::IntroSetShown)
        .def("SetMode", &GameInfo::SetMode)
        .def("GetMode", &GameInfo::GetMode)
        .def("IsDeveloperMode", &GameInfo::IsDeveloperMode)
        // in-game menu and developer
        .def("ToggleDebugScreen", &GameInfo::ToggleDebugScreen)
        .def("PushMenuInGame", &GameInfoScreenOps::PushMenuInGame)
        .def("PopMenuInGame", &GameInfoScreenOps::PopMenuInGame)
        .def("MenuInGameExit", &MenuInGameExit)
        .def("MenuInGameOnScreen", &GameInfo::MenuInGameOnScreen)
        .def("DoCommand", &GameInfoScreenOps::DoCommand)
        .def("StatisticsEnable", &GameInfo::StatisticsEnable)
        .def("ProcessLogs", &GameInfo::ProcessLogs)
        .def("NotSaveGFX", &NotSaveGFX)
        .def("GetScreeenOffset", &GetScreeenOffset)
        // edition
        .def("IsPremium", &GameInfo::IsPremium)
        .def("IsChallenges", &GameInfo::IsChallenges)
        // player variables
        .def("GetLocalInt", &GameInfo::GetLocalInt)
        .def("GetLocalBool", &GameInfo::GetLocalBool)
        .def("GetLocalString", &GameInfo::GetLocalString)
        .def("GetLocalFloat", &GameInfo::GetLocalFloat)
        .def("GetLocalIntOrDef", &GameInfo::GetLocalIntOrDef)
        .def("GetLocalBoolOrDef", &GameInfo::GetLocalBoolOrDef)
        .def("SetLocalString", &GameInfo::SetLocalString)
        .def("SetLocalInt", &GameInfo::SetLocalInt)
        .def("SetLocalBool", &GameInfo::SetLocalBool)
        .def("SetLocalFloat", &GameInfo::SetLocalFloat)
        // global variables
        .def("GetGlobalInt", static_cast<GlobalInt>(&GameInfo::GetGlobalInt))
        .def("GetGlobalBool", &GameInfo::GetGlobalBool)
        .def("GetGlobalString", &GameInfo::GetGlobalString)
        .def("GetGlobalFloat", &GameInfo::GetGlobalFloat)
        .def("SetGlobalString", &GameInfo::SetGlobalString)
        .def("SetGlobalInt", &GameInfo::SetGlobalInt)
        .def("SetGlobalBool", &GameInfo::SetGlobalBool)
        .def("SetGlobalFloat", &GameInfo::SetGlobalFloat)
        .def("setBool", &GameInfo::setBool)
        // scoped properties
        .def("getProperty", &getProperty)
        .def("setProperty", &setProperty);
}

// The application must exist before this call. Without it the error is logged and the function
// returns without setting the global, so scripts that use gameInfo would not find this object.
void RegisterGameInfoGlobal(lua_State* L)
{
    MyApplication* game = MyApplication::GetApplication();
    if (!game) {
        LogError("There is no game state for the script object gameInfo");
        return;
    }
    // Passes the address of the GameInfo that MyApplication refers to. MyApplication holds only a
    // reference, so the object's lifetime is decided by whoever created it, and it should outlast
    // the scripts that use the global.
    Bind::Module(L).global("gameInfo", &game->GetGameInfo());
}
