/*
 * Builds small animations in several storage forms and saves them under "animations" and
 * "layered". Most frames are flat cells with their own hue and number, so a wrong order or a wrong
 * cut shows at once on screen; the swirl is a turning bar instead, which gives frames of differing
 * size and place. The frames are painted first, then either copied into a shared picture here or
 * passed to the archive and sheet writers. A failed file is reported and counted, and the rest are
 * still written.
 */
#include "AnimationSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "AnimationWriters.h"

namespace sampledata {

namespace {

// 3 x 5 digit shapes, rows top first, bit 2 the left column.
const unsigned char kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// The number in white, scale pixels per dot, its top-left corner at (x, y).
void DrawNumber(Picture& p, int number, int x, int y, int scale)
{
    // The number must not be negative: each character is used as an index into kDigits, and a
    // minus sign has no row there.
    const std::string text = std::to_string(number);
    for (char c : text) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigits[c - '0'][row] & (4 >> col))
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            p.At(x + col * scale + dx, y + row * scale + dy) = 0xFFFFFFFFu;
        // Three dots for the digit and one for the gap to the next.
        x += 4 * scale;
    }
}

uint32_t Hue(int i, int of)
{
    // Spreads the hues evenly around a full circle, with the three channels a third of a turn
    // apart. The cosine keeps each channel within 0 to 255, so none spills into its neighbour.
    // Hue(0, 8) gives red 255 and green and blue 63. The divisor must not be zero.
    const float a = 6.2831853f * float(i) / float(of);
    const auto channel = [&](float shift) { return uint32_t(127.5f + 127.5f * std::cos(a + shift)); };
    return 0xFF000000u | channel(0.0f) << 16 | channel(2.094f) << 8 | channel(4.189f);
}

Picture Cell(int w, int h, uint32_t colour, int number, int scale)
{
    Picture p(w, h, colour);
    // The digits start 4 pixels in, so the cell has to leave room for them: the number 10 at scale
    // 3 needs 4 + 12 + 9 = 25 pixels across and 4 + 15 = 19 down.
    DrawNumber(p, number, 4, 4, scale);
    return p;
}

// A bar turned by the angle about the frame's centre, trimmed to its extent.
StreamFrameContent SwirlFrame(int index, int frames, int size)
{
    // Only half a turn is spread over the frames, because a bar looks the same after 180 degrees.
    // With 12 frames each step is 15 degrees, and the last one leads back into the first without a
    // jump.
    const float angle = 3.14159265f * float(index) / float(frames);
    const float c = std::cos(angle), s = std::sin(angle);
    Picture full(size, size);
    // Starts as an inside-out box, so the first painted pixel sets all four sides. At least one
    // pixel must be painted, or the width and height below would come out negative.
    int minX = size, minY = size, maxX = -1, maxY = -1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - float(size) / 2, dy = float(y) + 0.5f - float(size) / 2;
            // The pixel's offset from the centre, measured along the bar and across it.
            const float along = dx * c + dy * s, across = -dx * s + dy * c;
            if (std::fabs(along) < float(size) * 0.45f && std::fabs(across) < float(size) * 0.08f) {
                full.At(x, y) = Hue(index, frames);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    // Keeps the box's corner, so that the trimmed content can be put back in place. Frame 0 at
    // size 128 covers columns 6 to 121 and rows 54 to 73, which gives innerX 6, innerY 54 and a
    // content of 116 x 20.
    StreamFrameContent frame{"swirl" + std::to_string(index), minX, minY, Picture(maxX - minX + 1, maxY - minY + 1)};
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x)
            frame.content.At(x - minX, y - minY) = full.At(x, y);
    return frame;
}

bool SaveText(const std::string& path, const std::string& text) { return SaveBytes(path, TextBytes(text)); }

}  // namespace

int WriteAnimationSamples(const std::string& installation)
{
    const std::string animations = installation + "/animations/";
    const std::string layered = installation + "/layered/";
    std::error_code error;
    std::filesystem::create_directories(animations + "numbered", error);
    std::filesystem::create_directories(layered, error);
    int failed = 0;
    const auto check = [&](bool ok, const std::string& name) {
        if (!ok) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", name.c_str());
            ++failed;
        }
    };

    // Eight 64 x 64 cells numbered 0..7 in a 256 x 128 grid.
    Picture grid(256, 128);
    // Four cells to a row: cell 5 goes to column 1 of row 1, its corner at (64, 64).
    for (int i = 0; i < 8; ++i) {
        const Picture cell = Cell(64, 64, Hue(i, 8), i, 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                grid.At(i % 4 * 64 + x, i / 4 * 64 + y) = cell.At(x, y);
    }
    check(SaveBytes(animations + "grid.png", EncodePng(grid)), "grid.png");

    // Frames numbered 1, 2 and 10: they play in that order.
    for (int n : {1, 2, 10}) {
        // The numbers carry no leading zeros, so sorting the names as plain text would put f10
        // before f2.
        const std::string name = animations + "numbered/f" + std::to_string(n) + ".png";
        check(SaveBytes(name, EncodePng(Cell(48, 48, Hue(n, 12), n, 3))), name);
    }

    // A sheet animation: six 32 x 48 frames side by side, named by their order.
    Picture walk(6 * 32, 48);
    std::string walkXml = "<Frames frameWidth=\"32\" frameHeight=\"48\">\n";
    for (int i = 0; i < 6; ++i) {
        const Picture cell = Cell(32, 48, Hue(i, 6), i, 2);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x)
                walk.At(i * 32 + x, y) = cell.At(x, y);
        // The x written here must match the column the cell was copied to, 96 for frame 3. The
        // cells are untrimmed, hence the zero inner offsets.
        walkXml += "  <frame path=\"walk_" + std::to_string(i) + ".png\" x=\"" + std::to_string(i * 32) +
                   "\" y=\"0\" width=\"32\" height=\"48\" innerX=\"0\" innerY=\"0\"/>\n";
    }
    check(SaveBytes(animations + "walk.png", EncodePng(walk)), "walk.png");
    check(SaveText(animations + "walk.xml", walkXml + "</Frames>\n"), "walk.xml");

    // A streamed archive: a turning bar, each frame trimmed to its content.
    std::vector<StreamFrameContent> swirl;
    for (int i = 0; i < 12; ++i)
        swirl.push_back(SwirlFrame(i, 12, 128));
    // The 128 x 128 frame size has to equal the size given to SwirlFrame, as the inner offsets are
    // measured in that frame.
    check(SaveZip(animations + "swirl.anim", AnimArchiveMembers(128, 128, 1.0f, swirl)), "swirl.anim");

    // A streamed sheet: a flag of eight numbered frames.
    std::vector<StreamFrameContent> flag;
    // The name stays empty because MakeSheet does not use it. The inner y runs through 2, 3, 4 and
    // 5, so the flag bobs, and the 56 x 36 content still fits the 64 x 44 frame: 5 + 36 = 41.
    for (int i = 0; i < 8; ++i)
        flag.push_back({"", 4, 2 + i % 4, Cell(56, 36, Hue(i, 8), i, 2)});
    const Sheet flagSheet = MakeSheet(64, 44, 1.0f, flag);
    check(SaveBytes(animations + "flag.png", EncodePng(flagSheet.picture)), "flag.png");
    check(SaveText(animations + "flag.xml", flagSheet.description), "flag.xml");

    // A layered picture: a card background and two pieces over it.
    check(SaveBytes(layered + "back.png", EncodePng(Cell(128, 160, 0xFF5A3C28u, 0, 6))), "back.png");
    check(SaveBytes(layered + "moon.png", EncodePng(Cell(48, 48, 0xFFE0E0A0u, 1, 3))), "moon.png");
    check(SaveBytes(layered + "tree.png", EncodePng(Cell(40, 72, 0xFF308040u, 2, 3))), "tree.png");
    // The description calls its pictures cardBack, cardMoon and cardTree, which are not the names
    // of the files saved above.
    check(SaveText(layered + "card.xml", "<card>\n  <background texture2D=\"cardBack\"/>\n"
                                       "  <mapLayer texture2D=\"cardMoon\" x=\"70\" y=\"100\"/>\n"
                                       "  <mapLayer texture2D=\"cardTree\" x=\"-12\" y=\"8\"/>\n</card>\n"),
          "card.xml");
    return failed;
}

}  // namespace sampledata
