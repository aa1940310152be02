#include "sampledata/FieldSoundSamples.h"

#include <cstdio>
#include <filesystem>

#include "sampledata/OggMedia.h"

namespace sampledata {

int WriteFieldSoundSamples(const std::string& installation) {
    const std::string folder = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int failed = 0;
    // A low hum per book; one second of a whole number of periods, so the loop
    // has no click at its seam.
    const double hums[4] = {110.0, 146.0, 98.0, 131.0};
    // A short rising chime per book.
    const double chimes[4] = {880.0, 988.0, 784.0, 1046.0};
    for (int book = 0; book < 4; ++book) {
        SampleData::ToneSpec hum;
        hum.seconds = 1.0;
        hum.frequency = hums[book];
        hum.amplitude = 0.2f;
        hum.noise = 0.03f;
        SampleData::ToneSpec chime;
        chime.seconds = 0.4;
        chime.frequency = chimes[book];
        chime.amplitude = 0.3f;
        const struct {
            std::string name;
            const SampleData::ToneSpec& tone;
        } files[] = {{"energy_move" + std::to_string(book + 1) + ".ogg", hum},
                     {"do_bonus" + std::to_string(book + 1) + ".ogg", chime}};
        for (const auto& file : files) {
            const std::string bytes = SampleData::EncodeVorbisTone(file.tone);
            if (bytes.empty() || !SampleData::WriteBytes(folder + file.name, bytes)) {
                std::fprintf(stderr, "sampledata: cannot write %s%s\n", folder.c_str(), file.name.c_str());
                ++failed;
            }
        }
    }
    // A wall breaking and the long chains' bombs, lower and longer the bigger.
    const struct {
        const char* name;
        double frequency, seconds;
    } breaks[] = {{"wall_break", 320, 0.3}, {"bomb_boom1", 110, 0.5}, {"bomb_boom2", 90, 0.7}, {"bomb_boom3", 70, 0.9}};
    for (const auto& tone : breaks) {
        SampleData::ToneSpec spec;
        spec.seconds = tone.seconds;
        spec.frequency = tone.frequency;
        spec.amplitude = 0.35f;
        spec.noise = 0.1f;
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        if (bytes.empty() || !SampleData::WriteBytes(folder + tone.name + ".ogg", bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s.ogg\n", folder.c_str(), tone.name);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
