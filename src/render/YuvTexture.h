#pragma once
// The texture video frames are converted into: planar YUV 4:2:0 frames become
// B, G, R pixels in a block of the texture's own (never the shared decode
// buffers, so video may play while loaders decode), stored top row first.

#include <cstdint>
#include <vector>

#include "render/Texture.h"

namespace Render {

class YuvTexture : public Texture {
public:
    // A dynamic texture of the next powers of two of the frame size (whatever
    // the device needs), cleared to black and uploaded.
    YuvTexture(int offsetX, int offsetY, int frameWidth, int frameHeight);
    ~YuvTexture() override;

    // Scales as the base does, then swaps the v edges: frames are stored top
    // row first and so show upright.
    void ScaleUVRect(FRect& position, FRect& uv) const override;
    // Uploads the texture's own block, also when the device uploads it on bind.
    void Upload(bool freePixels = true) override;

    // Converts one frame into the texture. Each plane is read only inside its
    // width x height (rows stride bytes apart); chroma samples cover 2 x 2
    // luma pixels. At most the allocated size is written.
    void UploadFrame(int lumaWidth, int lumaHeight, int lumaStride, int chromaWidth, int chromaHeight,
                     int chromaStride, const uint8_t* y, const uint8_t* u, const uint8_t* v);
    // The frame upright in the rectangle, moved back by the picture offset.
    void DrawFrame(int x, int y, int width, int height);

    int offsetX = 0;  // picture offset inside the frame
    int offsetY = 0;

private:
    std::vector<unsigned char> pixels_;  // allocated width x allocated height x 4
};

}  // namespace Render
