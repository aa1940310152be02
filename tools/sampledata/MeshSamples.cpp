#include "MeshSamples.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "PictureWriters.h"

namespace sampledata {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y, z;
};

std::string Num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// One mesh element: faces, the texture with its uvs and the frames.
struct MeshText {
    std::string name;
    std::string textureId;
    std::vector<int> faces;
    std::vector<std::pair<double, double>> uvs;
    std::vector<std::vector<Point>> frames;

    std::string Xml() const
    {
        std::string x = "  <mesh name=\"" + name + "\">\n    <faces>";
        for (std::size_t i = 0; i + 2 < faces.size(); i += 3)
            x += "<face a=\"" + std::to_string(faces[i]) + "\" b=\"" + std::to_string(faces[i + 1]) + "\" c=\"" +
                 std::to_string(faces[i + 2]) + "\"/>";
        x += "</faces>\n    <texture id=\"" + textureId + "\">";
        for (const auto& uv : uvs)
            x += "<uv u=\"" + Num(uv.first) + "\" v=\"" + Num(uv.second) + "\"/>";
        x += "</texture>\n    <frames>\n";
        for (const auto& frame : frames) {
            x += "      <frame>";
            for (const Point& p : frame)
                x += "<vertex x=\"" + Num(p.x) + "\" y=\"" + Num(p.y) + "\" z=\"" + Num(p.z) + "\"/>";
            x += "</frame>\n";
        }
        return x + "    </frames>\n  </mesh>\n";
    }
};

// A strip of columns + 1 vertex pairs (bottom, top); front faces are
// counter-clockwise seen from +z while the strip lies flat along +x.
void StripFaces(MeshText& mesh, int columns, bool front, int first = 0)
{
    for (int i = 0; i < columns; ++i) {
        const int bl = first + 2 * i, tl = bl + 1, br = bl + 2, tr = bl + 3;
        const int order[2][6] = {{bl, br, tr, bl, tr, tl}, {bl, tr, br, bl, tl, tr}};
        mesh.faces.insert(mesh.faces.end(), order[front ? 0 : 1], order[front ? 0 : 1] + 6);
    }
}

void StripUvs(MeshText& mesh, int columns)
{
    for (int i = 0; i <= columns; ++i) {
        mesh.uvs.emplace_back(double(i) / columns, 0.0);
        mesh.uvs.emplace_back(double(i) / columns, 1.0);
    }
}

// A sheet hinged at x = 0 turned by theta about the y axis (0 flat on the
// right, pi flat on the left), its free edge lagging by `curl`, lifted by
// `lift` along its normal.
std::vector<Point> Sheet(int columns, double width, double height, double theta, double curl, double z,
                         double lift)
{
    std::vector<Point> points;
    double x = 0.0, depth = z;
    for (int i = 0; i <= columns; ++i) {
        if (i > 0) {
            const double s = (double(i) - 0.5) / columns;
            const double angle = theta - curl * s;
            x += width / columns * std::cos(angle);
            depth += width / columns * std::sin(angle);
        }
        // The outer normal of a sheet turned by theta.
        const double nx = -std::sin(theta), nz = std::cos(theta);
        points.push_back({x + lift * nx, -height / 2, depth + lift * nz});
        points.push_back({x + lift * nx, height / 2, depth + lift * nz});
    }
    return points;
}

std::string PageModel()
{
    // 360 x 500 picture pixels at 100 per unit: the camera at 18.043 sees
    // the 800 x 600 play area as 8 x 6 units at z = 0.
    const int columns = 6;
    const int frames = 21;
    MeshText side0{"side0", "", {}, {}, {}}, side1{"side1", "", {}, {}, {}};
    StripFaces(side0, columns, true);
    StripFaces(side1, columns, false);
    StripUvs(side0, columns);
    StripUvs(side1, columns);
    for (int k = 0; k < frames; ++k) {
        const double t = double(k) / (frames - 1);
        const double theta = kPi * t;
        const std::vector<Point> sheet = Sheet(columns, 3.6, 5.0, theta, 0.6 * std::sin(kPi * t), 0.0, 0.0);
        side0.frames.push_back(sheet);
        side1.frames.push_back(sheet);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The book's turning page (tools/sampledata). -->\n"
           "<cache>\n" +
           side0.Xml() + side1.Xml() + "</cache>\n";
}

std::string BookModel()
{
    const int columns = 2;
    // The bench plays every frame; the main menu rests open at frame 32.
    const int frames = 40;
    const double width = 4.0, height = 5.6, thickness = 0.6;
    MeshText cover{"cover_meshShape", "Book3DCover", {}, {}, {}};
    MeshText pages{"inside_pages_meshShape", "Book3DCover", {}, {}, {}};
    // The main menu's page, a sheet on the block: without a texture of its
    // own, so only the menu, which gives it one, draws it.
    MeshText menuPage{"inside_pages_mesh3Shape", "", {}, {}, {}};
    StripFaces(menuPage, columns, true);
    StripUvs(menuPage, columns);
    // The cover: the front cover on its hinge, then the back cover.
    StripFaces(cover, columns, true);
    StripFaces(cover, columns, true, 2 * (columns + 1));
    StripUvs(cover, columns);
    StripUvs(cover, columns);
    // The pages: the block on the back cover, then the inner side of the front cover.
    StripFaces(pages, columns, true);
    StripFaces(pages, columns, false, 2 * (columns + 1));
    StripUvs(pages, columns);
    StripUvs(pages, columns);
    for (int k = 0; k < frames; ++k) {
        const double theta = kPi * k / (frames - 1);
        std::vector<Point> c = Sheet(columns, width, height, theta, 0.0, thickness, 0.0);
        const std::vector<Point> back = Sheet(columns, width, height, 0.0, 0.0, 0.0, 0.0);
        c.insert(c.end(), back.begin(), back.end());
        cover.frames.push_back(c);
        std::vector<Point> p = Sheet(columns, width, height, 0.0, 0.0, thickness * 0.9, 0.0);
        const std::vector<Point> inner = Sheet(columns, width, height, theta, 0.0, thickness, -0.02);
        p.insert(p.end(), inner.begin(), inner.end());
        pages.frames.push_back(p);
        menuPage.frames.push_back(Sheet(columns, width * 0.96, height * 0.96, 0.0, 0.0, thickness * 0.92, 0.0));
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The 3D book of the bench (tools/sampledata). -->\n"
           "<cache>\n" +
           cover.Xml() + pages.Xml() + menuPage.Xml() + "</cache>\n";
}

// The intro's straight staircase: treads and risers climbing away from
// the camera, two equal frames (the scene plays the cache at 1.2 fps).
std::string StairsModel()
{
    const int steps = 10;
    const double width = 6.0, rise = 0.8, run = 1.2;
    MeshText stairs{"stairs_meshShape", "stone", {}, {}, {}};
    std::vector<Point> points;
    for (int i = 0; i < steps; ++i) {
        const double y = -3.0 + rise * i, z = -run * i;
        // The riser, then the tread, each four vertices.
        const Point quad[2][4] = {
            {{-width / 2, y, z}, {-width / 2, y + rise, z}, {width / 2, y, z}, {width / 2, y + rise, z}},
            {{-width / 2, y + rise, z}, {-width / 2, y + rise, z - run}, {width / 2, y + rise, z},
             {width / 2, y + rise, z - run}}};
        for (const auto& q : quad) {
            const int first = int(points.size());
            points.insert(points.end(), q, q + 4);
            StripFaces(stairs, 1, true, first);
            StripUvs(stairs, 1);
        }
    }
    stairs.frames.assign(2, points);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- The intro's staircase (tools/sampledata). -->\n"
           "<cache>\n" +
           stairs.Xml() + "</cache>\n";
}

Picture PagePicture(uint32_t paper, uint32_t border)
{
    Picture p(360, 500, paper);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (x < 6 || y < 6 || x >= p.width - 6 || y >= p.height - 6)
                p.At(x, y) = border;
    return p;
}

// Four bookmark rows of 32 x 32, each its own colour.
Picture Strip(const uint32_t (&rows)[4])
{
    Picture p(32, 128, 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 4; x < 28; ++x)
            p.At(x, y) = rows[y / 32];
    return p;
}

Picture Cover()
{
    Picture p(128, 128, 0xFF6A2A1Au);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x > 12 && x < 20) || (y > 12 && y < 20) || (x > 108 && x < 116) || (y > 108 && y < 116))
                p.At(x, y) = 0xFFD8B040u;
    return p;
}

}  // namespace

int WriteMeshSamples(const std::string& installation)
{
    std::error_code error;
    std::filesystem::create_directories(installation + "/Meshes", error);
    const std::string pictures = installation + "/textures/pageturn";
    std::filesystem::create_directories(pictures, error);
    const uint32_t active[4] = {0xFFD04040u, 0xFF40A040u, 0xFF4060D0u, 0xFFD0B030u};
    const uint32_t shadows[4] = {0x60000000u, 0x60000000u, 0x60000000u, 0x60000000u};
    const uint32_t inactive[4] = {0xFF909090u, 0xFF808080u, 0xFF707070u, 0xFF606060u};
    const std::string page = PageModel();
    const std::string book = BookModel();
    const std::string stairs = StairsModel();
    return SaveFiles({
        {installation + "/Meshes/page.xml", Bytes(page.begin(), page.end())},
        {installation + "/Meshes/cache_book.xml", Bytes(book.begin(), book.end())},
        {installation + "/Meshes/cache_stairs.xml", Bytes(stairs.begin(), stairs.end())},
        {pictures + "/right_page.png", EncodePng(PagePicture(0xFFF4E8C8u, 0xFF8A6A40u))},
        {pictures + "/left_page.png", EncodePng(PagePicture(0xFFEFE2C0u, 0xFF8A6A40u))},
        {pictures + "/right_bmk_active.png", EncodePng(Strip(active))},
        {pictures + "/left_bmk_active.png", EncodePng(Strip(active))},
        {pictures + "/right_bmk_shadows.png", EncodePng(Strip(shadows))},
        {pictures + "/left_bmk_shadows.png", EncodePng(Strip(shadows))},
        {pictures + "/right_bmk_inactive.png", EncodePng(Strip(inactive))},
        {pictures + "/cover.png", EncodePng(Cover())},
    });
}

}  // namespace sampledata
