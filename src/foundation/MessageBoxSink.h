#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where error message boxes go. By default nowhere (the log line ErrorMessage
// writes first is all); the platform layer installs a real box. Any thread may
// show a box; the sink is called outside every engine lock.
using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;

// Installs a sink (an empty one restores the default) and returns the previous one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// Hands a box to the current sink; returns when the sink returns.
void ShowMessageBox(const std::string& caption, const std::string& text);

// For tests: records every box instead of showing it while it lives, then puts
// the previous sink back.
class MessageBoxRecorder {
public:
    struct Box {
        std::string caption;
        std::string text;
    };

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<Box> Shown() const;

private:
    struct State;
    std::shared_ptr<State> state_;
    MessageBoxSink previous_;
};
