#pragma once

#include "foundation/MessageFunc.h"

#include <string>

// A layer's script handler: calls the global script function of that name
// with the message. The function is looked up at every call, so a script may
// define or redefine it at any time; a failing call is logged.
class LuaHandlerFunc : public MessageFunc
{
public:
    explicit LuaHandlerFunc(std::string functionName) : functionName_(std::move(functionName)) {}

    void Invoke(const Message& message) override;

    const std::string& GetFunctionName() const { return functionName_; }

private:
    std::string functionName_;
};
