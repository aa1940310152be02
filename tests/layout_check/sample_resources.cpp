// Every name the sample uses exists: the pictures and sounds of its resource
// lists are files the resource manager can read; the textures, samples and
// texts its layers name, the samples, tracks, layers and files its scripts name
// and the levels of its level tables are known to the game. The game is started
// on the sample, the lists its screens load are loaded, and each name is asked
// of the resource manager, the sound manager or the GUI manager.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MM/Manager.h"
#include "app/LuaRuntime.h"
#include "field/harness/PlayHarness.h"
#include "foundation/FileAccess.h"
#include "gui/GUIManager.h"
#include "render/Image.h"
#include "render/Texture.h"
#include "render/ResourceManagerImpl.h"

namespace {

using fieldharness::PlayHarness;
namespace fs = std::filesystem;

// Names deliberately missing, each with why.
const struct {
    const char* name;
    const char* reason;
} kMissingOnPurpose[] = {
    {"Bonus_Air_Kites", "not yet made: the bonus map's kite level"},
};

bool MissingOnPurpose(const std::string& name)
{
    for (const auto& entry : kMissingOnPurpose)
        if (name == entry.name)
            return true;
    return false;
}

// The lists the screens' scripts load after the start script's own.
const char* const kLaterLists[] = {"Match3Resources.xml", "QuestResources.xml", "BookResources.xml",
                                   "DeveloperWidgetsResources.xml"};

std::string ReadText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Attribute(const std::string& attributes, const std::string& name)
{
    const std::regex re("(^|\\s)" + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(attributes, m, re) ? m[2].str() : std::string();
}

// Every element of a text: its name and its attribute text, in order.
struct Element {
    std::string tag;
    std::string attributes;
    bool closing;
};

std::vector<Element> Elements(const std::string& text)
{
    static const std::regex re("<(/?)([A-Za-z0-9_]+)([^>]*)>");
    std::vector<Element> elements;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        elements.push_back({(*it)[2].str(), (*it)[3].str(), (*it)[1].length() > 0});
    return elements;
}

std::vector<std::string> Files(const fs::path& root, const std::string& extension)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(fs::relative(entry.path(), root).generic_string());
    return files;
}

class SampleResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(game.Start(5));
        for (const char* list : kLaterLists)
            Lua_DoString(std::string("LoadResource('") + list + "')");
        root_ = game.Path("");
    }

    void Miss(const std::string& where, const std::string& kind, const std::string& name)
    {
        if (!MissingOnPurpose(name))
            misses_.push_back(where + ": " + kind + " " + name);
    }

    void ExpectNoMiss()
    {
        for (const std::string& miss : misses_)
            ADD_FAILURE() << miss;
        EXPECT_TRUE(misses_.empty()) << misses_.size() << " names not found";
    }

    // The pictures and sounds of the resource lists are files the manager reads.
    void EveryPictureAndSoundOfTheResourceListsIsThere()
    {
        int files = 0;
        for (const std::string& list : Files(root_, ".xml")) {
            const std::string text = ReadText(root_ / list);
            if (text.find("<Resources") == std::string::npos)
                continue;
            // A list of the game's own (its root is "Resources") registers its ids with the
            // managers; a scene's own section keeps them to the scene.
            const bool global = Elements(text).front().tag == "Resources";
            std::vector<std::string> bases;
            for (const Element& e : Elements(text)) {
                const bool section = e.tag.rfind("Textures", 0) == 0 || e.tag == "Sounds";
                if (section && e.closing) {
                    if (!bases.empty())
                        bases.pop_back();
                    continue;
                }
                if (section) {
                    bases.push_back(Attribute(e.attributes, "basePath"));
                    continue;
                }
                const std::string id = Attribute(e.attributes, "id");
                const std::string path = Attribute(e.attributes, "path");
                if (path.empty() || id.empty())
                    continue;
                const std::string base = bases.empty() ? std::string() : bases.back();
                ++files;
                if (e.tag == "texture" || e.tag == "texture2D") {
                    std::string file = base + path, alpha;
                    // A frame of a sheet is no file of its own.
                    const bool frame = global && dynamic_cast<Render::PartialTexture*>(
                                                     Core::resourceManager.GetTexture(id)) != nullptr;
                    if (!frame && Render::ResolveImageFile(file, alpha) == Render::IMAGE_FILE_NONE)
                        Miss(list, "picture", id + " (" + base + path + ")");
                    else if (global && !Core::resourceManager.HasTexture(id))
                        Miss(list, "texture", id);
                } else if (e.tag == "texture3D") {
                    if (!ResourceFileExists(base + path))
                        Miss(list, "volume", id + " (" + base + path + ")");
                } else if (e.tag == "sample") {
                    if (!ResourceFileExists(base + path))
                        Miss(list, "sound", id + " (" + base + path + ")");
                    else if (global && !MM::Manager::Instance().HasSample(id))
                        Miss(list, "sample", id);
                }
            }
        }
        EXPECT_GT(files, 500);
    }

    // The textures, samples and texts the layers name.
    void EveryTextureSampleAndTextALayerNamesIsKnown()
    {
        // The attributes that name a texture, a sample or a text.
        const std::set<std::string> textureAttributes = {
            "normal", "active", "pressed", "deactive", "inactive", "on", "off", "manipulator", "manipulator_active",
            "manipulator_pressed", "textureId", "background"};
        const std::set<std::string> sampleAttributes = {"mouseDown", "mouseUp", "over", "press"};
        int names = 0;
        std::vector<std::string> layerFiles = {"MainMenu_GUI.xml", "Splashes.xml"};
        for (const std::string& file : Files(root_ / "Layers", ".xml"))
            layerFiles.push_back("Layers/" + file);
        static const std::regex attributeRe("([A-Za-z_]+)=\"([^\"]*)\"");
        for (const std::string& file : layerFiles) {
            const std::string text = ReadText(root_ / file);
            EXPECT_FALSE(text.empty()) << file;
            for (const Element& e : Elements(text)) {
                if (e.closing)
                    continue;
                for (auto it = std::sregex_iterator(e.attributes.begin(), e.attributes.end(), attributeRe);
                     it != std::sregex_iterator(); ++it) {
                    const std::string key = (*it)[1], value = (*it)[2];
                    if (value.empty())
                        continue;
                    const bool texture = (e.tag == "state" && textureAttributes.count(key)) ||
                                         (e.tag == "texture" && (key == "name" || key == "textureId")) ||
                                         (e.tag == "Layer" && key == "background");
                    const bool sample = (e.tag == "samples" || e.tag == "sample") && sampleAttributes.count(key);
                    const bool textId = (e.tag == "text" || e.tag == "textPressed") && key == "id";
                    names += texture || sample || textId;
                    if (texture && !Core::resourceManager.HasTexture(value))
                        Miss(file, "texture", value);
                    if (sample && !MM::Manager::Instance().HasSample(value))
                        Miss(file, "sample", value);
                    if (textId && !Core::resourceManager.HasText(value))
                        Miss(file, "text", value);
                }
            }
        }
        EXPECT_GT(names, 300);
    }

    // The samples, tracks, layers and files the scripts name.
    void EverySampleLayerAndFileAScriptNamesIsThere()
    {
        // Layers are known once their files are read, as the screens read them.
        for (const std::string& file : Files(root_ / "Layers", ".xml"))
            Lua_DoString("LoadLayersOnce('Layers/" + file + "')");
        static const std::regex callRe("([A-Za-z_]+)\\(\\s*[\"']([^\"']+)[\"']");
        int names = 0;
        for (const std::string& script : Files(root_, ".lua")) {
            const std::string text = ReadText(root_ / script);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), callRe); it != std::sregex_iterator(); ++it) {
                const std::string call = (*it)[1], name = (*it)[2];
                if (call == "PlaySample" || call == "PlayTrack") {
                    ++names;
                    if (!MM::Manager::Instance().HasSample(name))
                        Miss(script, "sample", name);
                } else if (call == "pushLayer") {
                    ++names;
                    if (!Core::gui.IsLayerLoaded(name))
                        Miss(script, "layer", name);
                } else if (call == "dofile" || call == "LoadLayers" || call == "LoadLayersOnce" ||
                           call == "LoadResource" || call == "LoadEffects") {
                    ++names;
                    if (!FileExists(name))
                        Miss(script, "file", name);
                }
            }
        }
        EXPECT_GT(names, 50);
    }

    // The levels of the level tables.
    void EveryLevelOfTheLevelTablesHasItsFile()
    {
        int levels = 0;
        for (const char* table : {"LevelMap.xml", "BonusLevelMap.xml"}) {
            const std::string text = ReadText(root_ / table);
            EXPECT_FALSE(text.empty()) << table;
            for (const Element& e : Elements(text)) {
                const std::string name = Attribute(e.attributes, "levelName");
                if (e.tag != "Level" || name.empty())
                    continue;
                ++levels;
                if (!FileExists("Levels/" + name + ".xml"))
                    Miss(table, "level", name);
            }
        }
        EXPECT_GT(levels, 10);
    }

    PlayHarness game;
    fs::path root_;
    std::vector<std::string> misses_;
};

// One start of the game serves every look-up.
TEST_F(SampleResources, EveryNameTheSampleUsesIsThere)
{
    EveryPictureAndSoundOfTheResourceListsIsThere();
    EveryTextureSampleAndTextALayerNamesIsKnown();
    EverySampleLayerAndFileAScriptNamesIsThere();
    EveryLevelOfTheLevelTablesHasItsFile();
    ExpectNoMiss();
}

}  // namespace
