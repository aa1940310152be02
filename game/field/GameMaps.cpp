/*
 * Loads the map document, turns one level's entry into a list of placed pictures and converts
 * points between a picture and the page. The root of what LoadDocument returns goes to Read, which
 * takes a null root as a level without decorations. Read leaves the texture pointers null for its
 * caller to fill; until then the conversions without a size argument work with a size of zero.
 */
#include "game/field/GameMaps.h"

#include <cmath>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldXml.h"
#include "render/Texture.h"

namespace {

constexpr float kPi = 3.1415927f;

bool ParsedWhole(const Xml::TiXmlDocument& document) { return !document.Error() && document.RootElement(); }

}  // namespace

// The picture's centre lands on (x, y). For size 100 by 50, scale 2, angle 0 and position (10,
// 20), the point (100, 25) becomes (50, 0), then (100, 0), then (110, 20).
FPoint MapDecoration::TextureToPage(const FPoint& point, const FPoint& size) const
{
    const FPoint scaled = (point - size * 0.5f).ScaledBy(scale, scale);
    return scaled.Rotated(angle * kPi / 180.0f) + FPoint(static_cast<float>(x), static_cast<float>(y));
}

// Undoes TextureToPage in reverse order: move, turn, scale, then back to the picture's corner. The
// scale must not be 0, since it is divided by.
FPoint MapDecoration::PageToTexture(const FPoint& point, const FPoint& size) const
{
    const FPoint turned = (point - FPoint(static_cast<float>(x), static_cast<float>(y))).Rotated(-angle * kPi / 180.0f);
    return turned.ScaledBy(1.0f / scale, 1.0f / scale) + size * 0.5f;
}

FPoint MapDecoration::TextureToPage(const FPoint& point) const
{
    return TextureToPage(point, texture ? FPoint(texture->GetRect().width, texture->GetRect().height) : FPoint());
}

FPoint MapDecoration::PageToTexture(const FPoint& point) const
{
    return PageToTexture(point, texture ? FPoint(texture->GetRect().width, texture->GetRect().height) : FPoint());
}

namespace GameMaps {

std::unique_ptr<Xml::TiXmlDocument> LoadDocument(const std::string& fileName)
{
    auto document = std::make_unique<Xml::TiXmlDocument>(fileName.c_str());
    if (FileExists(fileName)) {
        int size = 0;
        const std::unique_ptr<char[]> text = ReadAndCloseFile(OpenDiskFileForReading(fileName), &size);
        if (text)
            Xml::ParsePaddedText(*document, text.get(), static_cast<std::size_t>(size));
        // A disk file that cannot be read or parsed ends the load; the packed copy is not tried in
        // its place.
        if (!text || !ParsedWhole(*document)) {
            LogError(fileName + " does not parse; the maps show their page only");
            return nullptr;
        }
        return document;
    }
    if (!ResourceFileExists(fileName))
        return nullptr;
    if (!document->LoadFile() || !ParsedWhole(*document)) {
        LogError(fileName + " does not parse; the maps show their page only");
        return nullptr;
    }
    return document;
}

std::vector<MapDecoration> Read(const TiXmlElement* root, const std::string& level, const std::string& fileName)
{
    std::vector<MapDecoration> decorations;
    const TiXmlElement* map = root ? root->FirstChildElement("Map") : nullptr;
    for (; map; map = map->NextSiblingElement("Map"))
        if (Xml::ReadString(map, "level") == level)
            break;
    // The loop above stops at the first matching level or runs out with null, so one test covers
    // both a missing level and a missing root.
    if (!map)
        return decorations;
    for (const TiXmlElement* texture = map->FirstChildElement("Texture"); texture;
         texture = texture->NextSiblingElement("Texture")) {
        // One incomplete entry is logged and passed over, and the others still load. The position
        // is not among the required attributes.
        if (!Xml::HasAttr(texture, "id") || !Xml::HasAttr(texture, "angle") || !Xml::HasAttr(texture, "scale")) {
            FieldXml::LogSkipped(fileName, "\"Texture\" of the map of " + level + ", line " + IntToString(texture->Row()),
                                 "it needs \"id\", \"angle\" and \"scale\"");
            continue;
        }
        MapDecoration decoration;
        decoration.textureId = Xml::ReadString(texture, "id");
        decoration.x = Xml::ReadInt(texture, "x");
        decoration.y = Xml::ReadInt(texture, "y");
        decoration.angle = ParseFloat(Xml::ReadString(texture, "angle"));
        decoration.scale = ParseFloat(Xml::ReadString(texture, "scale"));
        decoration.alpha = Xml::HasAttr(texture, "alpha") ? ParseFloat(Xml::ReadString(texture, "alpha")) : 1.0f;
        // A flip needs a successful scan and a number other than 0. The flag is cleared before the
        // second scan so that flipx cannot carry over into flipy.
        int flag = 0;
        decoration.flipx = ScanInt(Xml::ReadString(texture, "flipx"), flag) && flag != 0;
        flag = 0;
        decoration.flipy = ScanInt(Xml::ReadString(texture, "flipy"), flag) && flag != 0;
        decorations.push_back(std::move(decoration));
    }
    return decorations;
}

}  // namespace GameMaps
