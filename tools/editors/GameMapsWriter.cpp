/*
 * Turns one level's decorations into XML inside the maps document and leaves the other levels'
 * elements alone. WriteLevelMap loads the document through GameField, lets ReplaceLevelMap change
 * it in memory, then prints it and parses the print again before it writes, so a failure up to
 * that point leaves the disk copy as it was.
 */
#include "tools/editors/GameMapsWriter.h"

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "game/field/GameField.h"
#include "render/Texture.h"

namespace {

const char* const kFile = "GameMaps.xml";

// The decoration's own id wins over its texture's, and the leading "#" is added only where it is
// missing: "rock" becomes "#rock", while "#rock" stays.
std::string TextureIdOf(const MapDecoration& decoration)
{
    std::string id = decoration.textureId;
    if (id.empty() && decoration.texture)
        id = decoration.texture->id;
    return !id.empty() && id[0] == '#' ? id : "#" + id;
}

std::string Printed(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace

namespace GameMapsWriter {

void ReplaceLevelMap(TiXmlElement& root, const std::string& level, const std::vector<MapDecoration>& decorations)
{
    TiXmlElement* map = root.FirstChildElement("Map");
    for (; map; map = map->NextSiblingElement("Map"))
        if (Xml::ReadString(map, "level") == level)
            break;
    // The loop leaves map null when no element has this level.
    if (!map) {
        map = Xml::AddChild(&root, "Map");
        map->SetAttribute("level", level.c_str());
    }
    // Clear drops the children but keeps the attributes, so a "Map" that was found still carries
    // its level.
    map->Clear();
    for (const MapDecoration& decoration : decorations) {
        TiXmlElement* texture = Xml::AddChild(map, "Texture");
        texture->SetAttribute("id", TextureIdOf(decoration).c_str());
        texture->SetAttribute("x", decoration.x);
        texture->SetAttribute("y", decoration.y);
        texture->SetAttribute("angle", GeneralFloatText(decoration.angle).c_str());
        texture->SetAttribute("scale", GeneralFloatText(decoration.scale).c_str());
        texture->SetAttribute("alpha", GeneralFloatText(decoration.alpha).c_str());
        texture->SetAttribute("flipx", decoration.flipx ? 1 : 0);
        texture->SetAttribute("flipy", decoration.flipy ? 1 : 0);
    }
}

bool WriteLevelMap(const std::string& level, const std::vector<MapDecoration>& decorations)
{
    const std::unique_ptr<Xml::TiXmlDocument> document = GameField::LoadGameMapsDocument();
    if (!document || !document->RootElement()) {
        LogError(std::string(kFile) + " is missing or broken: the map of " + level + " is not written");
        return false;
    }
    ReplaceLevelMap(*document->RootElement(), level, decorations);
    const std::string text = Printed(*document);
    // TinyXML reads some damaged files that it then prints differently (an
    // open quote in the declaration, a broken character before a quote):
    // written, such a text would lose or change other levels' maps.
    Xml::TiXmlDocument check;
    // The text must parse, have a root, and give the very same text when the parsed copy is
    // printed.
    if (!Xml::ParsePaddedText(check, text) || !check.RootElement() || Printed(check) != text) {
        LogError(std::string(kFile) + " would not read back as written: the map of " + level + " is not written");
        return false;
    }
    return WriteFileSafely(kFile, text);
}

}  // namespace GameMapsWriter
