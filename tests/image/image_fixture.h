#pragma once
// Picture files in a fresh folder, the log captured, and the decode buffer
// read back as 0xAARRGGBB pixels, for the decoder tests.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/files_fixture.h"
#include "render/Image.h"
#include "sampledata/PictureWriters.h"

namespace imagetest {

using sampledata::Bytes;
using sampledata::Picture;

// Pixel i of decodeBuffer (4 bytes B, G, R, A) as 0xAARRGGBB.
inline uint32_t BufferPixel(std::size_t i) {
    uint32_t v;
    std::memcpy(&v, Render::decodeBuffer + i * 4, 4);
    return v;
}

// Pixel (x, y) of a bottom-up picture of the given width, y from the bottom.
inline uint32_t BufferPixel(int x, int y, int width) { return BufferPixel(std::size_t(y) * width + x); }

// A picture whose every pixel differs: red from x, green from y, blue and
// alpha from both.
inline Picture Distinct(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.At(x, y) = uint32_t((x * 7 + y * 3) & 0xFF) << 24 | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 |
                         uint32_t((x + y) & 0xFF);
    return p;
}

class DecodeTest : public ::testing::Test {
protected:
    // Writes the bytes under the folder; returns the full path.
    std::string Put(const std::string& name, const Bytes& bytes) {
        const std::string path = dir / name;
        files_test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string Put(const std::string& name, const std::string& bytes) {
        return Put(name, Bytes(bytes.begin(), bytes.end()));
    }
    std::string Path(const std::string& name) const { return dir / name; }

    // Fills decodeBuffer with a byte no decoder writes, to see what a decode left.
    static void Stain(std::size_t bytes, unsigned char value = 0xA5) { std::memset(Render::decodeBuffer, value, bytes); }

    files_test::TempDir dir;
    files_test::LogCapture log;
};

}  // namespace imagetest
