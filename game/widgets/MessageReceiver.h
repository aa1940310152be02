#pragma once
// Objects that other code addresses by a text name: while a receiver lives,
// its name is entered in one table, and MessageReceiver_Send hands it texts.
//
// The table has a leaf lock of its own: layer files load on loader threads,
// so receivers may be entered there while the main thread sends. Receivers
// are destroyed on the main thread only. A class that may be built on a
// loader thread enters its name at the end of its own construction (the
// EnterLater forms), so that no sender reaches a half-built receiver.

#include <string>

class TiXmlElement;

class MessageReceiver {
public:
    // The element's "name"; entered only when that is not empty.
    explicit MessageReceiver(const TiXmlElement* xml);
    // Entered under the name, an empty one too.
    explicit MessageReceiver(const std::string& name);
    // Removes the table entry of the name, whichever receiver it points to,
    // when this receiver was entered at all.
    virtual ~MessageReceiver();

    MessageReceiver(const MessageReceiver&) = delete;
    MessageReceiver& operator=(const MessageReceiver&) = delete;

    virtual void Receive(std::string message) = 0;

    const std::string& GetReceiverName() const { return name; }

protected:
    struct EnterLater {};
    MessageReceiver(const TiXmlElement* xml, EnterLater);
    MessageReceiver(const std::string& name, EnterLater);
    // Enters the name as the constructor would have: a layout element's only
    // when it is not empty.
    void EnterName();

    std::string name;

private:
    void Enter();

    bool fromLayout_ = false;
    bool entered_ = false;
};

// Hands a copy of the text to the receiver entered under the name; nothing
// when none is. Receive runs after the table's lock is let go, so it may run
// scripts or send in its turn.
void MessageReceiver_Send(const std::string& name, const std::string& text);

// Forgets every entry (at exit).
void MessageReceiver_Clear();
