/*
 * Remembers one thread's id, at first that of the thread running static initialisation, to compare
 * callers with.
 */
#include "app/MainThread.h"

#include <atomic>
#include <thread>

namespace Core {
namespace {
std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};
}

void MarkMainThread() { mainThread.store(std::this_thread::get_id()); }

bool IsMainThread() { return mainThread.load() == std::this_thread::get_id(); }

}  // namespace Core
