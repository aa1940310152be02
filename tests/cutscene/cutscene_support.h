#pragma once
// Clips written into a test's own working folder: pictures as PNG files, clip
// and scene-list files as text, and the device fixture for drawing them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "render/PngWriter.h"
#include "render/device_fixture.h"
#include "support/FileText.h"
#include "support/TempFolder.h"

namespace cutscenetest {

// A key of a track: frame, value, flat and linear flags.
inline std::string Key(int t, float value, bool hold = false, bool linear = false) {
    return "<key t='" + std::to_string(t) + "' value='" + std::to_string(value) + "' const='" +
           (hold ? "true" : "false") + "' linear='" + (linear ? "true" : "false") + "'/>";
}

inline std::string Track(const std::string& name, const std::string& keys) {
    return "<" + name + ">" + keys + "</" + name + ">";
}

// A track holding one value from frame 0 on.
inline std::string Hold(const std::string& name, float value) { return Track(name, Key(0, value)); }

inline std::string Triggers(const std::vector<std::pair<int, std::string>>& triggers) {
    std::string text = "<triggers>";
    for (const auto& trigger : triggers)
        text += "<trigger t='" + std::to_string(trigger.first) + "' command='" + trigger.second + "'/>";
    return text + "</triggers>";
}

// An object element; `attributes` go on the element, `content` inside it.
inline std::string Object(const std::string& kind, const std::string& id, const std::string& resId,
                          const std::string& content, const std::string& attributes = "") {
    return "<" + kind + " id='" + id + "' resId='" + resId + "' " + attributes + ">" + content + "</" + kind + ">";
}

inline std::string Clip(float duration, int frameCount, const std::string& resources, const std::string& objects,
                        const std::string& attributes = "") {
    return "<movie duration='" + std::to_string(duration) + "' frameCount='" + std::to_string(frameCount) + "' " +
           attributes + "><Resources>" + resources + "</Resources><objects>" + objects + "</objects></movie>";
}

class CutsceneTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.Path());
        Log::Instance().Open(dir_.Path() + "/log.htm", true);
    }
    void TearDown() override {
        Log::Instance().Close();
        std::filesystem::current_path(saved_);
        DeviceTest::TearDown();
    }

    // A width x height picture whose pixel (x, y), y from the bottom, is texel(x, y) (ARGB).
    void WritePicture(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& texel) {
        std::vector<unsigned char> bytes(std::size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t argb = texel(x, y);
                unsigned char* p = bytes.data() + (std::size_t(y) * width + x) * 4;
                p[0] = uint8_t(argb), p[1] = uint8_t(argb >> 8), p[2] = uint8_t(argb >> 16), p[3] = uint8_t(argb >> 24);
            }
        if (std::filesystem::path(name).has_parent_path())
            std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        ASSERT_TRUE(Render::WritePngBgraBottomUp(name, width, height, bytes.data()));
    }
    void WriteSolid(const std::string& name, int width, int height, uint32_t argb) {
        WritePicture(name, width, height, [argb](int, int) { return argb; });
    }
    static void Write(const std::string& name, const std::string& text) { testsupport::WriteFile(name, text); }
    std::string LogText() {
        Log::Instance().Close();
        const std::string text = testsupport::ReadFile(dir_.Path() + "/log.htm");
        Log::Instance().Open(dir_.Path() + "/log.htm", false);
        return text;
    }
    // Paints the whole target opaque black.
    static void Clear() {
        Render::device->EnableTexturing(false);
        FillRect(0, 0, float(Width), float(Height), 0xFF000000u);
    }

    testsupport::TempFolder dir_{"vantorel-cutscene-"};
    std::filesystem::path saved_;
};

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

}  // namespace cutscenetest
