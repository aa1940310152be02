#pragma once
// How pictures in the engine's pixel layouts reach GL textures, and the
// pre-compressed (DXT) block layouts with their upside-down turn.

#include <cstddef>
#include <cstdint>

#include <epoxy/gl.h>

#include "render/Image.h"

namespace Render {

struct GLPixelTransfer {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
    int bytesPerPixel = 0;
};

// The GL formats that read the layout bit for bit (A8R8G8B8 as GL_BGRA words,
// X8R8G8B8 without alpha, the 16-bit layouts with their packed types). False for
// a layout no texture can hold.
bool GetUploadFormat(PixelFormat format, int bytesPerPixel, bool hasAlpha, GLPixelTransfer& out);

// Bytes per 4 x 4 block: 8 for DXT1, 16 for DXT3 and DXT5, 0 for other codes.
int DxtBlockBytes(uint32_t fourCC);
// GL_COMPRESSED_*_S3TC_DXT*_EXT of the code, 0 for other codes.
GLenum DxtGLFormat(uint32_t fourCC);
// Width or height of mip level `level` of a picture side (never below 1).
inline int MipExtent(int extent, int level) {
    const int e = extent >> level;
    return e > 0 ? e : 1;
}
// Bytes of one compressed level: one block per started 4 x 4 square.
inline std::size_t DxtLevelBytes(int width, int height, int blockBytes) {
    return std::size_t((height + 3) / 4) * std::size_t((width + 3) / 4) * std::size_t(blockBytes);
}

// Turns one compressed level (rows of blocks, top row first as files hold them)
// upside down in place: block rows swap around the middle, and when the level is
// at least 4 x 4 every block has its pixel rows reversed (colour indices, and the
// explicit or interpolated alpha rows of DXT3 and DXT5). Levels below 4 x 4 stay
// as they are.
void FlipDxtLevel(unsigned char* data, int width, int height, uint32_t fourCC);

}  // namespace Render
