#pragma once

#include <string>

class Message;

// The calls by name that hand a script function a Message. Script errors are
// logged ("LUA: Error in call ...") and never passed on.
void CallLuaFunctionWithMessage(const char* name, const Message& message);
void CallLuaFunctionWithMessage(const std::string& name, const Message& message);

// "OnInitMiniGame"(message): the intro time in seconds; 0 when the call fails.
float CallLuaOnInitMiniGame(const Message& message);
