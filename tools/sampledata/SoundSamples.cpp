/*
 * Describes three tones, encodes each as Ogg Vorbis and writes it to the sounds folder, counting
 * those that fail.
 */
#include "sampledata/SoundSamples.h"

#include <cstdio>
#include <filesystem>

#include "sampledata/OggMedia.h"

namespace sampledata {

int WriteSoundSamples(const std::string& installation) {
    const std::string folder = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    SampleData::ToneSpec click;
    click.seconds = 0.08;
    click.frequency = 1760.0;
    click.amplitude = 0.4f;
    click.noise = 0.2f;
    SampleData::ToneSpec chime;
    chime.seconds = 1.5;
    chime.frequency = 1318.5;
    chime.amplitude = 0.25f;
    // A whole number of periods, so the loop has no click at its seam.
    SampleData::ToneSpec music;
    music.channels = 2;
    music.rate = 44100;
    // 4 seconds at 220 Hz make 880 full periods in 176400 samples; a new length or frequency must
    // keep that product whole.
    music.seconds = 4.0;
    music.frequency = 220.0;
    music.amplitude = 0.2f;
    const struct {
        const char* name;
        const SampleData::ToneSpec& tone;
    } files[] = {{"click.ogg", click}, {"chime.ogg", chime}, {"music.ogg", music}};
    int failed = 0;
    for (const auto& file : files) {
        const std::string bytes = SampleData::EncodeVorbisTone(file.tone);
        // Empty bytes count as a failed encoding; the write is then skipped, and the loop goes on
        // with the next sound.
        if (bytes.empty() || !SampleData::WriteBytes(folder + file.name, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), file.name);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
