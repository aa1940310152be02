#pragma once

#include <memory>
#include <string>

#include "MM/OggDecoder.h"
#include "foundation/FileStream.h"

namespace MM {

// How a sample's sound is kept between starts.
enum SampleMode { ModeNone = 0, ModeStream = 1, ModeCache = 2, ModeStreamCache = 3 };
// Which kind volume a sample's channels follow; unset follows the track rule.
enum VolumeMode { VolumeUnset = 0, VolumeSound = 1, VolumeMusic = 2, VolumeAmbience = 3 };

// One sample description of the resource lists and what is loaded for it.
struct Sample {
    std::string id;
    std::string path;
    int mode = ModeNone;
    int mix = 2;
    unsigned buffer = 0;
    float volumeFactor = 1.0f;
    std::string group;
    // A streamed sample's reader, opened and advanced to its first sound; the next start takes it.
    std::unique_ptr<OggDecoder> primedReader;
    // A "stream+cache" sample's whole file in memory.
    std::unique_ptr<FileStream> memoryStream;
    int volumeMode = VolumeUnset;
    float pan = 0.0f;
    bool pausable = true;
};

}  // namespace MM
