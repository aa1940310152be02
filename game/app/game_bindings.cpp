/*
 * Gives scripts free functions for memory figures, screen size, play time, random numbers, timing,
 * files, cloth and layer messages. The three Register functions bind them into a Lua state by
 * name, and the functions then work on the process-wide application, log, screen and message
 * manager. Those that need the application or the render device look it up at each call and return
 * or log a substitute value when there is none.
 */
#include "game/app/game_bindings.h"

#include "app/Application.h"
#include "app/SystemInfo.h"
#include "app/bind/Bind.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/Message.h"
#include "foundation/Timer.h"
#include "game/app/MyApplication.h"
#include "game/state/GameInfo.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"
#include "render/RenderDeviceImpl.h"
#include "scenegraph/cloth/SpringMesh.h"

#include <locale>
#include <sstream>

namespace {

void GetMemSize()
{
    LogMessage(Core::UsedMemoryText(Core::WorkingSetBytes()));
    // Without a render device the log line shows 0.
    const int video = Render::device ? Render::device->GetUsedVideoMemoryMB() : 0;
    LogMessage("Video memory: " + std::to_string(video));
}

// Both sizes read 0 while there is no application.
int GetContentHeight() { return Core::Application::Get() ? Core::Application::Get()->GetHeight() : 0; }
int GetContentWidth() { return Core::Application::Get() ? Core::Application::Get()->GetWidth() : 0; }

float GetGameTime()
{
    const MyApplication* game = MyApplication::GetApplication();
    return game ? game->GetTotalGameTime() : 0.0f;
}

void Log_WriteMessage(const std::string& text) { Log::Instance().WriteColored(text, "blue"); }

// The bag is kept in the GameInfo under its name, so draws from the same name share one state.
// Without the game the error is logged and the script gets the lower bound: Random("a", 3, 7)
// returns 3.
int Random(const std::string& bag, int low, int high)
{
    const MyApplication* game = MyApplication::GetApplication();
    if (!game) {
        LogError("Random: there is no game state to keep the bag " + bag);
        return low;
    }
    return game->GetGameInfo().ShuffleBag_Next(bag, low, high);
}

// The scripts' stopwatch; made on first use, so that it reads the counter
// the process has then.
Timer& Stopwatch()
{
    static Timer stopwatch;
    return stopwatch;
}

// Scripts share this one stopwatch, so a second StartTimer moves the starting point for later
// GetTime calls too.
void StartTimer() { Stopwatch().Start(); }

void GetTime(const std::string& label)
{
    std::ostringstream text;
    // The classic locale keeps the decimal point a dot whatever the global locale is: the label
    // "load " after 1.5 s logs "load 1.5".
    text.imbue(std::locale::classic());
    text << label << Stopwatch().GetElapsedTime();
    Log::Instance().WriteColored(text.str(), "green");
}

void putMessageToLayer(const Message& message, const std::string& layer)
{
    // The message arrives as const, so the target layer is set on a copy and the script's own
    // message keeps its target.
    Message copy(message);
    copy.setTargetLayer(layer);
    Core::messageManager.putMessage(copy);
}

bool isLayerOnScreen(const std::string& name) { return Core::screen.isLayerOnScreen(name); }

}  // namespace

void RegisterMemSizeScriptFunction(lua_State* L) { Bind::Module(L).def("GetMemSize", &GetMemSize); }

// The faeries' cloth: gravity, and the default wind that gusts fall back to.
void Clothes_SetGravity(const math::Vector3& gravity) { SetClothGravity(gravity); }
void Clothes_SetDefaultWind(const math::Vector3& wind) { SetClothDefaultWind(wind); }

void RegisterFileScriptFunctions(lua_State* L)
{
    Bind::Module(L)
        .def("FileExists", &ResourceFileExists)
        .def("Clothes_SetGravity", &Clothes_SetGravity)
        .def("Clothes_SetDefaultWind", &Clothes_SetDefaultWind);
}

void RegisterGameScriptFunctions(lua_State* L)
{
    // The strings are the names that scripts call; renaming a C++ function is harmless to them,
    // changing its string is not.
    Bind::Module(L)
        .def("GetContentHeight", &GetContentHeight)
        .def("GetContentWidth", &GetContentWidth)
        .def("GetGameTime", &GetGameTime)
        .def("Log_WriteMessage", &Log_WriteMessage)
        .def("Random", &Random)
        .def("GetTime", &GetTime)
        .def("StartTimer", &StartTimer)
        .def("putMessageToLayer", &putMessageToLayer)
        .def("isLayerOnScreen", &isLayerOnScreen);
}
