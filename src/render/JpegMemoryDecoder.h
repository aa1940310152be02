#pragma once
// One libjpeg decompressor, made once and reused for every picture decoded from
// memory. Errors inside the library jump back to the decode call, which resets
// the decompressor for the next picture and throws from our own code.

#include <cstddef>
#include <memory>

namespace Render {
namespace Detail {

class JpegMemoryDecoder {
public:
    JpegMemoryDecoder();
    ~JpegMemoryDecoder();
    JpegMemoryDecoder(const JpegMemoryDecoder&) = delete;
    JpegMemoryDecoder& operator=(const JpegMemoryDecoder&) = delete;

    // The picture size from the header; false when the header does not read.
    bool ReadSize(const unsigned char* data, std::size_t size, int& width, int& height);

    // Decodes a picture of exactly width x height into out, bottom row first:
    // 4 bytes per pixel (blue, green, red, 255) when channels is 4, one grey
    // byte when it is 1. Throws std::runtime_error "jpeg decoding failed" on a
    // broken or truncated picture, another size, or an out block too small.
    void Decode(const unsigned char* data, std::size_t size, int width, int height, int channels,
                unsigned char* out, std::size_t outSize);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Detail
}  // namespace Render
