#include "platform/SingleInstanceGuard.h"

#include "foundation/FileAccess.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr char kRaiseRequest = 'R';

// The socket's path, or when it is too long for sun_path a name in the abstract
// namespace made from it, so that each data folder still has its own.
std::string SocketAddress(const std::string& path) {
    if (path.size() < sizeof(sockaddr_un::sun_path)) return path;
    unsigned long long hash = 1469598103934665603ULL;
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ULL;
    char name[64];
    std::snprintf(name, sizeof(name), "vantorel-instance-%016llx", hash);
    return std::string(1, '\0') + name;
}

socklen_t FillAddress(const std::string& address, sockaddr_un& out) {
    std::memset(&out, 0, sizeof(out));
    out.sun_family = AF_UNIX;
    std::memcpy(out.sun_path, address.data(), address.size());
    // An abstract name's length counts exactly; a path ends with its zero.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size() +
                                  (address[0] == '\0' ? 0 : 1));
}

std::string WithSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::string& name, const std::string& dataFolder) {
    const std::string folder = WithSlash(dataFolder);
    CreateDirectoryTree(folder);
    socketAddress_ = SocketAddress(folder + name + ".sock");

    lockFd_ = open((folder + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file the game runs as the first instance.
    if (lockFd_ < 0) return;
    // Only a lock held by another copy means one runs; a file system without
    // locks lets the game run as the first instance.
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        alreadyRunning_ = true;
        return;
    }

    listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return;
    // A socket file left by a copy that crashed is stale: we hold the lock now.
    if (socketAddress_[0] != '\0') unlink(socketAddress_.c_str());
    sockaddr_un address;
    const socklen_t length = FillAddress(socketAddress_, address);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listenFd_, 4) != 0) {
        close(listenFd_);
        listenFd_ = -1;
    }
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (listenFd_ >= 0) {
        close(listenFd_);
        if (socketAddress_[0] != '\0') unlink(socketAddress_.c_str());
    }
    // Closing the file releases the lock.
    if (lockFd_ >= 0) close(lockFd_);
}

bool SingleInstanceGuard::ConnectAndAsk() const {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t length = FillAddress(socketAddress_, address);
    bool asked = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                 send(fd, &kRaiseRequest, 1, MSG_NOSIGNAL) == 1;
    close(fd);
    return asked;
}

bool SingleInstanceGuard::FindFirstInstance() {
    if (!alreadyRunning_) return false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (ConnectAndAsk()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool SingleInstanceGuard::TakeRaiseRequest() {
    if (listenFd_ < 0) return false;
    bool requested = false;
    for (;;) {
        int client = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) break;
        // The request byte may still be on its way; a connection alone counts.
        char byte = 0;
        if (recv(client, &byte, 1, 0) <= 0 || byte == kRaiseRequest) requested = true;
        close(client);
    }
    return requested;
}
