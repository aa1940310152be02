#pragma once
// Sound files and a log capture shared by the sound system's tests.

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/Log.h"
#include "sampledata/OggMedia.h"

namespace soundtest {

inline bool WriteTone(const std::string& path, double seconds, float amplitude = 0.3f, int channels = 1) {
    SampleData::ToneSpec tone;
    tone.seconds = seconds;
    tone.amplitude = amplitude;
    tone.channels = channels;
    return SampleData::WriteBytes(path, SampleData::EncodeVorbisTone(tone));
}

// What the log gained since the capture began.
class LogCapture {
public:
    explicit LogCapture(const std::string& path) : path_(path) {
        Log::Instance().Open(path, true);
        start_ = Read().size();
    }
    ~LogCapture() { Log::Instance().Close(); }
    std::string Text() const { return Read().substr(start_); }

private:
    std::string Read() const {
        std::stringstream text;
        text << std::ifstream(path_).rdbuf();
        return text.str();
    }
    std::string path_;
    std::size_t start_ = 0;
};

}  // namespace soundtest
