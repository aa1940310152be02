// An Ogg file stepped to its end with the clock running: every chunk fits the
// one-second buffer, and every picture stays within the sizes its header gave.

#include <cstdio>

#include "MM/OggDecoderImpl.h"
#include "foundation/Timer.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Steps a decoder on a hand-driven clock, so its timing does not follow real time. Timer reads the
// count through Counter, and the loop advances it after each step. The count is not set back
// between inputs, so time only moves forward.
std::int64_t ticks = 0;
std::int64_t Counter() { return ticks; }

// At 20 ticks a step and 1000 a second, a run covers at most 40 seconds of clock time.
constexpr int kMaxSteps = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    Timer::SetCounter(&Counter, 1000);
    const std::string path = fuzz::WriteWorkFile("input.ogg", fuzz::Bytes(data, size));
    MM::OggDecoderImpl decoder(true, false);
    if (!decoder.OpenFile(path))
        return 0;
    int channels = 0, rate = 0, bits = 0;
    decoder.GetAudioInfo(channels, rate, bits);
    int width = 0, height = 0, x = 0, y = 0;
    decoder.GetVideoInfo(width, height, x, y);
    FUZZ_CHECK(!decoder.HasAudio() || (channels >= 1 && channels <= 8 && rate >= 1 && rate <= 192000));
    FUZZ_CHECK(!decoder.HasVideo() || (width >= 1 && width <= 4096 && height >= 1 && height <= 4096));
    for (int i = 0; i < kMaxSteps && !decoder.IsFinished(); ++i) {
        decoder.Step();
        int length = 0;
        // A sample takes two bytes per channel: stereo at 44100 allows up to 176400 bytes, in
        // multiples of 4.
        if (decoder.GetAudioData(length) != nullptr)
            FUZZ_CHECK(length > 0 && length <= channels * rate * 2 && length % (2 * channels) == 0);
        if (const MM::YuvPicture* picture = decoder.GetVideoFrame()) {
            // The visible area starts at x, y: an offset of 16 and a width of 320 need a plane at
            // least 336 wide.
            FUZZ_CHECK(picture->planes[0].width >= x + width && picture->planes[0].height >= y + height);
            FUZZ_CHECK(picture->planes[1].width <= picture->planes[0].width);
        }
        ticks += 20;
    }
    return 0;
}
