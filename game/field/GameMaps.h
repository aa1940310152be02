#pragma once
// The decorations of a level's map page, "GameMaps.xml": one "Map" per level,
// each "Texture" of it a picture placed, turned, scaled and faded on the page.

#include <memory>
#include <string>
#include <vector>

#include "foundation/FPoint.h"
#include "foundation/XmlDocument.h"

namespace Render {
class Texture;
}

struct MapDecoration {
    Render::Texture* texture = nullptr;
    std::string textureId;  // as written, with the leading "#"
    int x = 0;
    int y = 0;
    float angle = 0.0f;
    float scale = 1.0f;
    float alpha = 1.0f;
    bool flipx = false;
    bool flipy = false;

    // Between a point of the decoration's picture (of that size) and the page;
    // the flips are not applied.
    FPoint TextureToPage(const FPoint& point, const FPoint& textureSize) const;
    FPoint PageToTexture(const FPoint& point, const FPoint& textureSize) const;
    // The same with the texture's own size.
    FPoint TextureToPage(const FPoint& point) const;
    FPoint PageToTexture(const FPoint& point) const;
};

namespace GameMaps {

// "GameMaps.xml": the disk file of the working folder when there is one (the
// map editor writes it, so it holds over a packed copy), else the file layer's
// order. Null, with no box, when neither has it; null with one log line when
// it does not parse.
std::unique_ptr<Xml::TiXmlDocument> LoadDocument(const std::string& fileName = "GameMaps.xml");

// The decorations of the first "Map" whose "level" is the name, textures not
// looked up. A "Texture" without "id", "angle" or "scale" is skipped.
std::vector<MapDecoration> Read(const TiXmlElement* root, const std::string& level,
                                const std::string& fileName = "GameMaps.xml");

}  // namespace GameMaps
