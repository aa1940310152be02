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
#include "render/ResourceManagerImpl.h"
#include "render/texture_helpers.h"
#include "support/TempFolder.h"
#include "support/TestFont.h"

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

// Metrics of the fonts the layout tests use (support/TestFont.h): "default"
// of line height LineHeight and "tall" of TallLineHeight.
constexpr int LetterWidth = 10;
constexpr int SpaceWidth = 5;
constexpr int LineHeight = 20;
constexpr int TallLineHeight = 30;

// The device fixture with the two test fonts uploaded.
class FontTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        testsupport::LoadTestFont("default", LineHeight, LetterWidth, SpaceWidth);
        testsupport::LoadTestFont("tall", TallLineHeight, LetterWidth, SpaceWidth);
    }
};

}  // namespace guitest
