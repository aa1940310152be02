/*
 * Keeps two message queues behind one mutex and sorts each message by its publisher's prefix.
 * Messages are read from the main queue only; a posted one gets there through FlushPosted, which
 * removes a prefix and sorts it again.
 */
#include "gui/MessageManagerImpl.h"

#include "app/TimeMachine.h"

#include <utility>

namespace Core {

namespace {

const char kPostPrefix[] = "post:";
constexpr std::size_t kPostPrefixLength = sizeof(kPostPrefix) - 1;

bool IsPosted(const std::string& publisher)
{
    // A publisher shorter than the prefix simply compares unequal.
    return publisher.compare(0, kPostPrefixLength, kPostPrefix) == 0;
}

}  // namespace

MessageManagerImpl messageManager;

void MessageManagerImpl::putMessage(const Message& message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    PutLocked(message);
}

// The caller must hold mutex_. It is not recursive, so calling putMessage from FlushPosted would
// lock it twice.
void MessageManagerImpl::PutLocked(Message message)
{
    if (IsPosted(message.getPublisher()))
        posted_.push_back(std::move(message));
    else
        main_.push_back(std::move(message));
}

bool MessageManagerImpl::HasMessages() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !main_.empty();
}

Message MessageManagerImpl::PopMessage()
{
    // The result of the pop is not needed: on an empty queue the message stays as
    // default-constructed.
    Message message;
    TryPopMessage(message);
    return message;
}

bool MessageManagerImpl::TryPopMessage(Message& message)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (main_.empty())
        return false;
    message = std::move(main_.front());
    main_.pop_front();
    return true;
}

void MessageManagerImpl::FlushPosted()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is swapped out first because PutLocked may append to posted_ during the loop.
    // "post:post:Play" goes back there as "post:Play", and the next flush moves it to the main
    // queue as "Play".
    std::deque<Message> posted;
    posted.swap(posted_);
    for (Message& message : posted) {
        message.setPublisher(message.getPublisher().substr(kPostPrefixLength));
        PutLocked(std::move(message));
    }
}

void MessageManagerImpl::ClearMain()
{
    std::lock_guard<std::mutex> lock(mutex_);
    main_.clear();
}

void MessageManagerImpl::ClearAll()
{
    std::lock_guard<std::mutex> lock(mutex_);
    main_.clear();
    posted_.clear();
}

std::size_t MessageManagerImpl::GetMainCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return main_.size();
}

std::size_t MessageManagerImpl::GetPostedCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_.size();
}

void ConnectMessageQueue()
{
    timeMachine.SetMessageSink([](const Message& message) { messageManager.putMessage(message); });
}

}  // namespace Core
