/*
 * Draws the book panels' icons and a page picture pixel by pixel, builds page-turn meshes as XML
 * text, and hands everything to SaveFiles in one batch. The icon painters share one square size
 * and measure from its centre through Distance, so their radii nest: icon disc to 15, selection
 * ring from 16 to 19.5, socket to 19. PageMesh writes one mesh per call from a list of angles,
 * with Num formatting its coordinates. The folders are created before any file is saved, and the
 * count from SaveFiles is the result.
 */
#include "BookPanelSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureWriters.h"

namespace sampledata {

namespace {

constexpr int kIcon = 40;
constexpr double kPi = 3.14159265358979;

const uint32_t kElementColours[4] = {0xFF9CC8F0u, 0xFFF08040u, 0xFF90B050u, 0xFF3080D0u};

const char* const kIconNames[16] = {"AirPegas",       "AirFeya",      "AirVol",       "AirKolibri",
                                    "FireSalamandra", "FireKyzbec",   "FireIfrit",    "FireDrakon",
                                    "EarthOlen",      "EarthDruid",   "EarthFavn",    "EarthEnt",
                                    "WaterCherepaha", "WaterKapitan", "WaterRusalka", "WaterNeptyn"};

uint32_t Grey(uint32_t argb)
{
    const uint32_t r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    // Weighted brightness in whole numbers, then cut to three quarters so that the grey is darker
    // too. For 0xFFF08040 the weighted sum is 15456, which gives 154 and then 115, so the result
    // is 0xFF737373. A zero pixel stays zero, because its alpha is carried over.
    const uint32_t l = (r * 30 + g * 59 + b * 11) / 100 * 3 / 4;
    return (argb & 0xFF000000u) | l << 16 | l << 8 | l;
}

// Measured from the middle of the pixel; the half keeps the shapes symmetric, since the centre
// falls between pixels 19 and 20.
double Distance(int x, int y) { return std::hypot(x + 0.5 - kIcon / 2.0, y + 0.5 - kIcon / 2.0); }

// A disc in the colour with a mark of its own: i spokes from the centre.
Picture Icon(uint32_t colour, int spokes)
{
    Picture p(kIcon, kIcon, 0);
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            const double d = Distance(x, y);
            if (d > 15.0)
                continue;
            const double angle = std::atan2(y + 0.5 - kIcon / 2.0, x + 0.5 - kIcon / 2.0);
            // atan2 gives -pi to pi and fmod keeps the sign of its argument, so a full turn is
            // added to keep the remainder positive. The first 0.25 radians of each sector are the
            // mark; four spokes start at 0, 90, 180 and 270 degrees.
            const double spoke = std::fmod(angle + 2.0 * kPi, 2.0 * kPi / spokes);
            const bool mark = d > 4.0 && d < 12.0 && spoke < 0.25;
            p.At(x, y) = mark ? 0xFFFFFFF0u : colour;
        }
    return p;
}

// The socket under every icon: opaque inside its circle only, for the pixel test.
Picture Plug()
{
    Picture p(kIcon, kIcon, 0);
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x)
            if (Distance(x, y) <= 19.0)
                p.At(x, y) = Distance(x, y) > 16.0 ? 0xFF5A4028u : 0xFF2A1E14u;
    return p;
}

Picture Locked()
{
    Picture p(kIcon, kIcon, 0);
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            const double d = Distance(x, y);
            if (d > 15.0)
                continue;
            const bool body = x >= 13 && x < 27 && y >= 10 && y < 21;
            const bool shackle = y >= 21 && y < 28 && (x == 15 || x == 16 || x == 23 || x == 24 ||
                                                       (y >= 26 && x >= 15 && x < 25));
            p.At(x, y) = body || shackle ? 0xFFB09060u : 0xFF403830u;
        }
    return p;
}

Picture SelectedFrame()
{
    Picture p(kIcon, kIcon, 0);
    for (int y = 0; y < kIcon; ++y)
        for (int x = 0; x < kIcon; ++x) {
            const double d = Distance(x, y);
            // The ring starts beyond the icon's radius of 15, so the frame leaves the icon itself
            // uncovered.
            if (d > 16.0 && d <= 19.5)
                p.At(x, y) = 0xFFF0D040u;
        }
    return p;
}

// A page picture: parchment with a frame and, for the menu side, a band of title lines.
Picture Page(int w, int h, bool menu)
{
    Picture p(w, h, 0xFFE8DCC0u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool frame = x < 8 || y < 8 || x >= w - 8 || y >= h - 8;
            // Bars 12 rows thick repeat every 36 rows. On the 400 by 540 page five of them fit,
            // starting at rows 288, 324, 360, 396 and 432.
            const bool line = menu && x > 60 && x < w - 60 && y > h / 2 && y < h - 80 && (y / 12) % 3 == 0;
            if (frame)
                p.At(x, y) = 0xFF6A4A2Au;
            else if (line)
                p.At(x, y) = 0xFF8A6A40u;
        }
    return p;
}

std::string Num(double value)
{
    char text[32];
    // Four significant digits; a value only nearly zero, such as the cosine at a quarter turn,
    // comes out with an exponent, so a reader of the mesh must accept that form.
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// A flat page of `columns` strips, 2.2 wide from the spine at x = 0 and 3
// high, turned about the spine by the angle of each frame. The front's
// triangles face the camera at angle 0, the back's once turned.
std::string PageMesh(const std::string& name, bool back, const std::vector<double>& angles)
{
    const int columns = 8;
    const double width = 2.2;
    const double half = 1.5;
    std::string x = "<mesh name=\"" + name + "\"><faces>";
    for (int c = 0; c < columns; ++c) {
        const int a = 2 * c, b = 2 * c + 1, d = 2 * c + 2, e = 2 * c + 3;  // top, bottom of two columns
        // Column 0 gives the triangles 0,1,2 and 2,1,3. The back swaps the last two corners,
        // giving 0,2,1 and 2,3,1, which reverses the winding.
        const int tri[2][3] = {{a, b, d}, {d, b, e}};
        for (const auto& t : tri)
            x += "<face a=\"" + std::to_string(t[0]) + "\" b=\"" + std::to_string(back ? t[2] : t[1]) + "\" c=\"" +
                 std::to_string(back ? t[1] : t[2]) + "\"/>";
    }
    x += "</faces><texture id=\"\">";
    // Eight strips need nine edges, hence the <=. The uv pairs keep the same top-then-bottom order
    // as the vertices in the frames, so one face index serves both.
    for (int c = 0; c <= columns; ++c) {
        const std::string u = Num(double(c) / columns);
        x += "<uv u=\"" + u + "\" v=\"1\"/><uv u=\"" + u + "\" v=\"0\"/>";
    }
    x += "</texture><frames>";
    for (double angle : angles) {
        x += "<frame>";
        for (int c = 0; c <= columns; ++c) {
            // The lift vanishes at the spine, at the outer edge and when the page lies flat. At a
            // quarter turn the middle edge, c = 4, has r = 1.1 and z = 1.1 + 0.15 = 1.25.
            const double r = width * c / columns;
            // A slight lift in the middle of the turn bends the page.
            const double lift = 0.15 * std::sin(angle) * std::sin(kPi * c / columns);
            const std::string vx = Num(r * std::cos(angle)), vz = Num(r * std::sin(angle) + lift);
            x += "<vertex x=\"" + vx + "\" y=\"" + Num(half) + "\" z=\"" + vz + "\"/>";
            x += "<vertex x=\"" + vx + "\" y=\"" + Num(-half) + "\" z=\"" + vz + "\"/>";
        }
        x += "</frame>";
    }
    return x + "</frames></mesh>";
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

int WriteBookPanelSamples(const std::string& installation)
{
    const std::string panels = installation + "/textures/book/panels";
    std::error_code error;
    // This also makes textures/book, the parent, where the menu page goes.
    std::filesystem::create_directories(panels, error);
    std::filesystem::create_directories(installation + "/Models", error);
    std::vector<FileBytes> files;
    for (int i = 0; i < 16; ++i) {
        // i / 4 picks the element and i % 4 the spoke count: FireIfrit, i = 6, takes colour 1 and
        // 5 spokes. The names must therefore stay grouped in the order of the colours.
        const Picture icon = Icon(kElementColours[i / 4], 3 + i % 4);
        Picture inactive = icon;
        for (uint32_t& pixel : inactive.argb)
            pixel = Grey(pixel);
        files.push_back({panels + "/icon_" + kIconNames[i] + ".png", EncodePng(icon)});
        files.push_back({panels + "/icon_" + kIconNames[i] + "_inactive.png", EncodePng(inactive)});
    }
    for (int i = 0; i < 4; ++i) {
        const Picture icon = Icon(kElementColours[i], 5);
        Picture inactive = icon;
        for (uint32_t& pixel : inactive.argb)
            pixel = Grey(pixel);
        files.push_back({panels + "/extras" + std::to_string(i) + ".png", EncodePng(icon)});
        files.push_back({panels + "/extras" + std::to_string(i) + "_inactive.png", EncodePng(inactive)});
    }
    files.push_back({panels + "/plug.png", EncodePng(Plug())});
    files.push_back({panels + "/locked.png", EncodePng(Locked())});
    files.push_back({panels + "/selected_frame.png", EncodePng(SelectedFrame())});
    files.push_back({installation + "/textures/book/right_page_menu.png", EncodePng(Page(400, 540, true))});

    // The title page: frames 0 to 10 turn it to the left, 10 to 20 back.
    std::vector<double> title;
    // Both halves share the frame at k = 10, where the angle is pi; k = 5 and k = 15 both give pi
    // / 2.
    for (int k = 0; k <= 20; ++k)
        title.push_back(kPi * (k <= 10 ? k : 20 - k) / 10.0);
    files.push_back({installation + "/Models/book_title_page.xml",
                     Text("<?xml version=\"1.0\"?>\n<cache>" + PageMesh("side0", false, title) +
                          PageMesh("side1", true, title) + "</cache>\n")});
    // The laminated page: 21 frames, one page turning to the left and one to the right.
    std::vector<double> toLeft, toRight;
    for (int k = 0; k <= 20; ++k) {
        // Steps of 9 degrees, half those of the title page. The two lists mirror each other: at k
        // = 5 one is at 45 degrees and the other at 135.
        toLeft.push_back(kPi * k / 20.0);
        toRight.push_back(kPi * (20 - k) / 20.0);
    }
    files.push_back({installation + "/Models/book_laminated_page.xml",
                     Text("<?xml version=\"1.0\"?>\n<cache>" + PageMesh("pageToLeft_meshShape2", false, toLeft) +
                          PageMesh("pageToLeft_meshShape1", true, toLeft) +
                          PageMesh("pageToRight_meshShape1", false, toRight) +
                          PageMesh("pageToRight_meshShape2", true, toRight) + "</cache>\n")});
    return SaveFiles(files);
}

}  // namespace sampledata
