#pragma once
// Keeps a second copy of the game from running: an advisory lock on a file in
// the data folder, and a socket beside it on which the first copy is asked to
// come to the front.

#include <string>

class SingleInstanceGuard {
public:
    // Takes the lock "<name>.lock" in dataFolder (created when missing). The
    // first instance also listens on "<name>.sock" there.
    SingleInstanceGuard(const std::string& name, const std::string& dataFolder);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    bool IsAlreadyRunning() const { return alreadyRunning_; }

    // False at once when this is the first instance. Otherwise asks the first
    // instance to come to the front, up to 10 times 100 ms apart, and returns
    // true whether it answered or not: the caller ends.
    bool FindFirstInstance();

    // First instance, polled by the main loop: true when another start asked
    // for the window to come to the front since the last call.
    bool TakeRaiseRequest();

private:
    bool ConnectAndAsk() const;

    std::string socketAddress_;  // a path, or '\0' and a name in the abstract namespace
    int lockFd_ = -1;
    int listenFd_ = -1;
    bool alreadyRunning_ = false;
};
