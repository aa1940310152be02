#pragma once
// Ogg files of our own making (Vorbis tones, Theora clips and damaged
// variants) for the tests and the sample installation.

#include <cstdint>
#include <functional>
#include <string>

namespace SampleData {

struct ToneSpec {
    int channels = 1;
    int rate = 22050;
    double seconds = 1.0;
    double frequency = 440.0;
    float amplitude = 0.3f;
    float noise = 0.0f;  // amplitude of white noise added to the tone
    // Edits the identification header packet before it is written.
    std::function<void(std::string& packet)> patchIdHeader;
};

struct Rgb {
    uint8_t r, g, b;
};

struct ClipSpec {
    int width = 64;  // picture size; the coded frame is rounded up to 16
    int height = 48;
    int frameWidth = 0;  // 0: the picture size rounded up
    int frameHeight = 0;
    int fpsNumerator = 24;
    int fpsDenominator = 1;
    int frames = 24;
    std::function<Rgb(int frame)> colour = [](int) { return Rgb{255, 0, 0}; };
    bool withSound = false;
    ToneSpec sound;
    std::function<void(std::string& packet)> patchIdHeader;
};

// Whole files as bytes.
std::string EncodeVorbisTone(const ToneSpec& tone);
std::string EncodeTheoraClip(const ClipSpec& clip);

// Damaged and unusual files.
std::string CutInsideHeaders(const std::string& oggFile);
std::string VorbisWithCorruptHeader(const ToneSpec& tone);
std::string UnknownStreamOnly();
// A first tone, with a second Vorbis stream that begins after its first data page.
std::string VorbisWithLateSecondStream(const ToneSpec& first, const ToneSpec& second);

bool WriteBytes(const std::string& path, const std::string& bytes);

}  // namespace SampleData
