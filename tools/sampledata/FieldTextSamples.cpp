/*
 * Paints one striped picture in memory and saves it as a PNG, then encodes a short tone and saves
 * it as Ogg Vorbis. The two outputs are independent: a failure of either adds one to the returned
 * count, 0 to 2, and does not stop the other.
 */
#include "FieldTextSamples.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {

int WriteFieldTextSamples(const std::string& installation)
{
    int failed = 0;
    std::error_code error;
    const std::string field = installation + "/textures/field/";
    // The error code keeps a failure here from throwing; it is not read, so a missing folder shows
    // up as a failed save below.
    std::filesystem::create_directories(field, error);
    // Eight frames of 128 x 64 in a column, the first on top: frames 1..4 warm
    // (a long chain), 5..8 cool (a very long one), each with a lighter band.
    Picture superb(128, 512, 0);
    for (int frame = 0; frame < 8; ++frame) {
        const int r = frame < 4 ? 240 : 80 + 20 * (frame - 4), g = frame < 4 ? 120 + 30 * frame : 160,
                  b = frame < 4 ? 40 : 240;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool band = y >= 24 && y < 40 && x >= 8 && x < 120;
                const int k = band ? 60 : 0;
                // The clamp keeps a channel from carrying into its neighbour: in the band of frame
                // 0, red is 240 + 60 = 300 and is stored as 255.
                superb.At(x, frame * 64 + y) = 0xFF000000u | unsigned(std::min(255, r + k)) << 16 |
                                               unsigned(std::min(255, g + k)) << 8 | unsigned(std::min(255, b + k));
            }
    }
    if (!SaveBytes(field + "superb.png", EncodePng(superb)))
        ++failed;

    const std::string sounds = installation + "/sounds/";
    std::filesystem::create_directories(sounds, error);
    SampleData::ToneSpec tone;
    tone.seconds = 0.3;
    tone.frequency = 1320;
    tone.amplitude = 0.3f;
    const std::string bytes = SampleData::EncodeVorbisTone(tone);
    if (bytes.empty() || !SampleData::WriteBytes(sounds + "fly_bonus.ogg", bytes)) {
        std::fprintf(stderr, "sampledata: cannot write %sfly_bonus.ogg\n", sounds.c_str());
        ++failed;
    }
    return failed;
}

}  // namespace sampledata
