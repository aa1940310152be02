/*
 * Turns the text of the settings file into a StartupSettings. ReadSettingsFile loads the bytes and
 * hands them to ParseSettings, which parses them and reads the attributes of the root element
 * through small typed helpers. Each helper decides what a missing attribute means. The caller's
 * settings are assigned only after a successful parse, so on failure they keep their old values
 * and the error text gives the reason.
 */
#include "game/app/Settings.h"

#include "foundation/FileAccess.h"
#include "foundation/NumberText.h"

#include <rapidxml/rapidxml.hpp>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Node = rapidxml::xml_node<char>;

// Null means the attribute is missing, while an empty one gives an empty string. Names are matched
// with their case, and the first of two equal names wins.
const char* Attribute(const Node& root, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = root.first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

// The five kinds of reading. A missing text reads as the empty one, except
// where the setting has a default of its own.
std::string Text(const Node& root, const char* name, const std::string& fallback = std::string())
{
    const char* value = Attribute(root, name);
    return value ? std::string(value) : fallback;
}

int Int(const Node& root, const char* name)
{
    int value = 0;
    const char* text = Attribute(root, name);
    if (text) ScanInt(text, value);
    return value;
}

float Float(const Node& root, const char* name)
{
    const char* text = Attribute(root, name);
    return text ? ParseFloat(text) : 0.0f;
}

// The fallback serves only a missing attribute. One that is present but neither "true" nor "1",
// such as "True" or an empty text, reads as false even where the fallback is true.
bool Bool(const Node& root, const char* name, bool fallback = false)
{
    const char* text = Attribute(root, name);
    if (!text) return fallback;
    return std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}

// Stricter than Bool: "1" reads as false here. The fallback is a text put through the same
// comparison, so "true" makes a missing attribute true, and "false" or "" makes it false.
bool TrueTest(const Node& root, const char* name, const char* fallback)
{
    return Text(root, name, fallback) == "true";
}

}  // namespace

bool ParseSettings(const std::string& text, StartupSettings& settings, std::string& error)
{
    // rapidxml parses in place: it needs a writable, zero-terminated text, and its nodes point
    // into it. The buffer must therefore outlive the document, and Text copies the values out.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        error = e.what();
        return false;
    }
    // An empty text parses without an exception and is caught here.
    const Node* root = document.first_node();
    if (!root) {
        error = "no root element";
        return false;
    }
    StartupSettings s;
    s.path = Text(*root, "path");
    s.locale = Text(*root, "locale");
    s.textSpeed = Float(*root, "textSpeed");
    s.codepage = Int(*root, "codepage");
    s.ignoreSpaces = Bool(*root, "ignoreSpaces");
    s.numOfSplashes = Int(*root, "numOfSplashes");
    s.loadStream = Bool(*root, "loadStream");
    s.premium = Bool(*root, "premium");
    s.challenges = Bool(*root, "challenges");
    s.advertisement = TrueTest(*root, "advertisement", "true");
    s.mkgMainMenu = TrueTest(*root, "mkg_mainmenu", "true");
    s.mkgType = Text(*root, "mkg_type", "not_draw");
    s.showEndMult = TrueTest(*root, "show_end_mult", "false");
    // Tells an empty app_name from a missing one, which appName alone cannot do.
    s.hasAppName = Attribute(*root, "app_name") != nullptr;
    s.appName = Text(*root, "app_name");
    s.clearLog = Bool(*root, "clearLog", true);
    s.saveGfxFileInfo = Bool(*root, "saveGfxFileInfo", true);
    s.loadAtlas = Bool(*root, "load_atlas");
    s.showCollectorLogo = s.premium && Bool(*root, "show_collector_logo");
    s.sitePath = Text(*root, "SitePath");
    s.goToSite = TrueTest(*root, "GoToSite", "");
    s.needZipLog = TrueTest(*root, "NeedZipLog", "false");
    s.screensaver = Text(*root, "screensaver");
    settings = s;
    return true;
}

bool ReadSettingsFile(const std::string& path, StartupSettings& settings, std::string& error)
{
    int size = 0;
    const std::unique_ptr<char[]> bytes = ReadWholeFile(path, &size, 1);
    if (!bytes) {
        error = "cannot be read";
        return false;
    }
    return ParseSettings(std::string(bytes.get(), static_cast<std::size_t>(size)), settings, error);
}
