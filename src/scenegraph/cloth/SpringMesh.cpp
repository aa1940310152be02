/*
 * Simulates cloth as point masses joined by springs, and draws it as textured triangles. The
 * constructor reads the mesh from XML; callers then place anchors and normals, and call Update and
 * Draw. Update integrates the nodes, relaxes the springs and copies positions into the vertex
 * buffer, while Draw adds the current colour and uploads. Gravity, wind and the frame rate
 * override are globals shared by all meshes.
 */
#include "scenegraph/cloth/SpringMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/Application.h"
#include "foundation/FPoint.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "render/ColorStack.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

math::Vector3 ClothGravity;
math::Vector3 ClothWind;
math::Vector3 ClothDefaultWind;
bool SpringDebugDraw = false;

void SetClothGravity(const math::Vector3& gravity) { ClothGravity = gravity; }

void SetClothDefaultWind(const math::Vector3& wind)
{
    // The wind blowing now is replaced too, not just the default.
    ClothDefaultWind = wind;
    ClothWind = ClothDefaultWind;
}

namespace {

// Negative means no override; 0 is a real override and makes every Update a step.
int frameRateOverride = -1;

using XmlNode = rapidxml::xml_node<>;

// Null means the attribute is absent, which callers tell apart from an empty one.
const char* Attr(const XmlNode* node, const char* name)
{
    const rapidxml::xml_attribute<>* a = node->first_attribute(name);
    return a ? a->value() : nullptr;
}

std::vector<std::string> Fields(const char* text)
{
    // Absent text gives an empty list, so callers need only check the number of fields.
    std::vector<std::string> list;
    if (text)
        SplitFields(list, text, ", ");
    return list;
}

int IntField(const std::string& text)
{
    int value = 0;
    ScanInt(text, value);
    return value;
}

float FloatAttr(const XmlNode* node, const char* name, float fallback)
{
    const char* text = Attr(node, name);
    return text ? ParseFloat(text) : fallback;
}

void Complain(const std::string& what) { LogError("Cloth: " + what); }

} // namespace

int ClothFrameRate()
{
    if (frameRateOverride >= 0)
        return frameRateOverride;
    if (Core::Application* app = Core::Application::Get())
        return app->GetFps();
    // Without an application the rate is 0, which leaves Update no calls to skip.
    return 0;
}

void SetClothFrameRateOverride(int fps) { frameRateOverride = fps; }

// The order of reading matters: springs come first because they alone decide how many nodes exist,
// and the node lists, node entries and triangles are checked against that count. Bad entries are
// logged and skipped, so the rest of the mesh still loads. A null element leaves an empty mesh.
SpringMesh::SpringMesh(const rapidxml::xml_node<>* element)
{
    if (!element)
        return;
    auto validIndex = [this](int i) { return i >= 0 && i < int(nodes_.size()); };
    for (const XmlNode* s = element->first_node("spring"); s; s = s->next_sibling("spring")) {
        const std::vector<std::string> ends = Fields(Attr(s, "nodes"));
        if (ends.size() < 2) {
            Complain("a spring without two nodes is skipped");
            continue;
        }
        Spring spring;
        spring.a = IntField(ends[0]);
        spring.b = IntField(ends[1]);
        // The upper bound keeps a stray index in the data from growing nodes_ without limit.
        if (spring.a < 0 || spring.b < 0 || std::max(spring.a, spring.b) >= MaxNodes) {
            Complain("a spring between nodes " + ends[0] + " and " + ends[1] + " is skipped");
            continue;
        }
        const char* sep = Attr(s, "separator");
        spring.separator = sep && (std::strcmp(sep, "true") == 0 || std::strcmp(sep, "1") == 0);
        spring.restLength = FloatAttr(s, "restlength", 0.0f);
        spring.stiffness = FloatAttr(s, "stiffness", 0.0f);
        const int top = std::max(spring.a, spring.b);
        // A spring between 0 and 7 in an empty mesh creates nodes 0 to 7, including those no
        // spring names.
        if (top >= int(nodes_.size()))
            nodes_.resize(std::size_t(top) + 1);
        springs_.push_back(spring);
    }
    if (const char* text = Attr(element, "relaxations"))
        ScanInt(text, relaxations);
    // "restricted" is applied second, so it wins for a node named in both lists.
    for (const auto& [attr, state] : {std::pair<const char*, NodeState>{"fixed", Fixed}, {"restricted", Restricted}}) {
        for (const std::string& field : Fields(Attr(element, attr))) {
            const int i = IntField(field);
            if (validIndex(i))
                nodes_[std::size_t(i)].state = state;
            else
                Complain(std::string("\"") + attr + "\" names no node " + field);
        }
    }
    // Fluidity scales the whole step in Integrate, so without this attribute only Relax moves the
    // nodes.
    fluidity = FloatAttr(element, "fluidity", 0.0f);
    if (const char* text = Attr(element, "density")) {
        const float density = ParseFloat(text);
        // Density 4 gives the wind a weight of 0.25.
        if (density > 0.0f)
            inverseDensity = 1.0f / density;
        else
            Complain(std::string("density ") + text + " is not positive; the wind keeps weight 1");
    }
    if (const char* id = Attr(element, "texture")) {
        texture_ = Core::resourceManager.GetTexture(id);
        // The buffer depends on the attribute, not on the texture being found, so texture_ needs
        // its own null checks later.
        buffer_ = std::make_unique<VertexBuffer>();
    }
    for (const XmlNode* n = element->first_node("node"); n; n = n->next_sibling("node")) {
        int index = -1;
        const char* indexText = Attr(n, "index");
        if (!indexText || !ScanInt(indexText, index) || !validIndex(index)) {
            Complain(std::string("a node entry names no node: ") + (indexText ? indexText : "(none)"));
            continue;
        }
        // An untextured mesh takes neither uv nor mass from its node entries.
        if (!buffer_)
            continue;
        SpringMesh::Node& node = nodes_[std::size_t(index)];
        const std::vector<std::string> pos = Fields(Attr(n, "texpos"));
        if (pos.size() >= 2 && texture_) {
            // texpos is in texels: 64 on a 256 wide allocation becomes 0.25 before ScaleUV adjusts
            // it.
            const IRect size = texture_->GetAllocatedRect();
            FPoint uv(0.0f, 0.0f);
            if (size.width > 0 && size.height > 0)
                uv = FPoint(ParseFloat(pos[0]) / float(size.width), ParseFloat(pos[1]) / float(size.height));
            texture_->ScaleUV(uv);
            node.u = uv.x;
            node.v = uv.y;
        }
        node.mass = FloatAttr(n, "mass", 1.0f);
    }
    // Without a buffer there are no triangles; the springs still move, but only the debug lines
    // show them.
    if (!buffer_)
        return;
    for (const XmlNode* t = element->first_node("triangle"); t; t = t->next_sibling("triangle")) {
        const std::vector<std::string> corners = Fields(Attr(t, "nodes"));
        if (corners.size() < 3) {
            Complain("a triangle without three nodes is skipped");
            continue;
        }
        const int a = IntField(corners[0]), b = IntField(corners[1]), c = IntField(corners[2]);
        if (!validIndex(a) || !validIndex(b) || !validIndex(c)) {
            Complain("a triangle names a node beyond the mesh: " + corners[0] + ", " + corners[1] + ", " + corners[2]);
            continue;
        }
        triangles_.insert(triangles_.end(), {a, b, c});
    }
    // Corners are not shared: vertex i belongs to node triangles_[i], a pairing
    // FillVertexPositions relies on.
    buffer_->Resize(int(triangles_.size()));
    std::vector<Render::Vertex>& vertices = buffer_->GetVertices();
    for (std::size_t i = 0; i < triangles_.size(); ++i) {
        const SpringMesh::Node& node = nodes_[std::size_t(triangles_[i])];
        // The uv values do not change after loading, so they are written once here.
        vertices[i].u = node.u;
        vertices[i].v = node.v;
    }
}

// The copy shares the texture but gets its own vertex buffer, since each mesh writes its own
// positions and colours into it.
SpringMesh::SpringMesh(const SpringMesh& other)
    : fluidity(other.fluidity), inverseDensity(other.inverseDensity), relaxations(other.relaxations),
      countdown(other.countdown), nodes_(other.nodes_), springs_(other.springs_), triangles_(other.triangles_),
      texture_(other.texture_)
{
    if (other.buffer_) {
        buffer_ = std::make_unique<VertexBuffer>();
        buffer_->Resize(other.buffer_->GetVertexCount());
        buffer_->GetVertices() = other.buffer_->GetVertices();
    }
}

SpringMesh::~SpringMesh() = default;

void SpringMesh::SetNodeAnchor(int index, const math::Vector3& point)
{
    if (index >= 0 && index < int(nodes_.size()))
        nodes_[std::size_t(index)].anchor = point;
}

void SpringMesh::SetNodeNormal(int index, const math::Vector3& normal)
{
    if (index >= 0 && index < int(nodes_.size()))
        nodes_[std::size_t(index)].normal = normal;
}

// Skips calls at high frame rates to keep the simulation from speeding up. At 300 frames per
// second the countdown becomes 300 / 150 = 2, so two calls return early and the third steps; below
// 150 it is 0 and every call steps.
void SpringMesh::Update()
{
    if (countdown-- > 0)
        return;
    countdown = ClothFrameRate() / 150;
    Integrate();
    Relax();
    if (buffer_)
        FillVertexPositions();
}

void SpringMesh::FillVertexPositions()
{
    std::vector<Render::Vertex>& vertices = buffer_->GetVertices();
    const std::size_t n = std::min(vertices.size(), triangles_.size());
    for (std::size_t i = 0; i < n; ++i) {
        const math::Vector3& p = nodes_[std::size_t(triangles_[i])].position;
        vertices[i].x = p.x;
        vertices[i].y = p.y;
        vertices[i].z = p.z;
    }
}

// Verlet integration: velocity is not stored but is the difference between the last two positions,
// so any correction Relax makes to a position also changes the next velocity.
void SpringMesh::Integrate()
{
    for (Node& node : nodes_) {
        if (node.state == Fixed)
            continue;
        const math::Vector3 velocity = node.position - node.previous;
        // The force is not divided by mass, so gravity moves heavier nodes further, while wind
        // acts alike on all.
        const math::Vector3 force = ClothGravity * node.mass + ClothWind * inverseDensity;
        const math::Vector3 before = node.position;
        node.position += (velocity + force * 0.01f) * fluidity;
        node.previous = before;
    }
}

// Corrects springs one after another, each seeing the moves of those before it, so more passes
// come closer to satisfying all of them. Fixed nodes take their anchors only here; with
// relaxations at 0 they would not follow SetNodeAnchor.
void SpringMesh::Relax()
{
    for (int pass = 0; pass < relaxations; ++pass) {
        for (const Spring& s : springs_) {
            Node& a = nodes_[std::size_t(s.a)];
            Node& b = nodes_[std::size_t(s.b)];
            math::Vector3 d = b.position - a.position;
            const float r = s.restLength;
            if (!s.separator) {
                // With rest length 0 the stiffness is ignored and the two shares below add up to
                // the whole gap, so free ends meet.
                float k = 0.5f;
                if (r != 0.0f) {
                    // This needs no square root. At rest length e equals r * r, so k is 0; at
                    // twice that, 4 / 5 - 0.5 = 0.3 gives k = 0.15 * stiffness and pulls the ends
                    // together; at half, 0.2 - 0.5 = -0.3 pushes them apart.
                    const float e = math::Dot(d, d);
                    k = s.stiffness * 0.5f * (e / (e + r * r) - 0.5f);
                }
                d = d * k;
            } else {
                const float length = d.Length();
                // A separator only keeps nodes from coming too close; beyond its length it does
                // nothing.
                if (length > r)
                    continue;
                // Coincident nodes have no direction to part in, so the x axis is used instead of
                // dividing by nearly zero.
                if (length <= 1.1920929e-7f)
                    d = math::Vector3(1.0f, 0.0f, 0.0f);
                else
                    d = d / length;
                // Both ends restart from the midpoint and move apart by r in total: with r = 4 and
                // equal masses, each free end goes 2 from the middle.
                d = d * (r * -0.5f);
                const math::Vector3 mid = (a.position + b.position) * 0.5f;
                a.position = mid;
                b.position = mid;
            }
            const float massSum = a.mass + b.mass;
            // The negated test also skips a NaN sum.
            if (!(massSum > 0.0f))
                continue;  // weightless pair: nothing to share the correction by
            d = d / massSum;
            // Each end is weighted by the other's mass, so the lighter one moves more: for masses
            // 1 and 3, a moves 1.5 * d and b 0.5 * d.
            const math::Vector3 da = d * (2.0f * b.mass);
            const math::Vector3 db = d * (2.0f * a.mass);
            const bool fixedA = a.state == Fixed, fixedB = b.state == Fixed;
            if (!fixedA && !fixedB) {
                a.position += da;
                b.position -= db;
            } else if (fixedB && !fixedA) {
                // The anchor also undoes the midpoint a separator has just given the fixed end;
                // the free end takes both shares of the correction.
                b.position = b.anchor;
                a.position += da + db;
            } else if (fixedA && !fixedB) {
                a.position = a.anchor;
                b.position -= da + db;
            } else {
                a.position = a.anchor;
                b.position = b.anchor;
            }
        }
        // Run after every pass, so that the next one starts from nodes that obey their
        // constraints.
        for (Node& node : nodes_) {
            if (node.state == Fixed) {
                node.position = node.anchor;
            } else if (node.state == Restricted) {
                // A restricted node may not go behind the plane through its anchor. With normal
                // (0, 0, 1), anchor z 0 and node z -3, t is -3 and z returns to 0; this assumes a
                // normal of unit length.
                const float t = math::Dot(node.normal, node.position - node.anchor);
                if (t < 0.0f)
                    node.position -= node.normal * t;
            }
        }
    }
}

void SpringMesh::Draw()
{
    Render::RenderDeviceImpl& device = *Render::device;
    if (buffer_ && texture_) {
        // The device colour is read at draw time, so the vertices must be recoloured before each
        // upload.
        const uint32_t argb = device.GetColorARGB();
        for (Render::Vertex& v : buffer_->GetVertices())
            v.color = argb;
        texture_->Bind(0, 0);
        buffer_->UploadCount(0);
        buffer_->Draw(0);
    }
    if (SpringDebugDraw) {
        // The debug view drops z and draws each spring flat in x and y; texturing and the colour
        // stack are put back afterwards.
        device.EnableTexturing(false);
        Render::PushColor(Color(255, 255, 255, 255));
        for (const Spring& s : springs_) {
            const math::Vector3& a = nodes_[std::size_t(s.a)].position;
            const math::Vector3& b = nodes_[std::size_t(s.b)].position;
            device.DrawLine(math::Vector3(a.x, a.y, 0.0f), math::Vector3(b.x, b.y, 0.0f));
        }
        Render::PopColor();
        device.EnableTexturing(true);
    }
}
