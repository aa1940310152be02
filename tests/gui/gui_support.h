#pragma once
// What the rich-text tests share: the log in a folder of the test's own, a game
// state whose properties the texts read, and a bitmap font of known metrics.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/Log.h"
#include "game/state/IGameInfo.h"
#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/ResourceManagerImpl.h"
#include "render/texture_helpers.h"
#include "support/TempFolder.h"

namespace guitest {

// Opens "log.htm" in a temporary folder for the object's life.
class LogCapture {
public:
    LogCapture() { Log::Instance().Open(dir_ / "log.htm", true); }
    ~LogCapture() { Log::Instance().Close(); }

    std::string Text() const
    {
        std::ifstream in(dir_ / "log.htm", std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    // How often the text stands in the log (the log escapes only &, < and >).
    int Count(const std::string& text) const
    {
        const std::string log = Text();
        int count = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
    const testsupport::TempFolder& Folder() const { return dir_; }

private:
    testsupport::TempFolder dir_{"vantorel-gui-"};
};

// Local properties from a map; the rest is the real property store.
class MapGameInfo : public IGameInfo {
public:
    std::string GetLocalProperty(const std::string& name, const std::string& fallback) override
    {
        const auto found = local.find(name);
        return found == local.end() ? fallback : found->second;
    }
    void SetLocalProperty(const std::string& name, const std::string& value) override { local[name] = value; }

    std::map<std::string, std::string> local;
};

// Metrics of the fonts the layout tests use: every letter and digit is
// LetterWidth wide, a space SpaceWidth, no spacing, line height LineHeight.
// "tall" is the same with TallLineHeight. The glyph picture is solid white.
constexpr int LetterWidth = 10;
constexpr int SpaceWidth = 5;
constexpr int LineHeight = 20;
constexpr int TallLineHeight = 30;

inline void LoadTestFont(const std::string& name, int lineHeight)
{
    Render::FontDescription description(name);
    std::shared_ptr<Render::Texture> texture =
        texturetest::MakeTexture(64, 64, [](int, int) { return 0xFFFFFFFFu; });
    texture->Upload();
    description.texture = texture;
    description.textureWidth = 64;
    description.textureHeight = 64;
    description.lineHeight = lineHeight;
    description.spaceWidth = SpaceWidth;
    auto add = [&](int code) { description.glyphs.push_back({code, 0, LetterWidth, 0, 0, 0}); };
    for (int c = 'a'; c <= 'z'; ++c)
        add(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        add(c);
    for (int c = '0'; c <= '9'; ++c)
        add(c);
    Render::LoadFont(description);
}

// The device fixture with the two test fonts uploaded.
class FontTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        LoadTestFont("default", LineHeight);
        LoadTestFont("tall", TallLineHeight);
    }
};

}  // namespace guitest
