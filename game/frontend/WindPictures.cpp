/*
 * Reads winds and pictures from XML and bends each picture's strip of vertices by the wind it
 * names. Load resolves that name to a pointer into the winds map, so the map entries must live as
 * long as the pictures do. Update moves only each picture's own time; Draw and DrawDebug compute
 * the displaced vertices afresh from it and leave the loaded ones untouched.
 */
#include "game/frontend/WindPictures.h"

#include <cmath>

#include "foundation/Color.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/Vector3.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/FontTable.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/TextPrint.h"
#include "render/Texture.h"
#include "render/Vertex.h"

namespace {

// The first element of the name, then every sibling after it whatever its name.
template <class F>
void ForEachFrom(const TiXmlElement* parent, const char* firstName, F&& f)
{
    if (!parent)
        return;
    for (const TiXmlElement* e = parent->FirstChildElement(firstName); e; e = e->NextSiblingElement())
        f(e);
}

}  // namespace

FPoint WindPictures::Picture::Displaced(const Vertex& vertex) const
{
    // A picture whose wind is missing feels no force.
    const float fx = wind ? wind->forceX.getGlobalFrame(time) : 0.0f;
    const float fy = wind ? wind->forceY.getGlobalFrame(time) : 0.0f;
    // Without flutter only the force curves act: a force of 10 moves a vertex of weight 0.5 by 5,
    // and weight 0 pins the vertex in place.
    if (bendScale == 0.0f)
        return FPoint(vertex.x + fx * vertex.weight, vertex.y + fy * vertex.weight);
    // Time runs from 0 to 1, so this makes about twenty swings across per loop and ten up and
    // down. Adding the vertex's own coordinate shifts the phase, so neighbouring vertices do not
    // move in step.
    const float sx = std::sin(time * 20.0f * 6.28f + vertex.x);
    const float cy = std::cos(time * 10.0f * 6.28f + vertex.y);
    return FPoint(vertex.x + (sx * bendScale + fx) * vertex.weight, vertex.y + (cy * bendScale + fy) * vertex.weight);
}

int WindPictures::Picture::QuadCount() const
{
    const int n = int(vertices.size());
    // The first quad takes four vertices and each further one two more: 4 give 1 quad, 6 give 2,
    // and an odd last vertex is ignored, so 7 also give 2.
    return n < 4 ? 0 : (n - 4) / 2 + 1;
}

bool WindPictures::LoadFromFile(const std::string& fileName)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(fileName.c_str()) || !document.RootElement()) {
        winds.clear();
        pictures.clear();
        return false;
    }
    Load(document.RootElement());
    return true;
}

void WindPictures::Load(const TiXmlElement* root)
{
    winds.clear();
    pictures.clear();
    if (!root)
        return;
    // Winds come first because LoadPicture looks its wind up at once. Later insertions into a
    // std::map do not move its entries, so the stored pointers hold.
    ForEachFrom(root->FirstChildElement("Winds"), "Wind", [&](const TiXmlElement* e) { LoadWind(e); });
    ForEachFrom(root->FirstChildElement("Pictures"), "Picture", [&](const TiXmlElement* e) { LoadPicture(e); });
}

void WindPictures::LoadWind(const TiXmlElement* element)
{
    const std::string name = Xml::ReadString(element, "name");
    // The first wind of a name wins; a later duplicate is skipped whole.
    if (winds.count(name))
        return;
    Wind wind;
    // These live outside the loop so that a force lacking a coordinate repeats the previous one:
    // x=3 y=1 followed by y=2 alone gives the keys (3, 1) and (3, 2).
    float x = 0.0f, y = 0.0f;
    ForEachFrom(element, "Force", [&](const TiXmlElement* force) {
        x = Xml::ReadFloatOr(force, "x", x);
        y = Xml::ReadFloatOr(force, "y", y);
        wind.forceX.addKey(x);
        wind.forceY.addKey(y);
    });
    wind.forceX.CalculateGradient(true);
    wind.forceY.CalculateGradient(true);
    winds.emplace(name, std::move(wind));
}

void WindPictures::LoadPicture(const TiXmlElement* element)
{
    Picture picture;
    picture.position = IPoint(Xml::ReadInt(element, "x"), Xml::ReadInt(element, "y"));
    picture.windScale = Xml::ReadFloatOr(element, "windscale", 1.0f);
    picture.bendScale = Xml::ReadFloatOr(element, "bendscale", 0.0f);
    const auto wind = winds.find(Xml::ReadString(element, "wind"));
    picture.wind = wind == winds.end() ? nullptr : &wind->second;
    std::string texture = Xml::ReadString(element, "texture");
    // The file may write the name with or without the leading "#"; it is taken off here and put
    // back once below.
    if (!texture.empty() && texture[0] == '#')
        texture.erase(0, 1);
    if (!texture.empty())
        picture.texture = Core::resourceManager.GetTexture("#" + texture);
    // u and v over the device texture's size; a texture not sized yet by its
    // upload falls back to its picture size.
    float width = 0.0f, height = 0.0f;
    if (picture.texture) {
        width = float(picture.texture->allocatedWidth > 0 ? picture.texture->allocatedWidth : picture.texture->width);
        height =
            float(picture.texture->allocatedHeight > 0 ? picture.texture->allocatedHeight : picture.texture->height);
    }
    // Gathered over all the vertices, so a faulty picture logs one line however many attributes it
    // lacks. The picture is kept all the same.
    bool incomplete = false;
    ForEachFrom(element, "Vertex", [&](const TiXmlElement* v) {
        for (const char* name : {"x", "y", "w", "i"})
            incomplete = incomplete || !Xml::HasAttr(v, name);
        Vertex vertex;
        vertex.x = Xml::ReadFloat(v, "x");
        vertex.y = Xml::ReadFloat(v, "y");
        vertex.weight = Xml::ReadFloat(v, "w");
        vertex.label = Xml::ReadFloat(v, "i");
        // A vertex at x 64 on a texture 256 wide gets u 0.25. Without a texture the size is 0 and
        // u and v stay 0.
        if (width > 0.0f)
            vertex.u = vertex.x / width;
        if (height > 0.0f)
            vertex.v = vertex.y / height;
        picture.vertices.push_back(vertex);
    });
    if (incomplete)
        LogError("Wind-bent picture " + std::to_string(pictures.size() + 1) +
                 ": a vertex lacks \"x\", \"y\", \"w\" or \"i\"; they read 0");
    pictures.push_back(std::move(picture));
}

void WindPictures::Update(float dt)
{
    for (Picture& picture : pictures) {
        picture.time += dt * picture.windScale;
        // Keeps the fraction, so a long frame that skips whole loops still lands right: 2.3
        // becomes 0.3.
        if (picture.time > 1.0f)
            picture.time -= std::floor(picture.time);
    }
}

void WindPictures::Draw()
{
    for (const Picture& picture : pictures) {
        if (!picture.texture)
            continue;
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(picture.position.x), float(picture.position.y), 0.0f));
        Render::device->BindTextureStage0(picture.texture);
        for (int q = 0; q < picture.QuadCount(); ++q) {
            Render::Vertex quad[4];
            for (int k = 0; k < 4; ++k) {
                // Neighbouring quads share a pair of vertices, and Displaced gives the same result
                // for both, so the strip shows no gaps.
                const Vertex& vertex = picture.vertices[std::size_t(2 * q + k)];
                const FPoint p = picture.Displaced(vertex);
                quad[k].x = p.x;
                quad[k].y = p.y;
                quad[k].z = 0.0f;
                quad[k].color = 0xFFFFFFFFu;
                quad[k].u = vertex.u;
                quad[k].v = vertex.v;
            }
            Render::device->DrawQuadVertices(quad);
        }
        Render::device->PopMatrix();
    }
}

void WindPictures::DrawDebug()
{
    // Pictures without a texture are included, so their vertices can still be checked here though
    // Draw skips them.
    for (const Picture& picture : pictures) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(float(picture.position.x), float(picture.position.y), 0.0f));
        for (int q = 0; q < picture.QuadCount(); ++q) {
            for (int k = 0; k < 4; ++k) {
                const Vertex& vertex = picture.vertices[std::size_t(2 * q + k)];
                const FPoint p = picture.Displaced(vertex);
                // The marker is a plain rectangle and the label needs its font texture, so
                // texturing is switched off and on again for each vertex.
                Render::device->EnableTexturing(false);
                Render::PushColor(Color(255, 0, 0, 255));
                // Rounded as floats: a vertex far off screen has no int position.
                Render::DrawFRect(std::round(p.x) - 1.0f, std::round(p.y) - 1.0f, 3.0f, 3.0f);
                Render::PopColor();
                Render::device->EnableTexturing(true);
                Render::BindFont("arial");
                Render::PrintText(p.x, p.y, GeneralFloatText(vertex.label), 0.75f);
            }
        }
        Render::device->PopMatrix();
    }
}
