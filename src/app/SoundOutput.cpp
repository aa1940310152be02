/*
 * Keeps the one current output behind a mutex that covers swapping and fetching the pointer, not
 * the calls made through it; the first use creates the do-nothing output.
 */
#include "app/SoundOutput.h"

#include <mutex>

namespace Core {
namespace {

std::mutex outputMutex;

std::shared_ptr<SoundOutput>& Current()
{
    static std::shared_ptr<SoundOutput> output = std::make_shared<SoundOutput>();
    return output;
}

}  // namespace

void SetSoundOutput(std::shared_ptr<SoundOutput> output)
{
    std::lock_guard<std::mutex> lock(outputMutex);
    Current() = output ? std::move(output) : std::make_shared<SoundOutput>();
}

SoundOutput* GetSoundOutput()
{
    std::lock_guard<std::mutex> lock(outputMutex);
    return Current().get();
}

}  // namespace Core
