/*
 * Reads a morph from XML or from a twin's bytes into a Description, builds two matching vertex
 * grids from it, and draws one picture turning into the other. SetProgress moves one set of draw
 * vertices from the source places to the destination places, straight or along a spline, and sets
 * the blend alpha. Draw then draws those same vertices up to twice, once with each picture's
 * texture coordinates. The draw vertices live in a plain vector until the first Draw moves them
 * into a device buffer, and DrawData gives whichever is current. The clock runs only after Start.
 */
#include "game/decorations/Morpher.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "foundation/MathUtils.h"
#include "foundation/NumberText.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlAttributes.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace {

using Node = rapidxml::xml_node<char>;

// What a target is cleared to before the morph is drawn into it.
const Color kTargetClearColor(0x00000000u);

// The smallest vertex record of a twin: two empty places and two floats.
constexpr std::size_t kMinVertexRecord = 10;

bool NameIs(const Node* node, const char* name)
{
    // The node type is not checked here; ParseXml checks it before calling.
    return std::string_view(node->name(), node->name_size()) == name;
}

std::string Attr(const Node* node, const char* name) { return Xml::RapidReadString(node, name); }

bool IsOneOrTrue(const std::string& text) { return text == "1" || text == "true"; }

// x, y and, when given, z of a place text; false without x and y.
bool ReadPlace(const std::string& text, Render::Vertex& vertex, bool keepZ)
{
    std::vector<std::string> fields;
    SplitFields(fields, text, ",");
    if (fields.size() < 2)
        return false;
    vertex.x = ParseFloat(fields[0]);
    vertex.y = ParseFloat(fields[1]);
    // The XML reader keeps a third field, the binary reader does not: "3,4,5" has z 5 in one and 0
    // in the other. Further fields are ignored.
    vertex.z = keepZ && fields.size() > 2 ? ParseFloat(fields[2]) : 0.0f;
    return true;
}

bool ReadPosition(const std::string& text, FPoint& position)
{
    std::vector<std::string> fields;
    SplitFields(fields, text, ",");
    // Checked before the assignment, so a bad text leaves the position as it was.
    if (fields.size() < 2)
        return false;
    position = FPoint(ParseFloat(fields[0]), ParseFloat(fields[1]));
    return true;
}

// One vertex of the file with its place in both pictures. The "indices" of a triangle count these,
// from 0.
struct GridPoint {
    Render::Vertex source;  // u, v: the path parameters p, q
    Render::Vertex destination;
};

// Appends the three corners of an "indices" text; false, with the reason,
// for too few fields or an index naming no vertex.
bool AddTriangle(const std::string& text, const std::vector<GridPoint>& points, Morpher::Description& d,
                 std::string& error)
{
    std::vector<std::string> fields;
    SplitFields(fields, text, ",");
    if (fields.size() < 3) {
        error = "a triangle \"" + text + "\" without three indices";
        return false;
    }
    for (int corner = 0; corner < 3; ++corner) {
        int k = 0;
        ScanInt(fields[std::size_t(corner)], k);
        // The sign is tested first, as a negative index would become a huge unsigned one. With 4
        // vertices the good indices are 0 to 3.
        if (k < 0 || std::size_t(k) >= points.size()) {
            error = "a triangle index " + std::to_string(k) + " outside its " + std::to_string(points.size()) +
                    " vertices";
            return false;
        }
        // Both lists grow together, so entry i of one is the same corner as entry i of the other,
        // which Build relies on. A vertex shared by two triangles is stored twice. After a bad
        // index the corners already added stay in the description, which the callers then discard.
        d.sourceList.push_back(points[std::size_t(k)].source);
        d.destinationList.push_back(points[std::size_t(k)].destination);
    }
    return true;
}

// The engine's ease curve with 0.3 of easing at both ends, its constant
// folded as 1 / 1.4 so that the curve stays symmetric in floats: 0.5 gives
// exactly 0.5 (and an alpha of 128).
float Smooth(float t)
{
    constexpr float in = 0.3f;
    constexpr float g = 1.0f / 1.4f;
    // The pieces meet in value and slope: at 0.3 both the first and the middle one give about
    // 0.214, at 0.7 the middle and the last give about 0.786. Changing one of them alone would
    // make the motion jump.
    if (t < in)
        return t * t * g / in;
    if (t <= 1.0f - in)
        return g * (2.0f * t - in);
    return 1.0f - (1.0f - t) * (1.0f - t) * g / in;
}

bool CheckPictures(const Morpher::Description& d, std::string& error)
{
    // With both transparent there would be nothing to draw, and Build would have no picture to
    // take its size from.
    if (d.transparentSource && d.transparentDestination) {
        error = "both pictures transparent";
        return false;
    }
    return true;
}

}  // namespace

// --- binary reads ---

bool MorphBinaryReader::ReadInt32(int32_t& value)
{
    // Tested before the position moves, so a failed read consumes nothing and leaves the value
    // alone.
    if (Left() < 4)
        return false;
    // Read as unsigned bytes: a plain char of 0x80 or more could be negative and would spill ones
    // into the higher bytes.
    const auto* b = reinterpret_cast<const unsigned char*>(data_ + position_);
    value = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    position_ += 4;
    return true;
}

bool MorphBinaryReader::ReadFloat(float& value)
{
    int32_t bits = 0;
    if (!ReadInt32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool MorphBinaryReader::ReadByte(uint8_t& value)
{
    if (Left() < 1)
        return false;
    value = uint8_t(data_[position_++]);
    return true;
}

bool MorphBinaryReader::ReadString(std::string& value)
{
    uint8_t length = 0;
    // The length is looked at before it is consumed: a length of 5 needs 6 bytes left, itself
    // included. A string cut short therefore leaves the reader where it was.
    if (Left() < 1 || std::size_t(uint8_t(data_[position_])) + 1 > Left())
        return false;
    ReadByte(length);
    value.assign(data_ + position_, length);
    position_ += length;
    return true;
}

// --- readers ---

bool Morpher::ParseXml(const Node* element, Description& d, std::string& error)
{
    // Starts from a fresh description, since the triangle lists are only ever appended to and
    // would keep the corners of an earlier parse.
    d = Description();
    d.lifetime = ParseFloat(Attr(element, "lifetime"));
    d.sourceFading = Attr(element, "source_fading") == "1";
    d.flipHorizontal = Attr(element, "flip_h") == "1";
    d.flipVertical = Attr(element, "flip_v") == "1";
    // Smoothing is on unless the attribute is there with something other than "1". TwinWriter's
    // side must follow the same rule.
    d.timeSmoothing = !Xml::RapidHasAttr(element, "time_smoothing") || Attr(element, "time_smoothing") == "1";
    const std::string position = Attr(element, "position");
    if (!ReadPosition(position, d.position)) {
        error = "a position \"" + position + "\" without two fields";
        return false;
    }
    d.transparentSource = IsOneOrTrue(Attr(element, "transparent_src"));
    d.transparentDestination = IsOneOrTrue(Attr(element, "transparent_dst"));
    // A transparent picture keeps no texture id, and the twin leaves the string out as well.
    if (!d.transparentSource)
        d.sourceTextureId = Attr(element, "src_texture_id");
    if (!d.transparentDestination)
        d.destinationTextureId = Attr(element, "dst_texture_id");
    if (!CheckPictures(d, error))
        return false;

    // All vertices first, as the twin holds them, so both forms take the same indices.
    std::vector<GridPoint> points;
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element || !NameIs(child, "vertex"))
            continue;
        GridPoint point;
        const std::string src = Attr(child, "src");
        const std::string dst = Attr(child, "dst");
        if (!ReadPlace(src, point.source, true) || !ReadPlace(dst, point.destination, true)) {
            error = "a vertex place \"" + src + "\" / \"" + dst + "\" without two fields";
            return false;
        }
        // u and v carry the path parameters only as far as Build, which reads them there and puts
        // real texture coordinates into the grids.
        point.source.u = ParseFloat(Attr(child, "p"));
        point.source.v = ParseFloat(Attr(child, "q"));
        points.push_back(point);
    }
    // A second pass, so a triangle may stand before the vertices it names.
    for (const Node* child = element->first_node(); child; child = child->next_sibling()) {
        if (child->type() != rapidxml::node_element || !NameIs(child, "triangle"))
            continue;
        if (!AddTriangle(Attr(child, "indices"), points, d, error))
            return false;
    }
    return true;
}

std::shared_ptr<Morpher> Morpher::CreateFromXml(const Node* element, std::string& error)
{
    Description description;
    if (!ParseXml(element, description, error))
        return nullptr;
    // The constructor looks up the textures; ParseXml alone does not, which lets the twin writer
    // use it as a mere check.
    return std::make_shared<Morpher>(description);
}

// Expects the reader just past the morph's name and takes the fields in the order WriteRecord put
// them. After a failure the reader stands somewhere inside the record, so the caller cannot go on
// to the next one.
bool Morpher::ParseBinary(MorphBinaryReader& r, Description& d, std::string& error)
{
    d = Description();
    // Set in advance, so each plain "return false" after a failed read already carries its reason;
    // other failures overwrite it.
    error = "a record cut short";
    uint8_t flag = 0;
    if (!r.ReadByte(flag))
        return false;
    d.transparentSource = flag != 0;
    // Whether the string is there at all depends on the flag before it: a transparent picture has
    // none, and reading one would shift all that follows.
    if (!d.transparentSource && !r.ReadString(d.sourceTextureId))
        return false;
    if (!r.ReadByte(flag))
        return false;
    d.transparentDestination = flag != 0;
    if (!d.transparentDestination && !r.ReadString(d.destinationTextureId))
        return false;
    uint8_t flags[4] = {};
    // The order of the flags in the twin is source fading, horizontal flip, vertical flip, time
    // smoothing.
    if (!r.ReadFloat(d.lifetime) || !r.ReadByte(flags[0]) || !r.ReadByte(flags[1]) || !r.ReadByte(flags[2]) ||
        !r.ReadByte(flags[3]))
        return false;
    d.sourceFading = flags[0] != 0;
    d.flipHorizontal = flags[1] != 0;
    d.flipVertical = flags[2] != 0;
    d.timeSmoothing = flags[3] != 0;
    std::string text;
    if (!r.ReadString(text))
        return false;
    if (!ReadPosition(text, d.position)) {
        error = "a position \"" + text + "\" without two fields";
        return false;
    }
    if (!CheckPictures(d, error))
        return false;

    int32_t count = 0;
    if (!r.ReadInt32(count))
        return false;
    // Bounds the allocation below by what the file can hold: with 95 bytes left, at most 9
    // vertices of 10 bytes or more. Dividing what is left, rather than multiplying the count,
    // cannot overflow.
    if (count > 0 && std::size_t(count) > r.Left() / kMinVertexRecord) {
        error = "a vertex count " + std::to_string(count) + " beyond the file";
        return false;
    }
    // A negative count gives no vertices, and then a triangle has no index it could name.
    std::vector<GridPoint> points(std::size_t(std::max(count, 0)));
    for (GridPoint& point : points) {
        std::string source;
        std::string destination;
        if (!r.ReadString(source) || !r.ReadFloat(point.source.u) || !r.ReadFloat(point.source.v) ||
            !r.ReadString(destination))
            return false;
        if (!ReadPlace(source, point.source, false) || !ReadPlace(destination, point.destination, false)) {
            error = "a vertex place \"" + source + "\" / \"" + destination + "\" without two fields";
            return false;
        }
    }
    error = "a record cut short";
    if (!r.ReadInt32(count))
        return false;
    // A triangle is one string and takes at least its length byte.
    if (count > 0 && std::size_t(count) > r.Left()) {
        error = "a triangle count " + std::to_string(count) + " beyond the file";
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        error = "a record cut short";
        if (!r.ReadString(text) || !AddTriangle(text, points, d, error))
            return false;
    }
    // Takes back the reason set in advance.
    error.clear();
    return true;
}

std::shared_ptr<Morpher> Morpher::ReadBinary(MorphBinaryReader& reader, std::string& error)
{
    Description description;
    if (!ParseBinary(reader, description, error))
        return nullptr;
    return std::make_shared<Morpher>(description);
}

// --- construction ---

Morpher::Morpher(const std::string& sourceTextureId, bool transparentSource, const std::string& destinationTextureId,
                 bool transparentDestination, const std::vector<Render::Vertex>& sourceList,
                 const std::vector<Render::Vertex>& destinationList, float lifetime_, bool sourceFading,
                 bool flipHorizontal, bool flipVertical, bool timeSmoothing, const FPoint& position)
    : sourceTextureId_(sourceTextureId),
      destinationTextureId_(destinationTextureId),
      transparentSource_(transparentSource),
      transparentDestination_(transparentDestination),
      sourceFading_(sourceFading),
      flipHorizontal_(flipHorizontal),
      flipVertical_(flipVertical),
      timeSmoothing_(timeSmoothing)
{
    lifetime = lifetime_;
    x = position.x;
    y = position.y;
    // Runs forward but stands still: SetProgress and Update return at once until Start sets the
    // morph active. Draw looks at visibility only, so before that it draws the vertices at their
    // source places.
    direction = 1;
    active = false;
    cycled = false;
    Build(sourceList, destinationList);
}

Morpher::Morpher(const Description& d)
    : Morpher(d.sourceTextureId, d.transparentSource, d.destinationTextureId, d.transparentDestination, d.sourceList,
              d.destinationList, d.lifetime, d.sourceFading, d.flipHorizontal, d.flipVertical, d.timeSmoothing,
              d.position)
{
}

Morpher::~Morpher() = default;

void Morpher::Build(const std::vector<Render::Vertex>& sourceList, const std::vector<Render::Vertex>& destinationList)
{
    if (!transparentSource_)
        sourceTexture_ = Core::resourceManager.GetTexture(sourceTextureId_);
    if (!transparentDestination_)
        destinationTexture_ = Core::resourceManager.GetTexture(destinationTextureId_);
    // One picture sets the scale of both grids: the source, or the destination when the source is
    // transparent. A texture that was not found counts as one pixel, which keeps the sums below
    // defined.
    const Render::Texture* reference = transparentSource_ ? destinationTexture_ : sourceTexture_;
    textureRect_ = reference ? reference->GetRect() : IRect(0, 0, 1, 1);
    allocatedRect_ = reference ? reference->GetAllocatedRect() : IRect(0, 0, 1, 1);

    const int w = textureRect_.width;
    const int h = textureRect_.height;
    // Stretches pixel places 0 to w - 1 to span w - 0.5 pixels; a picture one pixel wide would
    // divide by zero. With w = 100, x runs from 0.5 to 100 after the shift below, and with h =
    // 100, y runs from 0 to 99.5.
    const float kx = w > 1 ? (float(w) - 0.5f) / float(w - 1) : 1.0f;
    const float ky = h > 1 ? (float(h) - 0.5f) / float(h - 1) : 1.0f;
    // A picture that was not found has no allocated size.
    const float aw = float(std::max(allocatedRect_.width, 1));
    const float ah = float(std::max(allocatedRect_.height, 1));
    // x is moved by half a pixel and y is not: the flips mirror within these ranges.
    const auto adjust = [&](Render::Vertex v) {
        v.x = v.x * kx + 0.5f;
        v.y = v.y * ky;
        // Divided by the allocated size, which may be larger than the picture: x = 100 in a
        // texture 128 wide gives u = 0.78125. This overwrites p and q in the copy; the path loop
        // below takes them from the caller's list.
        v.u = v.x / aw;
        v.v = v.y / ah;
        return v;
    };
    // Grids, paths and draw vertices all get this one length, so SetProgress can use the same
    // index in each of them.
    const std::size_t count = std::min(sourceList.size(), destinationList.size());
    sourceGrid_.reserve(count);
    destinationGrid_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        sourceGrid_.push_back(adjust(sourceList[i]));
        destinationGrid_.push_back(adjust(destinationList[i]));
    }
    drawVertices_ = sourceGrid_;
    paths_.resize(count);

    for (std::size_t i = 0; i < count; ++i) {
        const float p = sourceList[i].u;
        const float q = sourceList[i].v;
        // No keys are added, and an empty path tells SetProgress to move this vertex in a straight
        // line.
        if (p == 0.0f && q == 0.0f)
            continue;
        const FPoint s(sourceGrid_[i].x, sourceGrid_[i].y);
        const FPoint e(destinationGrid_[i].x, destinationGrid_[i].y);
        const FPoint d = e - s;
        // The route turned by a quarter, with the same length, so q is a fraction of the route's
        // length, as p is. For a route from (0,0) to (100,0) it is (0,-100).
        const FPoint across(d.y, -d.x);
        SplinePath<FPoint> path;
        path.addKey(s);
        // Only for the tangents. With that route, p = 0.5 and q = 0.1, the middle key is first at
        // (50,-20).
        path.addKey(s + d * p + across * (2.0f * q));
        path.addKey(e);
        path.CalculateGradient(false);
        // The curve passes q across the route; its tangents aim at 2q.
        std::vector<SplineKey<FPoint>> keys = path.keys();
        // In the same example the middle key moves back to (50,-10) and keeps the tangents worked
        // out for (50,-20). The keys are then added without CalculateGradient, which would work
        // the tangents out again from the new place.
        keys[1].value = s + d * p + across * q;
        for (const SplineKey<FPoint>& key : keys)
            paths_[i].addKey(key);
    }
}

// --- the clock ---

void Morpher::Start()
{
    direction = 1;
    // Must come before SetProgress, which does nothing on an inactive morph.
    active = true;
    SetProgress(0.0f);
}

void Morpher::SetProgress(float t)
{
    if (!active)
        return;
    // Time and shape part here: clock_ and time_ keep the even time, progress_ and alpha_ the
    // eased one. At t = 0.2 with smoothing, progress is about 0.095 and alpha 24, while time_ is a
    // fifth of the lifetime. Update goes on from time_, so the easing is not applied to its own
    // result.
    t = ClampFloat01(t);
    progress_ = timeSmoothing_ ? Smooth(t) : t;
    alpha_ = math::Round(progress_ * 255.0f);
    clock_ = t;
    time_ = lifetime * t;
    // Either the vector or the device buffer's vertices. Only positions are written; texture
    // coordinates and colour are set by DrawPass, which also uploads.
    Render::Vertex* out = DrawData();
    const std::size_t count = sourceGrid_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Render::Vertex& s = sourceGrid_[i];
        const Render::Vertex& d = destinationGrid_[i];
        if (!paths_[i].keys().empty()) {
            const FPoint place = paths_[i].getGlobalFrame(progress_);
            out[i].x = place.x;
            out[i].y = place.y;
        } else if (progress_ <= 0.0f) {
            out[i].x = s.x;
            out[i].y = s.y;
        } else if (progress_ >= 1.0f) {
            // Taken directly, because s + 1 * (d - s) may round to something slightly off d.
            out[i].x = d.x;
            out[i].y = d.y;
        } else {
            out[i].x = s.x + progress_ * (d.x - s.x);
            out[i].y = s.y + progress_ * (d.y - s.y);
        }
    }
}

float Morpher::GetProgress() const
{
    // The even time, not the eased progress. Without a usable lifetime time_ cannot be divided, so
    // the last t given to SetProgress is returned.
    return lifetime > 0.0f && std::isfinite(lifetime) ? time_ / lifetime : clock_;
}

void Morpher::Update(float dt)
{
    if (!active)
        return;
    // Written as a negation so that a lifetime that is not a number lands here too, along with
    // zero, negative and infinite ones.
    if (!(lifetime > 0.0f) || !std::isfinite(lifetime)) {
        // Nothing to divide by: the morph is at the end of its direction.
        SetProgress(direction >= 0 ? 1.0f : 0.0f);
        return;
    }
    float newTime = time_ + dt * float(direction);
    // With lifetime 2, time 1.9 and dt 0.3, the new time 2.2 is cut to 2; a cycled morph turns
    // round there and loses the extra 0.2. One that is not cycled stays active and is held at its
    // end by later updates.
    if (newTime < 0.0f || newTime > lifetime) {
        if (cycled)
            direction = -direction;
        newTime = ClampFloat(newTime, 0.0f, lifetime);
    }
    SetProgress(newTime / lifetime);
}

// --- drawing ---

Render::Vertex* Morpher::DrawData() { return drawBuffer_ ? drawBuffer_->GetVertices().data() : drawVertices_.data(); }

const Render::Vertex& Morpher::GetDrawVertex(int i) const
{
    // The index is not checked. The first Draw empties the vector, so a reference taken before it
    // must not be kept across it.
    return drawBuffer_ ? drawBuffer_->GetVertices()[std::size_t(i)] : drawVertices_[std::size_t(i)];
}

// Draws the current positions with one picture: the grid gives only the texture coordinates. A
// render target, when set, takes the place of the texture. Draw must have made the device buffer
// before this is called.
void Morpher::DrawPass(Render::RenderTargetHolder* target, Render::Texture* texture,
                       const std::vector<Render::Vertex>& grid, uint32_t alpha)
{
    Render::Target* bound = nullptr;
    if (target) {
        target->Bind(0);
        bound = target->EnsureTarget();
    } else if (texture) {
        texture->Bind(0, 0);
    }
    // Alpha in the top byte over white: 128 gives 0x80FFFFFF. A value above 255 would lose its
    // upper bits in the shift.
    const uint32_t color = alpha << 24 | 0x00FFFFFFu;
    Render::Vertex* out = drawBuffer_->GetVertices().data();
    const std::size_t count = grid.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Scaled in a copy, so the grid keeps its own coordinates and the scaling does not build
        // up from frame to frame.
        FPoint uv(grid[i].u, grid[i].v);
        if (bound)
            bound->ScalePoint(uv);
        else if (!target && texture)
            texture->ScaleUV(uv);
        out[i].u = uv.x;
        out[i].v = uv.y;
        out[i].color = color;
    }
    // The current alpha is in the vertex colours already: a plain draw, which
    // copies nothing.
    drawBuffer_->UploadCount(0);
    if (drawBuffer_->GetVertexCount() != 0)
        drawBuffer_->Draw(0);
}

void Morpher::Draw()
{
    if (!visible || sourceGrid_.empty())
        return;
    if (!drawBuffer_) {
        // The device buffer is made here, on the main thread.
        drawBuffer_ = std::make_unique<VertexBuffer>();
        // The size and contents are taken before the vector is emptied below; from then on
        // DrawData points into the buffer. The positions of the last SetProgress are carried over.
        drawBuffer_->Resize(int(drawVertices_.size()));
        drawBuffer_->SetVertices(drawVertices_.data());
        std::vector<Render::Vertex>().swap(drawVertices_);
    }
    Render::RenderDeviceImpl& device = *Render::device;
    // The caller's matrix mode is kept and put back at the end. The pop comes before that, because
    // the push was made on the world matrix.
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.Translate(math::Vector3(x, y, 0.0f));
    const float w = float(textureRect_.width);
    const float h = float(textureRect_.height);
    if (flipHorizontal_) {
        // Mirrors x to w + 0.5 - x: with w = 100 the ends 0.5 and 100 change places, so the
        // flipped picture covers the same pixels. Both offsets depend on the way Build adjusts the
        // vertices.
        device.Translate(math::Vector3(w + 0.5f, 0.0f, 0.0f));
        device.Scale(-1.0f, 1.0f, 1.0f);
    }
    if (flipVertical_) {
        // Mirrors y to h - 0.5 - y, which swaps 0 and 99.5 when h = 100.
        device.Translate(math::Vector3(0.0f, h - 0.5f, 0.0f));
        device.Scale(1.0f, -1.0f, 1.0f);
    }
    const uint32_t current = device.GetColorARGB() >> 24;
    if (!transparentSource_) {
        // With source fading the source stays full through the first half and fades in the second:
        // alpha_ 127 gives 255, 192 gives 126, 255 gives 0. Without it the source stays full and
        // the destination is simply drawn over it.
        const int alpha = sourceFading_ ? 255 - std::max(0, 2 * alpha_ - 255) : 255;
        DrawPass(sourceTarget_, sourceTexture_, sourceGrid_, uint32_t(alpha) * current / 255);
    }
    if (!transparentDestination_) {
        // The other half of the crossfade: the destination comes in twice as fast and is full from
        // alpha_ 128 on, just as the source starts to go. So one of the two is at full strength,
        // or within one step of it, at each moment.
        const int alpha = sourceFading_ ? std::min(2 * alpha_, 255) : alpha_;
        // Weighted by the alpha of the device's current colour: 128 under a current alpha of 128
        // gives 64.
        DrawPass(destinationTarget_, destinationTexture_, destinationGrid_, uint32_t(alpha) * current / 255);
    }
    device.PopMatrix();
    device.SetMatrixMode(mode);
}

void Morpher::DrawToTarget(Render::RenderTargetHolder& target)
{
    target.BeginRender(kTargetClearColor);
    // Draws at the morph's own x and y, also inside the target.
    Draw();
    target.EndRender();
}

void Morpher::UploadTextures()
{
    // A transparent picture has no texture to upload. ReleaseTextures makes the same choice, so
    // the two calls stay paired for each texture id.
    if (!transparentSource_)
        Core::resourceManager.UploadResource(sourceTextureId_);
    if (!transparentDestination_)
        Core::resourceManager.UploadResource(destinationTextureId_);
}

void Morpher::ReleaseTextures()
{
    if (!transparentSource_)
        Core::resourceManager.ReleaseResource(sourceTextureId_);
    if (!transparentDestination_)
        Core::resourceManager.ReleaseResource(destinationTextureId_);
}
