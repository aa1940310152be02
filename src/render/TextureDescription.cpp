/*
 * Turns the attributes of one XML element into a texture object. The reading rules sit in one
 * template that asks a callable for each attribute, so the rapidxml and TinyXML entry points
 * differ only in the lookup they pass in. An absent attribute leaves the texture's own default,
 * while an absent path ends the read with no texture.
 */
#include "render/TextureDescription.h"

#include <optional>
#include <string>

#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"

namespace Render {

namespace {

using Text = std::optional<std::string>;

// The match is exact: "True" or "yes" counts as false.
bool IsTrue(const std::string& text) { return text == "true" || text == "1"; }

int PixelTypeCode(const std::string& text) {
    static const struct {
        const char* name;
        int code;
    } kTypes[] = {{"default", PIXEL_NONE}, {"8888", PIXEL_8888}, {"888", PIXEL_888},        {"4444", PIXEL_4444},
                  {"5551", PIXEL_5551},    {"565", PIXEL_565},   {"compressed", PIXEL_COMPRESSED}};
    for (const auto& type : kTypes)
        if (text == type.name) return type.code;
    return PIXEL_NONE;
}

// attr(name) gives the attribute's text, or nothing when it is absent.
template <class Attr>
std::unique_ptr<Texture> ReadDescription(Attr attr) {
    const Text path = attr("path");
    if (!path) return nullptr;
    auto texture = std::make_unique<Texture>();
    texture->path = *path;
    if (const Text filter = attr("filter")) texture->SetBilinear(*filter != "NEAREST");
    const Text biteMask = attr("biteMask");
    // alphaLimit is read even when biteMask is present but false.
    if (biteMask) {
        texture->biteMask = IsTrue(*biteMask);
        if (const Text limit = attr("alphaLimit")) texture->alphaLimit = StringToInt(*limit);
    }
    if (const Text mipmaps = attr("mipmaps")) texture->mipLevels = StringToInt(*mipmaps);
    if (const Text compress = attr("compress")) texture->SetCompress(IsTrue(*compress));
    if (const Text type = attr("pixelType")) texture->pixelType = PixelTypeCode(*type);
    // The single value fills both axes first, so an axis attribute can override it: prescale 0.5
    // with prescale_y 0.25 gives 0.5 for x and 0.25 for y.
    if (const Text prescale = attr("prescale")) texture->prescaleX = texture->prescaleY = ParseFloat(*prescale);
    if (const Text prescaleX = attr("prescale_x")) texture->prescaleX = ParseFloat(*prescaleX);
    if (const Text prescaleY = attr("prescale_y")) texture->prescaleY = ParseFloat(*prescaleY);
    if (const Text w = attr("width")) texture->forcedWidth = StringToInt(*w);
    if (const Text h = attr("height")) texture->forcedHeight = StringToInt(*h);
    // Comes last so the forced size and prescale are already stored when the sizes are computed.
    texture->ReadImageInfo(texture->path);
    return texture;
}

// The callable keeps only the node pointer, so the XML document must outlive it. A null node makes
// every attribute absent, which ends in a null texture.
auto RapidAttributes(const rapidxml::xml_node<char>* node) {
    return [node](const char* name) -> Text {
        if (node == nullptr || !Xml::RapidHasAttr(node, name)) return std::nullopt;
        return Xml::RapidReadString(node, name);
    };
}

}  // namespace

std::unique_ptr<Texture> CreateTextureFromXml(const rapidxml::xml_node<char>* node) {
    return ReadDescription(RapidAttributes(node));
}

std::unique_ptr<Texture> CreateTextureFromTiXml(const TiXmlElement* element) {
    return ReadDescription([element](const char* name) -> Text {
        if (element == nullptr || !Xml::HasAttr(element, name)) return std::nullopt;
        return Xml::ReadString(element, name);
    });
}

std::unique_ptr<VolumeTexture> CreateVolumeTextureFromXml(const rapidxml::xml_node<char>* node) {
    const auto attr = RapidAttributes(node);
    const Text path = attr("path");
    if (!path) return nullptr;
    auto texture = std::make_unique<VolumeTexture>(*path);
    if (const Text filter = attr("filter")) texture->SetBilinear(*filter != "NEAREST");
    return texture;
}

}  // namespace Render
