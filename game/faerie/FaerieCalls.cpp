/*
 * Routes each outgoing call through one shared set of replaceable functions, falling back to the
 * sound manager or the Lua runtime. Each wrapper tests its own member at the time of the call, so
 * a set with just one member filled redirects that call alone. The pointer to the field's faerie
 * widget is kept here too.
 */
#include "game/faerie/FaerieCalls.h"

#include "MM/Manager.h"
#include "app/LuaMessageCall.h"
#include "app/LuaRuntime.h"
#include "game/faerie/FaerieWidgetInterface.h"
#include "game/state/GameInfo.h"

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
FaerieCalls& Calls()
{
    static FaerieCalls calls;
    return calls;
}

FaerieWidgetInterface* fieldFaerieWidget = nullptr;

}  // namespace

void SetFaerieCalls(FaerieCalls calls) { Calls() = std::move(calls); }

// Stores a bare pointer and takes no ownership; null is what readers find before the first call.
void SetFieldFaerieWidget(FaerieWidgetInterface* widget) { fieldFaerieWidget = widget; }
FaerieWidgetInterface* GetFieldFaerieWidget() { return fieldFaerieWidget; }

namespace faeriecalls {

int Play(const std::string& name, bool loop, float volume)
{
    if (Calls().play)
        return Calls().play(name, loop, volume);
    return MM::Manager::Instance().Play(name, loop, volume, false, 1.0f);
}

void PlaySample(const std::string& name)
{
    if (Calls().playSample)
        Calls().playSample(name);
    else
        MM::Manager::Instance().PlaySample(name, false);
}

void StopSample(int channel)
{
    if (Calls().stopSample)
        Calls().stopSample(channel);
    else
        MM::Manager::Instance().StopSample(channel);
}

void CallWithString(const char* function, const std::string& text)
{
    if (Calls().callWithString)
        Calls().callWithString(function, text);
    else
        CallLuaFunctionWithString(function, text);
}

bool CallWithStringBool(const char* function, const std::string& text)
{
    if (Calls().callWithStringBool)
        return Calls().callWithStringBool(function, text);
    return CallLuaFunctionWithStringBool(function, text);
}

void CallWithMessage(const char* function, const Message& message)
{
    if (Calls().callWithMessage)
        Calls().callWithMessage(function, message);
    else
        CallLuaFunctionWithMessage(function, message);
}

// The cast gives null both without an instance and for one of another type.
GameInfo* Info() { return dynamic_cast<GameInfo*>(IGameInfo::Instance()); }

}  // namespace faeriecalls
