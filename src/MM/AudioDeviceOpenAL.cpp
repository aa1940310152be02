/*
 * Owns the process-wide OpenAL device and context, hands out buffers and channels, and tracks what
 * must be gone before the device can close. Creating a buffer or channel opens the device on
 * demand; OpenLoopback must come before that to get a device that renders into memory instead.
 * Buffers that a source still holds go onto a deferred list and are tried again by
 * DeleteDeferredBuffers. Everything shared sits in one DeviceState behind one mutex, which
 * AudioChannel also takes through Lock.
 */
#include "MM/AudioDeviceOpenAL.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>
#include <list>

#include "MM/AudioChannel.h"
#include "foundation/Log.h"
#include "foundation/Timer.h"

namespace MM {

namespace {

// Guarded as a whole by `lock`. The mutex is recursive because methods call each other while
// holding it, as when Close reaches TryDeleteBuffer through DeleteDeferredBuffers.
struct DeviceState {
    std::recursive_mutex lock;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    // Counts channels from just before construction to the end of their destructor; Close does
    // nothing while it is above zero.
    int liveChannels = 0;
    std::list<ALuint> deferred;
    // Sound data held in buffers: grows when a buffer is filled, shrinks only when OpenAL has
    // really deleted it, so deferred buffers still count.
    int64_t bufferBytes = 0;
    bool failedBefore = false;
    int64_t failedAt = 0;  // counter ticks
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

// Lives for the whole process: closing is a state, never the end of the lock.
DeviceState& State() {
    static DeviceState* state = new DeviceState;
    return *state;
}

constexpr int64_t kRetrySeconds = 5;

// Spaces out attempts after a failed open, so that sounds requested on a machine without audio do
// not each try the device again. With a counter of 1000 ticks per second, the next attempt is due
// 5000 ticks after the failure.
bool RetryDue(const DeviceState& s) {
    if (!s.failedBefore) return true;
    return Timer::ReadCounter() - s.failedAt >= kRetrySeconds * Timer::CounterFrequency();
}

void MakeContext(DeviceState& s, const ALCint* attributes) {
    if (s.context != nullptr) {
        // A context must not be current when it is destroyed, so it is released first.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    s.context = alcCreateContext(s.device, attributes);
    if (s.context != nullptr) alcMakeContextCurrent(s.context);
}

ALint BufferSize(ALuint buffer) {
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    MM_CHECK_AL();
    return size;
}

}  // namespace

std::recursive_mutex& AudioDeviceOpenAL::Lock() { return State().lock; }

void AudioDeviceOpenAL::Open() {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.device != nullptr || !RetryDue(s)) return;
    s.device = alcOpenDevice(nullptr);
    if (s.device == nullptr) {
        s.failedBefore = true;
        s.failedAt = Timer::ReadCounter();
        return;
    }
    s.failedBefore = false;
    s.loopback = false;
    MakeContext(s, nullptr);
    MM_CHECK_AL();
}

// Also true when the device was open before; false both after a failed attempt and while the retry
// wait is running.
bool AudioDeviceOpenAL::EnsureOpen() {
    Open();
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().device != nullptr;
}

bool AudioDeviceOpenAL::OpenLoopback(int rate) {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // An open device is never replaced: the answer is true if it is already a loopback device,
    // whatever its rate, and false if it is a normal one.
    if (s.device != nullptr) return s.loopback;
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    // Loopback is an OpenAL Soft extension, so both entry points are looked up at run time and
    // either may be null.
    s.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || s.renderSamples == nullptr) return false;
    s.device = openLoopback(nullptr);
    if (s.device == nullptr) return false;
    // Stereo 16-bit output, matching the two int16_t per frame that RenderLoopback's buffer must
    // hold. The list ends with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT, ALC_FREQUENCY, rate, 0};
    MakeContext(s, attributes);
    if (s.context == nullptr) {
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    s.loopback = true;
    s.failedBefore = false;
    MM_CHECK_AL();
    return true;
}

void AudioDeviceOpenAL::RenderLoopback(int16_t* out, int frames) {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.device == nullptr || !s.loopback) {
        // Without a loopback device the caller gets silence instead of leftover memory: 256 frames
        // clear 512 samples.
        std::fill(out, out + std::ptrdiff_t(frames) * 2, int16_t(0));
        return;
    }
    s.renderSamples(s.device, out, frames);
}

void AudioDeviceOpenAL::Close() {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.liveChannels > 0 || s.device == nullptr) return;
    // Channels are gone, so no deferred buffer is queued any more.
    DeleteDeferredBuffers();
    ALCcontext* context = alcGetCurrentContext();
    // After SuspendContext no context is current, so the stored one is used to find what to
    // destroy.
    if (context == nullptr) context = s.context;
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : s.device;
    // The order matters: release the context, destroy it, then close its device, since
    // alcCloseDevice fails while the device still has contexts.
    alcMakeContextCurrent(nullptr);
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
    // Reached when the current context belonged to another device; the stored device is then
    // closed as well.
    if (device != s.device && s.device != nullptr) alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.loopback = false;
    s.failedBefore = false;
}

bool AudioDeviceOpenAL::IsOpen() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().device != nullptr;
}

// Returns 0 on failure, which is never the name of a real buffer. The data is taken as 16-bit
// whatever the bit depth argument says, and any channel count other than 2 is treated as mono.
unsigned AudioDeviceOpenAL::CreateBuffer(int channels, int rate, int /*bits*/, const void* data, int length) {
    if (!EnsureOpen() || length < 0) return 0;
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (MM_CHECK_AL()) return 0;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data, length, rate);
    if (MM_CHECK_AL()) {
        alDeleteBuffers(1, &buffer);
        alGetError();
        return 0;
    }
    s.bufferBytes += length;
    return buffer;
}

// True means the buffer needs no more work: it was deleted, or the name is not a buffer. False
// means it should be tried again, because there is no context or a source still holds it.
bool AudioDeviceOpenAL::TryDeleteBuffer(unsigned buffer) {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.context == nullptr) return false;
    if (!alIsBuffer(buffer)) return true;
    // The size has to be read before deletion, while the name is still valid.
    const ALint size = BufferSize(buffer);
    // A buffer still queued on a source is refused: that is expected, not an error.
    alGetError();
    alDeleteBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return false;
    s.bufferBytes -= size;
    return true;
}

void AudioDeviceOpenAL::DeleteBuffer(unsigned buffer) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    if (!TryDeleteBuffer(buffer)) DeferBuffer(buffer);
}

void AudioDeviceOpenAL::DeferBuffer(unsigned buffer) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().deferred.push_back(buffer);
}

void AudioDeviceOpenAL::DeleteDeferredBuffers() {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    // TryDeleteBuffer itself never touches the deferred list, so it can run while remove_if walks
    // it; buffers that are refused stay for the next pass.
    s.deferred.remove_if([](ALuint buffer) { return TryDeleteBuffer(buffer); });
}

std::size_t AudioDeviceOpenAL::DeferredBufferCount() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().deferred.size();
}

std::unique_ptr<AudioChannel> AudioDeviceOpenAL::CreateStreamChannel(int channels, int rate, int /*bits*/,
                                                                     const void* data, int length, bool loop) {
    if (!EnsureOpen()) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    // Counted before construction because the destructor always uncounts; otherwise a failed
    // MakeSource would take away another channel's count.
    ++State().liveChannels;
    std::unique_ptr<AudioChannel> channel(new AudioChannel(channels, rate, loop, 0));
    if (!channel->MakeSource()) return nullptr;  // its destructor uncounts it
    // Errors while setting up or queueing still return a channel; null means only that the device
    // or the source could not be had.
    if (channel->SetUpSource() && data != nullptr && length > 0) channel->QueueData(data, length);
    return channel;
}

std::unique_ptr<AudioChannel> AudioDeviceOpenAL::CreateBufferChannel(unsigned buffer, bool loop) {
    if (!EnsureOpen()) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    ++State().liveChannels;
    // The format and rate serve only QueueData, so mono and 0 are placeholders here; the shared
    // buffer carries its own.
    std::unique_ptr<AudioChannel> channel(new AudioChannel(1, 0, loop, buffer));
    if (!channel->MakeSource()) return nullptr;
    ALuint source = channel->source_;
    alSourceQueueBuffers(source, 1, &buffer);
    if (!MM_CHECK_AL()) channel->SetUpSource();
    return channel;
}

void AudioDeviceOpenAL::ChannelGone() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().liveChannels = std::max(0, State().liveChannels - 1);
}

int AudioDeviceOpenAL::LiveChannels() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().liveChannels;
}

int64_t AudioDeviceOpenAL::GetBufferBytes() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    return State().bufferBytes;
}

void AudioDeviceOpenAL::AddBufferBytes(int64_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    State().bufferBytes += bytes;
}

bool AudioDeviceOpenAL::SuspendContext() {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    // Errors are checked first, since CheckError reports nothing once no context is current.
    const bool failed = MM_CHECK_AL();
    alcMakeContextCurrent(nullptr);
    return failed;
}

bool AudioDeviceOpenAL::ResumeContext() {
    DeviceState& s = State();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.context != nullptr) alcMakeContextCurrent(s.context);
    return MM_CHECK_AL();
}

// True means an error was pending; reading it also clears it, so a later check sees only newer
// errors. For AL_INVALID_VALUE the text starts "OpenAL error 0xa003".
bool AudioDeviceOpenAL::CheckError(const char* file, int line) {
    std::lock_guard<std::recursive_mutex> guard(State().lock);
    if (alcGetCurrentContext() == nullptr) return false;
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return false;
    char text[512];
    std::snprintf(text, sizeof text, "OpenAL error 0x%04x at %s %d\n", unsigned(error), file, line);
    std::fputs(text, stderr);
    LogError(text);
    return true;
}

}  // namespace MM
