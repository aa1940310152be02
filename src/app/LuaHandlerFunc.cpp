/*
 * Forwards each message to the script function named at construction.
 */
#include "app/LuaHandlerFunc.h"

#include "app/LuaMessageCall.h"

void LuaHandlerFunc::Invoke(const Message& message)
{
    CallLuaFunctionWithMessage(functionName_, message);
}
