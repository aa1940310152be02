#include "render/Image.h"

namespace Render {

bool LoadJpeg(Image*, const std::string&, ImageInfo*) { return false; }
void ReadJpegImage(Image*, const std::string&, ImageInfo*) {}
void ReadJpegWithAlpha(Image*, const std::string&, const std::string&, ImageInfo*) {}

}  // namespace Render
