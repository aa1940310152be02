/*
 * Paints flat-coloured placeholder shapes for two minigames and writes them as PNG files into one
 * folder. A fixed list of pictures is built first, the numbered mirror shards are appended in a
 * loop, and SaveFiles then writes them all and returns the number that failed.
 */
#include "QuestMinigameSamples.h"

#include "PictureWriters.h"
#include "ShapePainters.h"

#include <filesystem>
#include <vector>

namespace sampledata {
namespace {

// A triangle shard of the colour: the lower-left half of the square.
Picture Shard(int size, uint32_t argb, int turn)
{
    Picture picture(size, size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Bit 0 of turn mirrors the triangle left to right and bit 1 top to bottom, so four
            // turns reach the four corners. Turn 0 fills the corner at x = 0, y = 0, the top left,
            // including the diagonal.
            const int u = (turn & 1) ? size - 1 - x : x;
            const int v = (turn & 2) ? size - 1 - y : y;
            if (u + v < size)
                picture.At(x, y) = argb;
        }
    return picture;
}

// Stripes of two blues with a little alpha, tiled by the reflection.
Picture Sky()
{
    // Columns 16 pixels wide alternate, starting with the darker blue. The width of 128 holds four
    // whole pairs, so the picture repeats sideways without a seam.
    Picture picture(128, 128, 0);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            picture.At(x, y) = ((x / 16) % 2) ? 0xA0A0C8FFu : 0xA04060C0u;
    return picture;
}

}  // namespace

int WriteQuestMinigameSamples(const std::string& installation)
{
    const std::string folder = installation + "/textures/quest/earth/";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<FileBytes> files = {
        {folder + "mini_mirror_blik.png", EncodePng(Shard(64, 0x60FFFFFFu, 0))},
        {folder + "mini_mirror_shade.png", EncodePng(Picture(64, 64, 0xFF000000u))},
        {folder + "mini_mirror_sky.png", EncodePng(Sky())},
        {folder + "mini_mirror_frame.png", EncodePng(Frame(160, 160, 8, 0xFFC09050u))},
        {folder + "mini_mirror_base.png", EncodePng(Picture(800, 600, 0xFF303828u))},
        {folder + "mini_mirror_shadow.png", EncodePng(Picture(150, 150, 0x60000000u))},
        {folder + "mini_mirror_send.png", EncodePng(Disc(120, 0xFFC0A060u))},
        {folder + "mini_mirror_spot.png", EncodePng(Disc(80, 0xFFD0D0F0u))},
        {folder + "mini_locks_panel.png", EncodePng(Picture(700, 500, 0xFF504030u))},
        {folder + "mini_locks_chain.png", EncodePng(Picture(500, 12, 0xFF909090u))},
        {folder + "mini_locks_ring.png", EncodePng(Frame(120, 120, 10, 0xFFB0B0B0u))},
        {folder + "mini_lock.png", EncodePng(Picture(60, 70, 0xFF806020u))},
        {folder + "mini_lock_shackle.png", EncodePng(Frame(40, 30, 6, 0xFFA0A0A0u))},
        {folder + "mini_lock_open.png", EncodePng(Disc(16, 0xFF202020u))},
        {folder + "mini_key.png", EncodePng(Picture(20, 50, 0xFFE0C040u))},
        {folder + "mini_key_ring.png", EncodePng(Picture(20, 50, 0xFFD0B030u))},
        {folder + "mini_locks_spot.png", EncodePng(Picture(60, 60, 0xFFA07040u))},
    };
    // The index serves as both turn and shade. Each step takes 8 from red, green and blue, so
    // shard 4 is 0xFFC0C8D0; no channel borrows from the next. Turn 4 has its two low bits clear,
    // so shard 4 has the shape of shard 0 and differs in colour alone.
    for (int i = 0; i < 5; ++i)
        files.push_back({folder + "mini_mirror_shard" + std::to_string(i) + ".png",
                         EncodePng(Shard(64, 0xFFE0E8F0u - static_cast<uint32_t>(i) * 0x080808u, i))});
    return SaveFiles(files);
}

}  // namespace sampledata
