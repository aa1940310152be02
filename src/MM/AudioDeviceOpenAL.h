#pragma once
// The program's one OpenAL device. Every OpenAL call is made under the device
// lock (a recursive mutex of its own, taken after the sound system's lock and
// before the log's) and is followed by an error check.

#include <cstdint>
#include <memory>
#include <mutex>

namespace MM {

class AudioChannel;

class AudioDeviceOpenAL {
public:
    // Opens the default device and makes a context on it current, unless one is
    // open. After a failed open OpenAL is not asked again for 5 seconds.
    static void Open();
    static bool EnsureOpen();
    // Stands a loopback device in for the default one (for checks of what was
    // mixed): 16-bit stereo at the rate, advanced only by RenderLoopback.
    static bool OpenLoopback(int rate);
    // Mixes frames of 16-bit stereo into out (frames x 2 samples).
    static void RenderLoopback(int16_t* out, int frames);
    // Closes only while no channel object is alive.
    static void Close();
    static bool IsOpen();

    static unsigned CreateBuffer(int channels, int rate, int bits, const void* data, int length);
    static void DeleteBuffer(unsigned buffer);
    static void DeleteDeferredBuffers();
    static std::unique_ptr<AudioChannel> CreateStreamChannel(int channels, int rate, int bits, const void* data,
                                                             int length, bool loop);
    static std::unique_ptr<AudioChannel> CreateBufferChannel(unsigned buffer, bool loop);

    static int64_t GetBufferBytes();
    static void AddBufferBytes(int64_t bytes);
    static int LiveChannels();
    static std::size_t DeferredBufferCount();

    static bool SuspendContext();
    static bool ResumeContext();

    // Reports a pending OpenAL error as "OpenAL error 0x%04x at %s %d\n" on
    // stderr and in the log; only while a context is current (without one,
    // OpenAL answers every query with an error of its own).
    static bool CheckError(const char* file, int line);

    static std::recursive_mutex& Lock();

private:
    friend class AudioChannel;
    static void DeferBuffer(unsigned buffer);
    // Deletes a buffer that OpenAL lets go; the size is taken off the count.
    static bool TryDeleteBuffer(unsigned buffer);
    static void ChannelGone();
};

}  // namespace MM

#define MM_CHECK_AL() ::MM::AudioDeviceOpenAL::CheckError(__FILE__, __LINE__)
