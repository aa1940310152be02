/*
 * Holds one process-wide sink behind a mutex; showing a box copies the sink under the lock and
 * calls the copy after releasing it, so a sink may itself show a box or install another sink.
 */
#include "foundation/MessageBoxSink.h"

#include <mutex>

namespace {

struct SinkSlot {
    std::mutex mutex;
    MessageBoxSink sink;
};

// Never destroyed: a box may still be asked for while the process exits.
SinkSlot& Slot()
{
    static SinkSlot* const slot = new SinkSlot;
    return *slot;
}

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink)
{
    SinkSlot& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    std::swap(slot.sink, sink);
    return sink;
}

void ShowMessageBox(const std::string& caption, const std::string& text)
{
    MessageBoxSink sink;
    {
        SinkSlot& slot = Slot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        sink = slot.sink;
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
    // The sink shares ownership of the state, so a box being shown on another thread while the
    // recorder dies still has a list to write to.
    std::shared_ptr<State> state = state_;
    previous_ = SetMessageBoxSink([state](const std::string& caption, const std::string& text) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->shown.push_back({caption, text});
    });
}

// Nested recorders must end in reverse order, or the sink of a finished one is put back.
MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxSink(std::move(previous_)); }

std::vector<MessageBoxRecorder::Box> MessageBoxRecorder::Shown() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->shown;
}
