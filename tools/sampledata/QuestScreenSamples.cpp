/*
 * Paints the quest screen's pictures in memory and writes them as PNG files below the installation
 * folder. Each painter returns a finished Picture, EncodePng turns it into bytes, and the bytes
 * wait beside their path in one list until SaveFiles writes them at the end. The list starts with
 * eleven shared pictures, and a table of three scenes then adds ten more for each, 41 files in
 * total. The folders are created before that last step.
 */
#include "QuestScreenSamples.h"

#include "PictureWriters.h"
#include "ShapePainters.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace sampledata {
namespace {

// Columns in two colours: the middle 800 belong behind the play area, the
// sides fill the extra width of a wide window.
Picture WideBackground()
{
    Picture picture(1116, 600, 0);
    // The side strips are (1116 - 800) / 2 = 158 wide, so the middle runs from column 158 to
    // column 957.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 1116; ++x)
            picture.At(x, y) = (x < 158 || x >= 958) ? 0xFF406030u : 0xFF203040u;
    return picture;
}

// Four turns of a gear tooth, one per frame of 32 x 32.
Picture Gear()
{
    Picture picture(128, 32, 0);
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Squared distances save the root: the body has radius 10 and the tooth reaches
                // radius 15, so nothing spills into the neighbouring frame. The tooth is a bar
                // five pixels wide through the centre, upright in frames 0 and 2 and level in
                // frames 1 and 3.
                const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
                const bool tooth = (f % 2 == 0) ? (dx > -3 && dx < 3) : (dy > -3 && dy < 3);
                if (d < 100 || (d < 225 && tooth))
                    picture.At(f * 32 + x, y) = 0xFFC0C0C0u;
            }
    return picture;
}

// A sky of the element's colour, lighter towards the top.
Picture Scene(uint32_t rgb)
{
    Picture picture(800, 600, 0);
    for (int y = 0; y < 600; ++y) {
        // The lift falls from 60 in row 0 to 30 in row 300 and 0 in the last rows.
        const uint32_t lift = static_cast<uint32_t>((600 - y) * 60 / 600);
        // Held to 255, since a larger sum would spill into the next channel when the parts are
        // joined.
        const uint32_t r = std::min(255u, ((rgb >> 16) & 0xFFu) + lift);
        const uint32_t g = std::min(255u, ((rgb >> 8) & 0xFFu) + lift);
        const uint32_t b = std::min(255u, (rgb & 0xFFu) + lift);
        for (int x = 0; x < 800; ++x)
            picture.At(x, y) = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    return picture;
}

// The element names both the folder and the file prefix; `first` gets three pieces and `second`
// two.
struct SceneNames {
    const char* element;
    uint32_t sky;
    const char* first;
    const char* second;
    const char* region;
};

}  // namespace

int WriteQuestScreenSamples(const std::string& installation)
{
    const std::string quest = installation + "/textures/quest/";
    std::error_code error;
    std::filesystem::create_directories(quest, error);
    std::vector<FileBytes> files = {
        {quest + "main_background.png", EncodePng(WideBackground())},
        {quest + "ramka_top.png", EncodePng(Picture(800, 8, 0xFF806040u))},
        {quest + "ramka_bottom.png", EncodePng(Picture(766, 10, 0xFF806040u))},
        {quest + "panel.png", EncodePng(Picture(535, 106, 0xFF604830u))},
        {quest + "slot_mask.png", EncodePng(Picture(70, 70, 0xFF302418u))},
        {quest + "slot_frame.png", EncodePng(Frame(76, 76, 4, 0xFFE0C080u))},
        {quest + "red_light.png", EncodePng(Disc(24, 0xFFE02020u))},
        {quest + "green_light.png", EncodePng(Disc(24, 0xFF20E020u))},
        {quest + "check.png", EncodePng(Picture(12, 12, 0xFFFFFFFFu))},
        {quest + "solved.png", EncodePng(Picture(88, 40, 0xFFFFD040u))},
        {quest + "gear.png", EncodePng(Gear())},
    };
    const SceneNames scenes[] = {
        {"fire", 0xC04020u, "flame", "key", "oven"},
        {"earth", 0x507030u, "root", "stone", "cave"},
        {"water", 0x2050B0u, "shell", "pearl", "well"},
    };
    for (const SceneNames& s : scenes) {
        const std::string folder = quest + s.element + "/";
        std::filesystem::create_directories(folder, error);
        const std::string e = s.element;
        files.push_back({folder + e + "_background.png", EncodePng(Scene(s.sky))});
        files.push_back({folder + e + "_" + s.first + ".png", EncodePng(Picture(96, 32, 0xFFFFE0C0u))});
        files.push_back({folder + e + "_" + s.second + ".png", EncodePng(Picture(64, 32, 0xFFC0FFE0u))});
        // Each step takes 0x20 from red and green without a borrow: 0xFFFFC080, 0xFFDFA080,
        // 0xFFBF8080.
        for (int i = 0; i < 3; ++i)
            files.push_back({folder + e + "_" + s.first + "_piece" + std::to_string(i) + ".png",
                             EncodePng(Disc(32, 0xFFFFC080u - static_cast<uint32_t>(i) * 0x202000u))});
        for (int i = 0; i < 2; ++i)
            files.push_back({folder + e + "_" + s.second + "_piece" + std::to_string(i) + ".png",
                             EncodePng(Disc(32, 0xFF80FFC0u - static_cast<uint32_t>(i) * 0x002020u))});
        files.push_back({folder + e + "_" + s.region + "_outline.png", EncodePng(Ring(128, 40, 0xFFFFE080u))});
        files.push_back({folder + e + "_glow.png", EncodePng(Disc(96, 0xC0FFFFA0u))});
    }
    return SaveFiles(files);
}

}  // namespace sampledata
