/*
 * Generates a sprite sheet (atlas and XML description) and a small volume texture, then saves the
 * three files together. MakeSheet fills the atlas and the text in one pass so that both agree on
 * each frame's place, while EncodeVolumeDds lays out a DDS file byte by byte, its header fields
 * through PutLE32.
 */
#include "ResourceSamples.h"

#include <cstdio>
#include <filesystem>

#include "PictureWriters.h"

namespace sampledata {

namespace {

// Lowest byte first, whatever the machine's own order; the four bytes from `at` on must already
// exist. 124 becomes 7C 00 00 00.
void PutLE32(Bytes& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// An uncompressed 32-bit DDS volume, one solid colour (0xAARRGGBB) per slice.
Bytes EncodeVolumeDds(int size, const std::vector<uint32_t>& sliceColours) {
    // Four bytes of magic and a 124-byte header, zeroed so that unset fields such as pitch and mip
    // count stay 0. Offsets count from the file's start, magic included.
    Bytes file(128, 0);
    file[0] = 'D', file[1] = 'D', file[2] = 'S', file[3] = ' ';
    PutLE32(file, 4, 124);
    PutLE32(file, 8, 0x1007u | 0x800000u);  // caps, height, width, pixel format, depth
    PutLE32(file, 12, uint32_t(size));
    PutLE32(file, 16, uint32_t(size));
    PutLE32(file, 24, uint32_t(sliceColours.size()));
    PutLE32(file, 76, 32);
    PutLE32(file, 80, 0x41u);  // RGB with alpha
    PutLE32(file, 88, 32);
    PutLE32(file, 92, 0x00FF0000u);
    PutLE32(file, 96, 0x0000FF00u);
    PutLE32(file, 100, 0x000000FFu);
    PutLE32(file, 104, 0xFF000000u);
    PutLE32(file, 108, 0x1000u);             // texture
    PutLE32(file, 112, 0x200000u);           // volume
    // Slices follow one another without padding, each pixel as blue, green, red, alpha to match
    // the masks above: 0xFF8090A0 is stored as A0 90 80 FF. Four 4 x 4 slices add 256 bytes, 384
    // in all.
    for (uint32_t colour : sliceColours)
        for (int i = 0; i < size * size; ++i)
            for (int b = 0; b < 4; ++b) file.push_back(static_cast<unsigned char>(colour >> (8 * b)));
    return file;
}

struct SheetFrame {
    const char* path;  // null: the frame is named by its number
    uint32_t colour;
};

// Four 16 x 16 frames side by side, each a coloured square trimmed to 12 x 12
// inside its frame, and their description.
void MakeSheet(Picture& atlas, std::string& description) {
    const SheetFrame frames[] = {
        {"textures/sheet/gem.png", 0xFFE04060},
        {nullptr, 0xFF40C060},
        {"textures/sheet/coin.png", 0xFFE0C040},
        {nullptr, 0xFF4060E0},
    };
    atlas = Picture(64, 16);
    description = "<Frames frameWidth=\"16\" frameHeight=\"16\">\n";
    int x = 0;
    for (const SheetFrame& frame : frames) {
        for (int py = 0; py < 12; ++py)
            for (int px = 0; px < 12; ++px) atlas.At(x + px, py) = frame.colour;
        description += "  <frame";
        if (frame.path) description += std::string(" path=\"") + frame.path + "\"";
        // The inner offset of 2 centres 12 pixels in 16, while in the atlas the square starts at
        // its cell's corner.
        description += " x=\"" + std::to_string(x) +
                       "\" y=\"0\" width=\"12\" height=\"12\" innerX=\"2\" innerY=\"2\"/>\n";
        x += 16;
    }
    description += "</Frames>\n";
}

}  // namespace

int WriteResourceSamples(const std::string& installation) {
    std::error_code error;
    std::filesystem::create_directories(installation + "/sheets", error);
    std::filesystem::create_directories(installation + "/textures", error);
    Picture atlas;
    std::string description;
    // Has to run before the list below, which encodes the atlas and copies the text at once.
    MakeSheet(atlas, description);
    const std::vector<FileBytes> files = {
        {installation + "/sheets/items.png", EncodePng(atlas)},
        {installation + "/sheets/items.xml", Bytes(description.begin(), description.end())},
        {installation + "/textures/fog3d.dds", EncodeVolumeDds(4, {0xFF8090A0, 0xFF607080, 0xFF405060, 0xFF203040})},
    };
    return SaveFiles(files);
}

}  // namespace sampledata
