/*
 * Turns a parsed mesh element into frames of vertex positions and plays them back as a drawable
 * triangle list. Load checks the data and sizes the buffers, after which a change of time runs
 * through UpdateFrame (time to frame and fraction), Interpolate (positions into current_) and
 * Rebuild (face normals, vertex positions and colours). Draw only uploads and draws what the last
 * Rebuild left in the vertex buffer. Texture coordinates are written once per load, because the
 * frames share them. While the state is Playing, the time and frame setters leave the geometry to
 * the next Advance.
 */
#include "scenegraph/mesh/FrameMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/FPoint.h"
#include "foundation/FileAccess.h"
#include "foundation/NumberText.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderTargetHolder.h"
#include "render/ResourceManagerImpl.h"
#include "render/Target.h"
#include "render/Texture.h"

namespace {

using Node = rapidxml::xml_node<char>;

// Durations, frame rates and normal lengths at or below this count as zero, so they are neither
// stored nor divided by.
constexpr float kTiny = 1.1920929e-7f;

// A missing attribute reads as empty text, so callers need no null check. The pointer belongs to
// the parsed document and must be copied to outlive it.
const char* AttrText(const Node* node, const char* name)
{
    const rapidxml::xml_attribute<char>* a = node->first_attribute(name);
    return a ? a->value() : "";
}

// The leading number of the text; 0 when it starts with none.
int AttrInt(const Node* node, const char* name)
{
    int value = 0;
    ScanInt(AttrText(node, name), value);
    return value;
}

float AttrFloat(const Node* node, const char* name) { return ParseFloat(AttrText(node, name)); }

// Maps 0..1 to a byte and clamps the rest: 0.5 gives 127.5, which rounds to 128. The light level
// and the alpha both go through here.
uint8_t Grey(float level)
{
    const float scaled = std::round(level * 255.0f);  // half away from zero
    // Written as a negated test so that NaN also ends up as 0 instead of reaching the cast.
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : uint8_t(scaled);
}

}  // namespace

std::unique_ptr<char[]> ReadMeshCache(const std::string& path) { return ReadWholeFile(path, nullptr, 1); }

FrameMesh::FrameMesh() = default;
FrameMesh::~FrameMesh() = default;

// Clear also wipes the name and texture id but leaves loadError_ alone, so the reason outlives the
// mesh it describes. Returns false so that Load can return the call directly.
bool FrameMesh::Refuse(const std::string& why)
{
    Clear();
    loadError_ = why;
    return false;
}

// Anything loaded before is dropped first, even if the new element turns out to be unusable. The
// order inside matters: indices are checked before anything uses them, faces get their final order
// before the texture coordinates are filled in, and the buffers are sized before the first
// Rebuild.
bool FrameMesh::Load(const Node* node)
{
    Clear();
    loadError_.clear();
    if (!node)
        return Refuse("no mesh element");
    name_ = AttrText(node, "name");

    // Corners stay signed until they have been checked, so a negative index is still recognisable.
    // A missing attribute counts as index 0.
    std::vector<int> corners;
    if (const Node* faces = node->first_node("faces")) {
        for (const Node* f = faces->first_node("face"); f; f = f->next_sibling("face")) {
            corners.push_back(AttrInt(f, "a"));
            corners.push_back(AttrInt(f, "b"));
            corners.push_back(AttrInt(f, "c"));
        }
    }
    // The texture id is optional, but the uv list is not: a mesh with frames needs one pair for
    // each vertex.
    if (const Node* texture = node->first_node("texture")) {
        textureId_ = AttrText(texture, "id");
        if (!textureId_.empty())
            texture_ = Core::resourceManager.GetTexture(textureId_);
        for (const Node* uv = texture->first_node("uv"); uv; uv = uv->next_sibling("uv"))
            texCoords_.emplace_back(AttrFloat(uv, "u"), AttrFloat(uv, "v"));
    }
    if (const Node* frames = node->first_node("frames")) {
        for (const Node* f = frames->first_node("frame"); f; f = f->next_sibling("frame")) {
            std::vector<math::Vector3> positions;
            for (const Node* v = f->first_node("vertex"); v; v = v->next_sibling("vertex"))
                positions.emplace_back(AttrFloat(v, "x"), AttrFloat(v, "y"), AttrFloat(v, "z"));
            frames_.push_back(std::move(positions));
        }
    }

    // A mesh without frames skips these checks and still loads. Its current_ stays null and its
    // buffer empty, so Rebuild and the draw methods return before they touch a face.
    if (!frames_.empty()) {
        // Everything drawn is indexed by these, so a mesh that does not fit
        // its own vertex count is refused whole.
        const std::size_t vertices = frames_[0].size();
        for (std::size_t k = 1; k < frames_.size(); ++k)
            if (frames_[k].size() != vertices)
                return Refuse("frame " + std::to_string(k) + " has " + std::to_string(frames_[k].size()) +
                              " vertices, not " + std::to_string(vertices));
        if (texCoords_.size() != vertices)
            return Refuse(std::to_string(texCoords_.size()) + " texture coordinates for " +
                          std::to_string(vertices) + " vertices");
        // Three corners were stored per face, so i / 3 recovers the face number for the message: a
        // bad corner 7 belongs to face 2.
        for (std::size_t i = 0; i < corners.size(); ++i)
            if (corners[i] < 0 || std::size_t(corners[i]) >= vertices)
                return Refuse("face " + std::to_string(i / 3) + " names vertex " + std::to_string(corners[i]) +
                              " of " + std::to_string(vertices));
    }
    faces_.reserve(corners.size() / 3);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        faces_.push_back(Face{uint32_t(corners[i]), uint32_t(corners[i + 1]), uint32_t(corners[i + 2])});

    const char* sort = AttrText(node, "u-sort");
    // The buffer follows the order of faces_, so this sort decides the order in which triangles
    // are drawn. It needs frames because only then have the corners been checked against
    // texCoords_.
    if ((std::strcmp(sort, "true") == 0 || std::strcmp(sort, "1") == 0) && !frames_.empty()) {
        // The key is the largest distance of a corner's u from zero: corners at 0.1, -0.9 and 0.4
        // give 0.9. Small keys come first.
        auto key = [this](const Face& f) {
            return std::max({std::fabs(texCoords_[f.a].first), std::fabs(texCoords_[f.b].first),
                             std::fabs(texCoords_[f.c].first)});
        };
        // Stable, so faces with equal keys keep their order from the file.
        std::stable_sort(faces_.begin(), faces_.end(),
                         [&key](const Face& l, const Face& r) { return key(l) < key(r); });
    }

    if (!frames_.empty()) {
        const std::size_t vertices = frames_[0].size();
        // Vertices are not shared between faces: each face owns three consecutive entries, which
        // lets Rebuild and FillTexCoords address them as 3 * j + corner.
        vertexBuffer_.Resize(int(faces_.size() * 3));
        scratch_.assign(vertices, math::Vector3());
        normalSums_.assign(vertices, NormalSum());
        faceNormals_.assign(faces_.size(), math::Vector3());
        FillTexCoords();
        // Frame 0 is prepared here, so a freshly loaded mesh can be drawn before its clock has
        // ever moved.
        Interpolate();
        Rebuild();
    }
    return true;
}

// Only the first mesh with a matching name is tried, and its Load result is final. An unreadable
// file, a parse error or an unknown name returns false without touching this mesh or its load
// error.
bool FrameMesh::LoadFromFile(const std::string& path, const std::string& name)
{
    std::unique_ptr<char[]> text = ReadMeshCache(path);
    if (!text)
        return false;
    rapidxml::xml_document<char> document;
    try {
        // The parser works inside the text buffer and the nodes point into it, so text must
        // outlive document. Load copies what it keeps, which lets both go at the end.
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    const Node* root = document.first_node();
    if (!root)
        return false;
    for (const Node* mesh = root->first_node("mesh"); mesh; mesh = mesh->next_sibling("mesh")) {
        if (name == AttrText(mesh, "name"))
            return Load(mesh);
    }
    return false;
}

// Puts the clock, transform, texture and lighting back to their defaults. The geometry and
// loadError_ stay as they are.
void FrameMesh::Reset()
{
    time_ = 0.0f;
    duration_ = 1.0f;
    stopFrame_ = -1;
    frame_ = 0;
    fraction_ = 0.0f;
    state_ = Rewound;
    reverse_ = false;
    name_.clear();
    textureId_.clear();
    texture_ = nullptr;
    renderTarget_ = nullptr;
    scale_ = math::Vector3(1.0f, 1.0f, 1.0f);
    rotation_ = math::Vector3();
    offset_ = math::Vector3();
    lighting_ = false;
    lightDirection_ = math::Vector3(0.0f, 0.0f, 1.0f);
    intensityLow_ = 0.0f;
    intensityHigh_ = 1.0f;
}

void FrameMesh::ClearGeometry()
{
    vertexBuffer_.Resize(0);
    scratch_.clear();
    // current_ points into frames_ or scratch_, so it must not survive them. Null is also what
    // tells Rebuild and DrawNormals that there is nothing to work on.
    current_ = nullptr;
    normalSums_.clear();
    frames_.clear();
    texCoords_.clear();
    faceNormals_.clear();
    faces_.clear();
}

void FrameMesh::Clear()
{
    Reset();
    ClearGeometry();
}

// Too small a value is ignored and the old duration stays, since GetNormalizedTime divides by it.
void FrameMesh::SetDuration(float seconds)
{
    if (seconds > kTiny)
        duration_ = seconds;
}

// The duration covers the gaps between frames, not the frames themselves: 31 frames at 30 fps last
// 1 second.
void FrameMesh::SetFrameRate(float fps)
{
    if (!frames_.empty() && fps > kTiny)
        duration_ = float(frames_.size() - 1) / fps;
}

// Seconds from one frame to the next: 5 frames over 1 second give 0.25. A single frame divides by
// zero and gives infinity, which callers here sidestep by checking the count.
float FrameMesh::GetFrameTime() const
{
    if (frames_.empty())
        return 0.0f;
    return duration_ / float(frames_.size() - 1);
}

// Outside playback this runs the whole clock step, so it can change the state too: f = 1 on a
// forward mesh makes it Ended.
void FrameMesh::SetNormalizedTime(float f)
{
    time_ = f * duration_;
    if (state_ != Playing)
        Refresh();
}

void FrameMesh::SetFrame(int index)
{
    const int count = GetFrameCount();
    index = std::clamp(index, 0, std::max(count - 1, 0));
    fraction_ = 0.0f;
    frame_ = index;
    // One frame has an infinite frame time: its only time is 0.
    time_ = count > 1 ? GetFrameTime() * float(index) : 0.0f;
    // Calls RefreshGeometry rather than Refresh, because UpdateFrame would derive the frame from
    // the time again and rounding could land it on a neighbour.
    if (state_ != Playing)
        RefreshGeometry();
}

// Only the clock and state change here; the frame and geometry follow at the next Advance. Any
// earlier stop frame is forgotten.
void FrameMesh::Play(bool rewind)
{
    state_ = Playing;
    stopFrame_ = -1;
    if (rewind)
        time_ = 0.0f;
}

// Play clears the stop frame, so the new one has to be stored after that call. Only -1 means no
// stop; other values are clamped, so -5 becomes frame 0.
void FrameMesh::PlayTo(int stopFrame, bool rewind)
{
    Play(rewind);
    if (stopFrame != -1)
        stopFrame = std::clamp(stopFrame, 0, std::max(GetFrameCount() - 1, 0));
    stopFrame_ = stopFrame;
}

void FrameMesh::Rewind()
{
    if (state_ == Rewound)
        return;
    time_ = 0.0f;
    frame_ = 0;
    fraction_ = 0.0f;
    state_ = Rewound;
    RefreshGeometry();
}

// The last frame is the end whatever the direction of play.
void FrameMesh::JumpToEnd()
{
    if (state_ == Ended)
        return;
    state_ = Ended;
    time_ = duration_;
    fraction_ = 0.0f;
    frame_ = std::max(GetFrameCount() - 1, 0);
    RefreshGeometry();
}

// Moves the time by dt and brings the geometry up to date. A mesh that is not playing costs
// nothing here and keeps its last built vertices.
void FrameMesh::Advance(float dt)
{
    if (frames_.empty() || state_ != Playing)
        return;
    time_ += reverse_ ? -dt : dt;
    Refresh();
}

void FrameMesh::Refresh()
{
    UpdateFrame();
    RefreshGeometry();
}

void FrameMesh::RefreshGeometry()
{
    Interpolate();
    Rebuild();
}

// Derives the frame and fraction from time_, then applies the end of the clip and finally the stop
// frame. With 5 frames over 1 second, time 0.6 gives 0.6 / 0.25 = 2.4, so frame 2 with fraction
// 0.4.
void FrameMesh::UpdateFrame()
{
    const int count = GetFrameCount();
    if (count == 0)
        return;
    const float frameTime = GetFrameTime();
    auto place = [&]() {
        // The frame time is infinite with a single frame, so the division below is skipped.
        if (count == 1) {
            frame_ = 0;
            fraction_ = 0.0f;
            return;
        }
        const float c = time_ / frameTime;
        const float whole = std::floor(c);
        // Rounding, a time past the end while reversed or a non-finite time
        // must not leave a frame outside the list.
        if (!(whole >= 0.0f)) {
            frame_ = 0;
            fraction_ = 0.0f;
        } else if (whole >= float(count - 1)) {
            frame_ = count - 1;
            fraction_ = 0.0f;
        } else {
            frame_ = int(whole);
            fraction_ = std::clamp(c - whole, 0.0f, 1.0f);
        }
    };
    // The end depends on direction: reversed play finishes at time 0, forward play at the
    // duration. Both pin the time there, so overshoot from a large dt is not kept.
    if (reverse_) {
        if (time_ <= 0.0f) {
            frame_ = 0;
            fraction_ = 0.0f;
            time_ = 0.0f;
            state_ = Ended;
        } else {
            place();
        }
    } else {
        if (time_ >= duration_) {
            frame_ = count - 1;
            fraction_ = 0.0f;
            time_ = duration_;
            state_ = Ended;
        } else {
            place();
        }
    }
    // Runs last, so it can replace Ended: forward play to the last frame finishes as Stopped.
    if (stopFrame_ != -1) {
        const int stop = std::clamp(stopFrame_, 0, count - 1);
        // Forward play stops on reaching the frame; reversed play stops only once it has dropped
        // below it, so that the blend down to the frame is shown first. Reversed with stop 2,
        // position 2.3 plays on, while 1.9 snaps back to 2.
        if (reverse_ ? frame_ < stop : frame_ >= stop) {
            fraction_ = 0.0f;
            frame_ = stop;
            state_ = Stopped;
            time_ = count > 1 ? frameTime * float(stop) : 0.0f;
        }
    }
}

// Sets current_ to the positions to show. On a whole frame it points straight at the stored frame
// and copies nothing; otherwise it blends into scratch_, so frames_ is never changed by playback.
void FrameMesh::Interpolate()
{
    if (frames_.empty())
        return;
    const int last = GetFrameCount() - 1;
    const int k = std::clamp(frame_, 0, last);
    // The last frame has no successor to blend with, so its fraction is ignored.
    if (fraction_ == 0.0f || k == last) {
        current_ = frames_[std::size_t(k)].data();
        return;
    }
    const std::vector<math::Vector3>& from = frames_[std::size_t(k)];
    const std::vector<math::Vector3>& to = frames_[std::size_t(k) + 1];
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        scratch_[i].x = from[i].x + (to[i].x - from[i].x) * fraction_;
        scratch_[i].y = from[i].y + (to[i].y - from[i].y) * fraction_;
        scratch_[i].z = from[i].z + (to[i].z - from[i].z) * fraction_;
    }
    current_ = scratch_.data();
}

// Expands the per-vertex coordinates to the three corners of each face. It must run again if the
// order of faces_ changes, as Rebuild never writes u and v.
void FrameMesh::FillTexCoords()
{
    std::vector<Render::Vertex>& out = vertexBuffer_.GetVertices();
    for (std::size_t j = 0; j < faces_.size() && 3 * j + 2 < out.size(); ++j) {
        const uint32_t corner[3] = {faces_[j].a, faces_[j].b, faces_[j].c};
        for (int n = 0; n < 3; ++n) {
            out[3 * j + n].u = texCoords_[corner[n]].first;
            out[3 * j + n].v = texCoords_[corner[n]].second;
        }
    }
}

// Writes positions and colours for the current frame into the buffer, along with one normal per
// face. Colours start as opaque white and are replaced only with lighting on, which also undoes an
// earlier SetAlpha.
void FrameMesh::Rebuild()
{
    if (!current_)
        return;
    std::vector<Render::Vertex>& out = vertexBuffer_.GetVertices();
    if (out.size() < faces_.size() * 3)
        return;
    const math::Vector3* p = current_;
    for (std::size_t j = 0; j < faces_.size(); ++j) {
        const Face& f = faces_[j];
        math::Vector3 n = math::Cross(p[f.b] - p[f.a], p[f.c] - p[f.a]);
        const float length = n.Length();
        // A face with no area has no direction; its near-zero normal is kept as it is rather than
        // divided by zero.
        if (length > kTiny)
            n /= length;
        faceNormals_[j] = n;
        const uint32_t corner[3] = {f.a, f.b, f.c};
        for (int c = 0; c < 3; ++c) {
            Render::Vertex& v = out[3 * j + c];
            v.x = p[corner[c]].x;
            v.y = p[corner[c]].y;
            v.z = p[corner[c]].z;
            v.color = 0xFFFFFFFFu;
        }
    }
    // Smooth shading: each vertex takes the average of the unit normals of the faces that use it.
    // The sums persist between calls, so they are cleared first.
    if (lighting_) {
        for (NormalSum& s : normalSums_)
            s = NormalSum();
        for (std::size_t j = 0; j < faces_.size(); ++j) {
            for (uint32_t corner : {faces_[j].a, faces_[j].b, faces_[j].c}) {
                normalSums_[corner].sum += faceNormals_[j];
                ++normalSums_[corner].count;
            }
        }
        for (NormalSum& s : normalSums_)
            if (s.count > 0)
                s.sum /= float(s.count);
        for (std::size_t j = 0; j < faces_.size(); ++j) {
            const uint32_t corner[3] = {faces_[j].a, faces_[j].b, faces_[j].c};
            for (int c = 0; c < 3; ++c) {
                // The absolute value lights both sides of a face alike, so the sign of the light
                // direction has no effect. The averaged normal is not normalised again, so a
                // vertex on a sharp crease gets a weaker facing.
                const float facing = std::fabs(math::Dot(normalSums_[corner[c]].sum, lightDirection_));
                // Facing 0 gives the low intensity and 1 the high one. With a range of 0.2 to 1,
                // facing 0.5 gives 0.6, a grey of 153.
                const uint32_t g = Grey(intensityLow_ + facing * (intensityHigh_ - intensityLow_));
                out[3 * j + c].color = 0xFF000000u | g << 16 | g << 8 | g;
            }
        }
    }
    vertexBuffer_.SetDirty(true);
}

void FrameMesh::SetAlpha(float alpha)
{
    const uint32_t a = Grey(alpha);
    for (Render::Vertex& v : vertexBuffer_.GetVertices())
        v.color = (v.color & 0x00FFFFFFu) | a << 24;
    vertexBuffer_.SetDirty(true);
}

math::Matrix FrameMesh::GetWorldMatrix() const
{
    return math::Matrix::Scaling(scale_) * math::Matrix::RotationX(rotation_.x) * math::Matrix::RotationY(rotation_.y) *
           math::Matrix::RotationZ(rotation_.z) * math::Matrix::Translation(offset_);
}

// The texture is asked for again by the id read at load. If that returns null, Draw does nothing
// unless a render target is set.
void FrameMesh::ReloadTexture()
{
    if (!texture_)
        return;
    texture_->Release();
    texture_ = Core::resourceManager.GetTexture(textureId_);
    if (texture_)
        texture_->Upload(true);
}

// Puts the matrix mode and world matrix back afterwards, but leaves its texture or target bound.
void FrameMesh::Draw()
{
    if (frames_.empty() || (!renderTarget_ && !texture_) || vertexBuffer_.GetVertexCount() == 0)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    // A mesh loaded before the device (or under an earlier window) has no
    // device buffer of the current one yet.
    if (vertexBuffer_.GetDeviceBuffer() == 0 ||
        vertexBuffer_.GetDeviceBufferGeneration() != device.GetDeviceGeneration())
        vertexBuffer_.Resize(vertexBuffer_.GetVertexCount());

    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(GetWorldMatrix());

    bool padded = false;
    if (renderTarget_) {
        renderTarget_->Bind(0);
        padded = renderTarget_->IsScaled();
    } else {
        texture_->Bind(0, 0);
        padded = texture_->HasUVScale();
    }
    std::vector<Render::Vertex>& vertices = vertexBuffer_.GetVertices();
    if (padded) {
        // The uploaded copy samples only the used part of the padded picture;
        // the array itself keeps the file's coordinates.
        padded_ = vertices;
        for (Render::Vertex& v : vertices) {
            FPoint uv(v.u, v.v);
            if (renderTarget_)
                renderTarget_->ScalePoint(uv);
            else
                texture_->ScaleUV(uv);
            v.u = uv.x;
            v.v = uv.y;
        }
        vertexBuffer_.UploadCount(vertexBuffer_.GetVertexCount());
        // Swapping the unscaled copy back must wait until after the upload. Without it, every draw
        // would scale the coordinates once more.
        vertices.swap(padded_);
    } else {
        vertexBuffer_.UploadCount(vertexBuffer_.GetVertexCount());
    }
    vertexBuffer_.Draw(vertexBuffer_.GetVertexCount());

    device.PopMatrix();
    device.SetMatrixMode(mode);
}

// Draws x in red, y in green and z in blue from the mesh's origin, on top of the scene. Depth
// testing and texturing are switched on at the end, whatever they were before.
void FrameMesh::DrawAxes(float length)
{
    Render::RenderDeviceImpl& device = *Render::device;
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(GetWorldMatrix());
    const uint32_t color = device.GetColorARGB();
    device.EnableDepthTest(false);
    device.EnableTexturing(false);
    const math::Vector3 origin;
    device.SetColorARGB(0xFFFF0000u);
    device.DrawLine(origin, math::Vector3(length, 0, 0));
    device.SetColorARGB(0xFF00FF00u);
    device.DrawLine(origin, math::Vector3(0, length, 0));
    device.SetColorARGB(0xFF0000FFu);
    device.DrawLine(origin, math::Vector3(0, 0, length));
    device.EnableTexturing(true);
    device.EnableDepthTest(true);
    device.SetColorARGB(color);
    device.PopMatrix();
    device.SetMatrixMode(mode);
}

// Draws a white line from the centre of each face along its normal, using the normals of the last
// Rebuild. The length of 0.25 is in mesh units, so the world scale stretches it.
void FrameMesh::DrawNormals()
{
    if (!current_)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    const int mode = device.GetMatrixMode();
    device.SetMatrixMode(Render::MATRIX_WORLD);
    device.PushMatrix();
    device.LoadMatrix(GetWorldMatrix());
    const uint32_t color = device.GetColorARGB();
    const bool lit = device.IsLightingEnabled();
    device.EnableLighting(false);
    device.EnableTexturing(false);
    device.SetColorARGB(0xFFFFFFFFu);
    for (std::size_t j = 0; j < faces_.size(); ++j) {
        const Face& f = faces_[j];
        const math::Vector3 centre = (current_[f.a] + current_[f.b] + current_[f.c]) / 3.0f;
        device.DrawLine(centre, centre + faceNormals_[j] * 0.25f);
    }
    device.EnableTexturing(true);
    device.EnableLighting(lit);
    device.SetColorARGB(color);
    device.PopMatrix();
    device.SetMatrixMode(mode);
}
