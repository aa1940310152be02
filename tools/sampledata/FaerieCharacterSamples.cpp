/*
 * Writes the speech bubble's five pictures, then synthesises four short tones and stores them as
 * Ogg Vorbis files. The two halves are independent: the pictures' failure count seeds the total,
 * and each sound that cannot be encoded or written adds one and is reported on stderr.
 */
#include "FaerieCharacterSamples.h"

#include <cstdio>
#include <filesystem>

#include "OggMedia.h"
#include "PictureWriters.h"

namespace sampledata {
namespace {

// A cream plate with a darker rim, for the speech bubble's frame and borders.
Picture Plate(int w, int h, bool rim)
{
    // The same cream as the tail's, so the bubble's pieces join without a visible seam; change
    // both together.
    Picture p(w, h, 0xFFFFF6DCu);
    if (rim)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2)
                    p.At(x, y) = 0xFF8A6A3Au;
    return p;
}

// The bubble's tail: a triangle pointing down.
Picture Tail()
{
    Picture p(20, 20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (x >= y / 2 && x < 20 - y / 2)
                p.At(x, y) = 0xFFFFF6DCu;
    return p;
}

}  // namespace

int WriteFaerieCharacterSamples(const std::string& installation)
{
    const std::string speech = installation + "/textures/faerie_speech/";
    std::error_code made;
    std::filesystem::create_directories(speech, made);
    int pictures = SaveFiles({{speech + "speech_frame.png", EncodePng(Plate(79, 85, true))},
                              {speech + "speech_left.png", EncodePng(Plate(16, 16, false))},
                              {speech + "speech_right.png", EncodePng(Plate(16, 16, false))},
                              {speech + "speech_bottom.png", EncodePng(Tail())},
                              {speech + "speech_shade.png", EncodePng(Picture(16, 16, 0x60000000u))}});

    const std::string sounds = installation + "/sounds/";
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    // Seconds stand before the frequency here; both are doubles, so swapped values would still
    // compile.
    struct Tone {
        const char* file;
        double seconds, frequency;
        float noise;
    };
    int failed = pictures;
    for (const Tone& tone : {Tone{"faerie_show.ogg", 0.5, 880, 0.05f}, Tone{"faerie_hide.ogg", 0.5, 440, 0.05f},
                             Tone{"faerie_wing.ogg", 0.4, 150, 0.3f}, Tone{"dialog_window.ogg", 0.2, 660, 0.0f}}) {
        SampleData::ToneSpec spec;
        spec.seconds = tone.seconds;
        spec.frequency = tone.frequency;
        spec.amplitude = 0.25f;
        spec.noise = tone.noise;
        const std::string bytes = SampleData::EncodeVorbisTone(spec);
        // An empty result counts as a failed encoding. It is tested first, so no empty file is
        // written in that case.
        if (bytes.empty() || !SampleData::WriteBytes(sounds + tone.file, bytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s%s\n", sounds.c_str(), tone.file);
            ++failed;
        }
    }
    return failed;
}

}  // namespace sampledata
