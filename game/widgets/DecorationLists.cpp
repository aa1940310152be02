/*
 * Compares two XML lists through the shared map used_: ReadTextures fills it with known ids,
 * CheckSets flags the ids that sets refer to and logs names it can't find. ReadTextures has to run
 * first, or every name is reported as not found. Both go through ReadList, which hands the root
 * node to a callback.
 */
#include "game/widgets/DecorationLists.h"

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>

namespace {

using XmlNode = Xml::RapidNode;
using Xml::RapidHasAttr;
using Xml::RapidReadString;

// The list read whole with one zero byte, parsed; nothing when it is missing.
template <class Visit>
void ReadList(const std::string& path, Visit visit)
{
    int size = 0;
    // The parser works inside this buffer and its nodes point into it, so the text must outlive
    // the document. Callbacks have to copy what they keep. The extra zero byte ends the text for
    // the parser.
    std::unique_ptr<char[]> text = ReadWholeFile(path, &size, 1);
    if (!text) return;
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error& error) {
        LogError(path + " does not parse: " + error.what());
        return;
    }
    if (const XmlNode* root = document.first_node()) visit(root);
}

// Every texture name a decoration set uses, in the order the kinds are read.
template <class Take>
void ForEachDecorationTexture(const XmlNode* set, Take take)
{
    for (const XmlNode* node = set->first_node("Texture"); node; node = node->next_sibling("Texture")) {
        // "name" wins when both attributes are present. A node with neither is passed over.
        if (RapidHasAttr(node, "name")) {
            take(RapidReadString(node, "name"));
        } else if (RapidHasAttr(node, "nameBridge")) {
            take(RapidReadString(node, "nameBridge"));
            take(RapidReadString(node, "nameBg"));
            take(RapidReadString(node, "namePim"));
        }
    }
    for (const char* kind : {"PendantTexture", "Butterfly", "Flag", "TextureMove", "Chain", "WaterPlant", "Tree"})
        for (const XmlNode* node = set->first_node(kind); node; node = node->next_sibling(kind))
            take(RapidReadString(node, "name"));
    // For these kinds just the mask's texture counts, and an effect without a mask or without that
    // attribute adds nothing.
    for (const char* kind : {"Effect", "PendantEffect"})
        for (const XmlNode* node = set->first_node(kind); node; node = node->next_sibling(kind))
            if (const XmlNode* mask = node->first_node("Mask"))
                if (RapidHasAttr(mask, "texture")) take(RapidReadString(mask, "texture"));
}

}  // namespace

void DecorationLists::ReadTextures(const std::string& path)
{
    ReadList(path, [this](const XmlNode* root) {
        const XmlNode* list = root->first_node("Textures2D");
        if (!list) return;
        for (const XmlNode* node = list->first_node("texture2D"); node; node = node->next_sibling("texture2D")) {
            const std::string id = RapidReadString(node, "id");
            // A repeated id overwrites the earlier path, and reading a list again clears the flags
            // of its ids.
            used_[id] = false;
            paths_[id] = RapidReadString(node, "path");
        }
    });
}

void DecorationLists::CheckSets(const std::string& path)
{
    ReadList(path, [this, &path](const XmlNode* root) {
        for (const XmlNode* set = root->first_node(); set; set = set->next_sibling()) {
            if (set->type() != rapidxml::node_element) continue;
            ForEachDecorationTexture(set, [this, &path](std::string name) {
                // "#Leaf" is looked up as "Leaf", while "##Leaf" becomes "#Leaf".
                if (!name.empty() && name[0] == '#') name.erase(0, 1);
                // find adds no entry, so unknown names stay out of the map.
                const auto it = used_.find(name);
                if (it == used_.end())
                    Log::Instance().WriteCaptioned("Loading " + path, "RED", "Not find texture: " + name);
                else
                    it->second = true;
            });
        }
    });
}
