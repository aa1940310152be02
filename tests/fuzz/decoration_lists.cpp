// The decoration lists the load screen compares: the input's bytes up to the
// first zero byte are "RyushkiResource.xml", the rest "SpisokRyushek.xml".
// Any bytes are read or refused; a set can only flag textures the first list has.
// The field's look-up of a decoration by name reads the second list too, and
// the editor's palette builds its tabs from it (a nameless element as "") and
// makes its first name.

#include <algorithm>

#include "foundation/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/field/DecorationListFile.h"
#include "game/decorations/Ryushka.h"
#include "game/widgets/DecorationLists.h"
#include "foundation/RapidFileDocument.h"
#include "foundation/XmlAttributes.h"
#include "tools/editors/RyushkaSelect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = fuzz::Bytes(data, size);
    const std::size_t split = input.find('\0');
    fuzz::WriteWorkFile("RyushkiResource.xml", input.substr(0, split));
    fuzz::WriteWorkFile("SpisokRyushek.xml", split == std::string::npos ? std::string() : input.substr(split + 1));

    DecorationLists lists;
    lists.ReadTextures("RyushkiResource.xml");
    for (const auto& [id, used] : lists.GetTextures()) FUZZ_CHECK(!used && lists.GetPaths().count(id));
    const std::size_t known = lists.GetTextures().size();
    lists.CheckSets("SpisokRyushek.xml");
    FUZZ_CHECK(lists.GetTextures().size() == known);
    FUZZ_CHECK(lists.GetPaths().size() == known);

    DecorationListFile file;
    const bool read = file.Read("SpisokRyushek.xml");
    for (const char* name : {"tree", "", "RyushkaFaerie"}) {
        const rapidxml::xml_node<char>* found = file.Find(name);
        FUZZ_CHECK(read || !found);
        if (found) {
            const rapidxml::xml_attribute<char>* attribute = found->first_attribute("name");
            FUZZ_CHECK(attribute && std::string(attribute->value(), attribute->value_size()) == name);
        }
    }

    Xml::RapidFileDocument document("SpisokRyushek.xml");
    const RyushkaSelect::TabLists tabs = RyushkaSelect::ReadTabs(document.Root());
    std::size_t children = 0;
    for (const rapidxml::xml_node<char>* child = document.Root() ? document.Root()->first_node() : nullptr; child;
         child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element)
            continue;
        ++children;
        // An element without a name on a tab is listed as "", which no look-up finds.
        const int tab = Xml::RapidReadInt(child, "tab");
        if (!child->first_attribute("name") && tab >= 1 && tab <= RyushkaSelect::kTabCount) {
            const std::vector<std::string>& names = tabs[tab - 1];
            FUZZ_CHECK(std::find(names.begin(), names.end(), std::string()) != names.end());
        }
    }
    std::size_t listed = 0;
    const std::string* first = nullptr;
    for (const auto& tab : tabs) {
        listed += tab.size();
        if (!first && !tab.empty())
            first = &tab.front();
    }
    FUZZ_CHECK(listed <= children);
    if (first && read) {
        // Found unless nameless; "" finds only an element named "".
        const rapidxml::xml_node<char>* prototype = file.Find(*first);
        FUZZ_CHECK(prototype != nullptr || first->empty());
        if (prototype)
            if (std::shared_ptr<Ryushka> preview = CreateRyushka(*prototype))
                preview->Update(0.1f);
    }
    return 0;
}
