/*
 * Fills a table of scripts indexed by key code and runs them on request. A missing file leaves the
 * table as it was without logging. Codes outside the table are dropped on reading and give the
 * shared empty script on lookup.
 */
#include "app/KeyMap.h"

#include "app/LuaRuntime.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/XmlDocument.h"

namespace Core {

namespace {
// Get returns a reference, so its fallback must outlive the call.
const std::string kNoScript;
}

void KeyMap::Load() {
    if (!ResourceFileExists("KeyMap.xml")) return;
    Xml::TiXmlDocument document;
    if (!document.LoadFile("KeyMap.xml") || !document.RootElement()) {
        LogError("Can't load KeyMap.xml!");
        return;
    }
    Read(*document.RootElement());
}

void KeyMap::Read(const TiXmlElement& root) {
    for (const TiXmlElement* key = root.FirstChildElement("Key"); key; key = key->NextSiblingElement("Key")) {
        const char* name = key->Attribute("key");
        if (!name || !*name) continue;
        // Only the first character counts: "A" is the A key, "a" names nothing.
        const int code = static_cast<unsigned char>(name[0]);
        // "Z" is 90 and fits; "a" is 97 and is skipped.
        if (code >= kCount) continue;
        const char* script = key->Attribute("script");
        // A key without a script attribute clears an earlier binding.
        scripts_[code] = script ? script : "";
    }
}

const std::string& KeyMap::Get(int code) const {
    return code >= 0 && code < kCount ? scripts_[code] : kNoScript;
}

void KeyMap::Run(int code) const {
    const std::string& script = Get(code);
    if (!script.empty()) Lua_DoString(script);
}

}  // namespace Core
