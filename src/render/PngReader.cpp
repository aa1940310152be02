#include "render/Image.h"

namespace Render {

void ReadPng(Image*, const std::string&, ImageInfo*) {}

}  // namespace Render
