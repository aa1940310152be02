/*
 * Builds a map of styles from XML in two passes: ReadNames makes an entry for each named style of
 * the list, then Load goes through the map and lets each entry read its own file. What a file does
 * not give keeps the value it had. The names are also kept in a list of their own, because the map
 * sorts them and loses the file's order.
 */
#include "game/field/FieldStyles.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "game/field/FieldXml.h"

// The order must match FieldStyleKind: a position found here is also the slot in textures and
// colors.
const char* const FieldStyle::kKindIds[FieldStyle::kKinds] = {"strata",    "transh",    "bg_top",
                                                              "bg_middle", "bg_bottom", "bg_empty"};

void FieldStyle::Read(const TiXmlElement* root, const std::string& fileName)
{
    if (!root)
        return;
    if (const TiXmlElement* list = root->FirstChildElement("Textures"))
        for (const TiXmlElement* texture = list->FirstChildElement("Texture"); texture;
             texture = texture->NextSiblingElement("Texture")) {
            if (!Xml::HasAttr(texture, "id") || !Xml::HasAttr(texture, "name")) {
                FieldXml::LogSkipped(fileName, "\"Texture\" of line " + IntToString(texture->Row()),
                                     "it needs \"id\" and \"name\"");
                continue;
            }
            const std::string id = Xml::ReadString(texture, "id");
            // An id that matches no kind is passed over without a log line. When an id comes
            // twice, the later texture replaces the earlier one.
            for (int kind = 0; kind < kKinds; ++kind)
                if (id == kKindIds[kind]) {
                    textures[static_cast<std::size_t>(kind)] = Xml::ReadString(texture, "name");
                    colors[static_cast<std::size_t>(kind)] = Color(texture);
                }
        }
    const TiXmlElement* background = root->FirstChildElement("Background");
    if (!background)
        return;
    if (const TiXmlElement* gradient = background->FirstChildElement("Gradient")) {
        const TiXmlElement* c1 = gradient->FirstChildElement("Color1");
        const TiXmlElement* c0 = gradient->FirstChildElement("Color0");
        // The gradient is taken whole or not at all: one colour alone leaves both as they were.
        if (c1 && c0) {
            color1 = Color(c1);
            color0 = Color(c0);
        } else {
            FieldXml::LogSkipped(fileName, "\"Gradient\"", "it needs \"Color1\" and \"Color0\"");
        }
    }
    if (const TiXmlElement* depth = background->FirstChildElement("RyushkaDepthColor"))
        ryushkaDepthColor = Color(depth);
    else
        FieldXml::LogSkipped(fileName, "\"Background\"'s depth colour", "it has no \"RyushkaDepthColor\"");
}

std::string FieldStyles::StyleFile(const std::string& name) { return "textures\\fields\\styles\\" + name + "\\style.xml"; }

std::string FieldStyles::CausticsPrefix(const std::string& name)
{
    return "textures\\fields\\styles\\" + name + "\\caustics\\caustic";
}

void FieldStyles::Load(const std::string& fileName)
{
    // The names must come first, since the loop below visits only styles already in the map.
    if (const auto document = FieldXml::LoadOptional(fileName))
        ReadNames(document->RootElement(), fileName);
    for (auto& [name, style] : styles_) {
        const std::string styleFile = StyleFile(name);
        if (const auto document = FieldXml::LoadOptional(styleFile))
            style.Read(document->RootElement(), styleFile);
    }
}

void FieldStyles::ReadNames(const TiXmlElement* root, const std::string& fileName)
{
    int count = 0;
    names_.clear();
    for (const TiXmlElement* style = root ? root->FirstChildElement("Style") : nullptr; style;
         style = style->NextSiblingElement("Style")) {
        // Reached only when there is a seventeenth "Style", so a file with exactly 16 logs
        // nothing.
        if (count == kStyles) {
            LogError(fileName + " holds more than 16 styles; the rest are ignored");
            break;
        }
        ++count;
        if (!Xml::HasAttr(style, "name")) {
            FieldXml::LogSkipped(fileName, "\"Style\" of line " + IntToString(style->Row()), "it has no \"name\"");
            // The empty name holds the place, and the entry has already been counted, so later
            // styles keep their numbers: with the third one unnamed, the fourth still sits at
            // index 3.
            names_.emplace_back();
            continue;
        }
        names_.push_back(Xml::ReadString(style, "name"));
        // Called to make the map entry that Load fills later. A name listed twice takes two places
        // in the list but shares one entry.
        Get(names_.back());
    }
    if (count < kStyles)
        LogError(fileName + " holds " + IntToString(count) + " styles instead of 16");
}

FieldStyle& FieldStyles::Get(const std::string& name)
{
    // Indexing inserts a default style for a new name. References into a map survive later
    // insertions, so a caller may keep the result while other styles are added.
    FieldStyle& style = styles_[name];
    style.name = name;
    return style;
}

const FieldStyle* FieldStyles::Find(const std::string& name) const
{
    // Unlike Get, a lookup here never inserts; an unknown name gives null.
    const auto found = styles_.find(name);
    return found == styles_.end() ? nullptr : &found->second;
}
