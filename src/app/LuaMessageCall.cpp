/*
 * Non-template entry points over CallLuaFunction, so that callers can pass a Message to scripts
 * without including the Lua runtime header themselves.
 */
#include "app/LuaMessageCall.h"

#include "app/LuaRuntime.h"
#include "foundation/Message.h"

void CallLuaFunctionWithMessage(const char* name, const Message& message)
{
    CallLuaFunction<void>(name, message);
}

void CallLuaFunctionWithMessage(const std::string& name, const Message& message)
{
    CallLuaFunction<void>(name.c_str(), message);
}

float CallLuaOnInitMiniGame(const Message& message)
{
    return CallLuaFunction<float>("OnInitMiniGame", message);
}
