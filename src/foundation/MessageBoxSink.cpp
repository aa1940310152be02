#include "foundation/MessageBoxSink.h"

#include <mutex>

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

MessageBoxSink& CurrentSink()
{
    static MessageBoxSink sink;
    return sink;
}

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    std::swap(CurrentSink(), sink);
    return sink;
}

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    MessageBoxSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink)
        sink(caption, text);
}

struct MessageBoxRecorder::State {
    mutable std::mutex mutex;
    std::vector<Box> shown;
};

MessageBoxRecorder::MessageBoxRecorder() : state_(std::make_shared<State>())
{
    std::shared_ptr<State> state = state_;
    previous_ = SetMessageBoxSink([state](const std::string& caption, const std::string& text) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->shown.push_back({caption, text});
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxSink(std::move(previous_)); }

std::vector<MessageBoxRecorder::Box> MessageBoxRecorder::Shown() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->shown;
}
