#pragma once

#include "app/WindowLinks.h"
#include "foundation/Message.h"

#include <cstddef>
#include <deque>
#include <mutex>

namespace Core {

// The message queue between widgets, controllers, scripts and layers. A
// publisher beginning with "post:" waits in the posted queue for one flush per
// prefix. Loader-thread scripts put messages too, so both queues sit behind a
// leaf mutex, held only while a queue is changed or copied.
class MessageManagerImpl : public MessageSink
{
public:
    void putMessage(const Message& message) override;

    bool HasMessages() const;
    // The front of the main queue, taken off it; a default message when it is empty.
    Message PopMessage();
    // Takes the front of the main queue into `message`; false when it is empty.
    bool TryPopMessage(Message& message);

    // Strips one "post:" from every posted message; those left without the
    // prefix move, in order, to the end of the main queue.
    void FlushPosted();
    void ClearMain();
    void ClearAll();

    std::size_t GetMainCount() const;
    std::size_t GetPostedCount() const;

private:
    void PutLocked(Message message);

    mutable std::mutex mutex_;
    std::deque<Message> main_;
    std::deque<Message> posted_;
};

// The one queue, "messageManager" to scripts.
extern MessageManagerImpl messageManager;

// Makes the delayed-job scheduler hand its due message jobs to the queue. The
// start-up calls it once every global exists.
void ConnectMessageQueue();

}  // namespace Core
