#pragma once
// Streamed animations of solid colours for the drawing tests.

#include <memory>
#include <string>
#include <vector>

#include "animation_support.h"
#include "render/StreamingAnimation.h"

namespace streamtest {

using namespace animtest;
using Render::StreamingAnimation;

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// An archive of full 64 x 64 frames, one colour each: canvas 64 x 64 at (0, 0).
inline std::string WriteColours(const LoggedFolder& folder, const std::string& name, const std::vector<uint32_t>& colours,
                         float fpsFactor = 1)
{
    std::vector<StreamFrameContent> frames;
    for (std::size_t i = 0; i < colours.size(); ++i)
        frames.push_back({"f" + std::to_string(i), 0, 0, Solid(64, 64, colours[i])});
    EXPECT_TRUE(sampledata::SaveZip(folder / (name + ".anim"),
                                    sampledata::AnimArchiveMembers(64, 64, fpsFactor, frames)));
    return folder / name;
}

inline std::unique_ptr<StreamingAnimation> Make(const std::string& path, const std::string& children = "")
{
    XmlNode node("<animation id=\"anim\" path=\"" + path + "\">" + children + "</animation>");
    return Render::CreateStreamingAnimationFromXml(node.get());
}

// Each channel of the pixel within 12 of the colour's.
inline bool Shows(uint32_t pixel, uint32_t argb)
{
    for (int shift : {0, 8, 16}) {
        const int got = int(pixel >> shift & 0xFF), want = int(argb >> shift & 0xFF);
        if (got < want - 12 || got > want + 12)
            return false;
    }
    return true;
}

}  // namespace streamtest
