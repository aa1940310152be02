#pragma once
// Textures described by an element of a resource list. Every attribute but
// "path" is optional: "filter" ("NEAREST" for point sampling, else bilinear),
// "biteMask", "alphaLimit" (read only beside "biteMask"), "mipmaps",
// "compress", "pixelType", "prescale" then "prescale_x" / "prescale_y", and the
// forced logical size "width" / "height". The sizes are read from the
// picture's information, so they are known before the first upload.

#include <memory>

#include "foundation/XmlForward.h"
#include "render/Texture.h"

namespace Render {

// Nothing when the element has no "path".
std::unique_ptr<Texture> CreateTextureFromXml(const rapidxml::xml_node<char>* node);
std::unique_ptr<Texture> CreateTextureFromTiXml(const TiXmlElement* element);
// "path" and "filter" only.
std::unique_ptr<VolumeTexture> CreateVolumeTextureFromXml(const rapidxml::xml_node<char>* node);

}  // namespace Render
