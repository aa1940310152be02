#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Writes a file so that a crash or a failed write never leaves it half
// written: the bytes go to a temporary file beside the target, which is
// flushed, synced and renamed over it; then the folder is synced and its
// cached listing dropped. On failure the target is left as it was, the
// temporary file is removed and one error line naming the file is logged.
//
// The path is used as given ('\' turned into '/'); the folder must exist.
bool WriteFileSafely(const std::string& path, const void* data, std::size_t size);
bool WriteFileSafely(const std::string& path, const std::string& text);

// Tests only: called before each step of the write with the step's name
// ("open", "write", "sync", "rename"); returning false makes that step fail.
// An empty function (the default) lets every step run.
void SetSafeWriteFaultHook(std::function<bool(const char* step)> hook);

// Tests and fuzz drivers only: false leaves out the two syncs (file and
// folder); the write, its steps and the rename are the same, only what a power
// cut would keep differs. True (the default) syncs.
void SetSafeWriteSync(bool on);
