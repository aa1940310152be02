#pragma once
// What the card-game tests share: the headless device, the sample's lists and
// effects, recorded sounds and log, a script state with the click check, a
// panel that records its messages, and small pictures and picture files
// written into a folder of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LuaRuntime.h"
#include "foundation/Message.h"
#include "foundation/Random.h"
#include "foundation/files_fixture.h"
#include "foundation/foundation_bindings.h"
#include "game/questeffects/FindEffectSounds.h"
#include "gui/Widget.h"
#include "particles/EffectLibrary.h"
#include "render/PngWriter.h"
#include "render/ResourceManagerImpl.h"
#include "render/device_fixture.h"
#include "support/TempFolder.h"

namespace cardtest {

// A panel that records "publisher data" of every message and answers
// "GetOffset" with its offset when it has one.
class RecordingPanel : public GUI::Widget {
public:
    explicit RecordingPanel(const std::string& name = "Panel") : GUI::Widget(name, IRect(0, 0, 10, 10)) {}
    void AcceptMessage(const Message& m) override { messages.push_back(m.getPublisher() + " " + m.getData()); }
    Message QueryState(const Message& m) override
    {
        ++queries;
        Message answer(m.getPublisher());
        if (hasOffset)
            answer.getVariables().setFloat("Offset", offset);
        return answer;
    }
    std::vector<std::string> With(const std::string& publisher) const
    {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.rfind(publisher + " ", 0) == 0)
                out.push_back(m.substr(publisher.size() + 1));
        return out;
    }

    std::vector<std::string> messages;
    bool hasOffset = false;
    float offset = 0.0f;
    int queries = 0;
};

// One "picture" element of a picture file.
struct Pic {
    std::string textureId;
    int x = 0;
    int y = 0;
    float angle = 0.0f;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    bool visible = true;
    bool enabled = true;
    int alpha = 255;
    std::string objectId;
    std::string name;
    std::string group;
    std::string shadow;
};

// A visible, enabled picture of the texture at (x, y), zoom 1, angle 0.
inline Pic At(const std::string& textureId, int x, int y, const std::string& objectId = "")
{
    Pic p;
    p.textureId = textureId;
    p.x = x;
    p.y = y;
    p.objectId = objectId;
    return p;
}

class CardGameTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(VANTOREL_SAMPLE_DIR);
        if (!loaded_) {
            Core::resourceManager.LoadResourceFile("Resources.xml");
            loaded_ = true;
        }
        EffectLibrary::Instance().Clear();
        EffectLibrary::Instance().Load("Effects.xml", "Common");
        FindEffectSounds::SetListener([this](const std::string& name) { sounds_.push_back(name); });
        if (!Lua_MainState) {
            Lua_CreateState();
            RegisterMessageScriptClasses(Lua_MainState);
        }
        AcceptAll();
        math::SeedRand(1);
    }

    void TearDown() override
    {
        FindEffectSounds::SetListener(nullptr);
        EffectLibrary::Instance().Clear();
        std::filesystem::current_path(previous_);
        DeviceTest::TearDown();
    }

    // "BookHiddenObjectClick" accepts every object but those listed; the ids
    // it was asked about go to the global "asked".
    void AcceptAll(const std::string& refusedIds = "")
    {
        Lua_DoString("asked = {}\nrefused = {" + refusedIds +
                     "}\nfunction BookHiddenObjectClick(id) table.insert(asked, id)\n"
                     "  for _, r in ipairs(refused) do if r == id then return false end end\n  return true end");
    }

    // A PNG of the size whose pixel (x, y from the bottom) is colour(x, y),
    // as 0xAARRGGBB.
    std::string Picture(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& colour)
    {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = colour(x, y);
                unsigned char* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
                p[3] = (c >> 24) & 0xFF;
            }
        const std::string path = (std::filesystem::path(folder_.Path()) / name).string();
        EXPECT_TRUE(Render::WritePngBgraBottomUp(path, w, h, pixels.data()));
        return path;
    }
    std::string Opaque(const std::string& name, int w, int h, uint32_t argb = 0xFFFF0000u)
    {
        return Picture(name, w, h, [argb](int, int) { return argb; });
    }

    // A picture file of those textures (id -> path), pictures and groups
    // (name -> numeral values); extra is put into the root as it is.
    std::string PictureFileOf(const std::string& name, const std::vector<std::pair<std::string, std::string>>& textures,
                              const std::vector<Pic>& pictures,
                              const std::vector<std::pair<std::string, std::vector<std::string>>>& groups = {})
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<Scene>\n <Resources>\n";
        for (const auto& t : textures)
            xml += "  <texture2D id=\"" + t.first + "\" path=\"" + t.second + "\"/>\n";
        xml += " </Resources>\n <objects>\n";
        for (const Pic& p : pictures) {
            xml += "  <picture textureId=\"" + p.textureId + "\" x=\"" + std::to_string(p.x) + "\" y=\"" +
                   std::to_string(p.y) + "\" angle=\"" + std::to_string(p.angle) + "\" xZoom=\"" +
                   std::to_string(p.xZoom) + "\" yZoom=\"" + std::to_string(p.yZoom) + "\" visible=\"" +
                   (p.visible ? "true" : "false") + "\" enabled=\"" + (p.enabled ? "true" : "false") +
                   "\" color=\"#FFFFFFFF\" alpha=\"" + std::to_string(p.alpha) + "\" objectId=\"" + p.objectId +
                   "\" name=\"" + p.name + "\" group=\"" + p.group + "\"";
            if (p.shadow.empty())
                xml += "/>\n";
            else
                xml += "><attributes shadow=\"" + p.shadow + "\"/></picture>\n";
        }
        xml += " </objects>\n <groups>\n";
        for (const auto& g : groups) {
            xml += "  <group name=\"" + g.first + "\">";
            for (const auto& v : g.second)
                xml += "<numeral value=\"" + v + "\"/>";
            xml += "</group>\n";
        }
        xml += " </groups>\n</Scene>\n";
        return Text(name, xml);
    }

    std::string Text(const std::string& name, const std::string& text)
    {
        const std::string path = (std::filesystem::path(folder_.Path()) / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A text table of (id, text) rows.
    void LoadTexts(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::string table = "<?xml version=\"1.0\"?><Workbook><Worksheet><Table><Row><Cell><Data>Id</Data></Cell>"
                            "<Cell><Data>Style</Data></Cell><Cell/><Cell/><Cell><Data>English</Data></Cell></Row>";
        for (const auto& row : rows)
            table += "<Row><Cell><Data>" + row.first + "</Data></Cell><Cell/><Cell/><Cell/><Cell><Data>" + row.second +
                     "</Data></Cell></Row>";
        table += "</Table></Worksheet></Workbook>";
        ASSERT_TRUE(Core::resourceManager.LoadTextTableXml(Text("texts.xml", table)));
    }

    int CountSounds(const std::string& name) const
    {
        int n = 0;
        for (const auto& s : sounds_)
            n += s == name;
        return n;
    }

    files_test::LogCapture log_;
    std::vector<std::string> sounds_;
    testsupport::TempFolder folder_{"cardgames"};

private:
    static inline bool loaded_ = false;
    std::filesystem::path previous_;
};

}  // namespace cardtest
