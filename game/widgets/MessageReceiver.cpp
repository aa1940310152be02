/*
 * Keeps a table from names to receiver pointers behind one mutex. Constructors enter a receiver,
 * its destructor removes the name, and sending looks the name up under the lock but calls the
 * receiver outside it.
 */
#include "game/widgets/MessageReceiver.h"

#include "foundation/XmlAttributes.h"

#include <map>
#include <mutex>

namespace {

struct ReceiverTable {
    std::mutex mutex;
    std::map<std::string, MessageReceiver*> entries;
};

// Built at its first use, so even a receiver constructed during static initialisation finds the
// table ready.
ReceiverTable& Table()
{
    static ReceiverTable table;
    return table;
}

}  // namespace

MessageReceiver::MessageReceiver(const TiXmlElement* xml, EnterLater)
    : name(xml ? Xml::ReadStringOr(xml, "name", std::string()) : std::string()), fromLayout_(true)
{
}

MessageReceiver::MessageReceiver(const std::string& receiverName, EnterLater) : name(receiverName) {}

MessageReceiver::MessageReceiver(const TiXmlElement* xml) : MessageReceiver(xml, EnterLater()) { EnterName(); }

MessageReceiver::MessageReceiver(const std::string& receiverName) : MessageReceiver(receiverName, EnterLater())
{
    EnterName();
}

void MessageReceiver::EnterName()
{
    if (!entered_ && !(fromLayout_ && name.empty()))
        Enter();
}

MessageReceiver::~MessageReceiver()
{
    if (!entered_)
        return;
    ReceiverTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.entries.erase(name);
}

void MessageReceiver::Enter()
{
    ReceiverTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // A name already in use now leads to this receiver; the earlier one gets no more texts.
    table.entries[name] = this;
    entered_ = true;
}

void MessageReceiver_Send(const std::string& name, const std::string& text)
{
    MessageReceiver* receiver = nullptr;
    {
        ReceiverTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.entries.find(name);
        if (it == table.entries.end())
            return;
        receiver = it->second;
    }
    // The table does not own the receiver, so it must stay alive until this call returns.
    receiver->Receive(text);
}

void MessageReceiver_Clear()
{
    ReceiverTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The receivers keep entered_ set; their destructors then simply find no entry to erase.
    table.entries.clear();
}
