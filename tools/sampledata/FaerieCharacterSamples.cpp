#include "FaerieCharacterSamples.h"

#include <cstdio>
#include <filesystem>

#include "OggMedia.h"

namespace sampledata {

int WriteFaerieCharacterSamples(const std::string& installation)
{
    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    struct Tone {
        const char* file;
        double seconds, frequency;
        float noise;
    };
    int failed = 0;
    for (const Tone& tone : {Tone{"faerie_show.ogg", 0.5, 880, 0.05f}, Tone{"faerie_hide.ogg", 0.5, 440, 0.05f},
                             Tone{"faerie_wing.ogg", 0.4, 150, 0.3f}, Tone{"dialog_window.ogg", 0.2, 660, 0.0f}}) {
        SampleData::ToneSpec spec;
        spec.seconds = tone.seconds;
        spec.frequency = tone.frequency;
        spec.amplitude = 0.25f;
        spec.noise = tone.noise;
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        if (bytes.empty() || !SampleData::WriteBytes(sounds + tone.file, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", sounds.c_str(), tone.file);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
