/*
 * Encodes one short video clip with a tone in memory and writes it under the installation's videos
 * folder, returning 1 when the write fails and 0 otherwise.
 */
#include "MediaSamples.h"

#include <cstdio>
#include <filesystem>

#include "sampledata/OggMedia.h"

int WriteMediaSamples(const std::string& installation) {
    const std::string folder = installation + "/videos/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    // Four seconds at 15 frames per second, one colour per second, and a tone.
    SampleData::ClipSpec clip;
    clip.width = 320;
    clip.height = 180;
    clip.fpsNumerator = 15;
    clip.frames = 60;
    clip.colour = [](int frame) {
        static const SampleData::Rgb colours[] = {{200, 40, 40}, {40, 160, 60}, {40, 80, 200}, {220, 200, 60}};
        // Integer division holds a colour for 15 frames: 0 to 14 take the first, 45 to 59 the
        // fourth.
        return colours[(frame / 15) % 4];
    };
    clip.withSound = true;
    clip.sound.channels = 2;
    clip.sound.rate = 22050;
    // Must equal frames over rate, 60 / 15, for sound and picture to end together.
    clip.sound.seconds = 4.0;
    clip.sound.frequency = 330.0;
    const std::string path = folder + "sample.ogg";
    if (!SampleData::WriteBytes(path, SampleData::EncodeTheoraClip(clip))) {
        std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
