#pragma once

class Message;

// A layer's message handler. This base does nothing; the script handler
// (LuaHandlerFunc) calls a global script function with the message.
class MessageFunc
{
public:
    virtual ~MessageFunc() = default;
    virtual void Invoke(const Message&) {}
};
