#include "render/Image.h"

namespace Render {

void ReadDds(Image*, const std::string&, ImageInfo*) {}

}  // namespace Render
