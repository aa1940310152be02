#include "render/Image.h"

namespace Render {

void ReadTga(Image*, const std::string&, ImageInfo*) {}

}  // namespace Render
