/*
 * Loads a faerie's skeleton from XML, poses its bones and cloths, and draws them. LoadFiles reads
 * the base file, which defines cloths, bones, links and morphers, and then three more files that
 * fill the other params. A param is one of four sets of joint, picture and scale per bone;
 * srcParam, dstParam and progress describe the move between two of them. In each frame the bones'
 * angles come first, then UpdateCloth pins the cloth nodes to them, and Draw walks the list chosen
 * by the root's current param. Bones, anchors and draw items hold raw pointers into the skeleton's
 * own containers, so the bone vector must not grow once it is linked.
 */
#include "game/faerie/model/FaerieSkeleton.h"

#include <cstring>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Message.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlAttributes.h"
#include "game/faerie/model/FaerieMimicsReader.h"
#include "game/faerie/model/FaerieXml.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "particles/MorphSeam.h"
#include "render/ColorStack.h"
#include "render/Draw2D.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

using namespace faeriexml;

namespace {

float Radians(float degrees) { return degrees / 180.0f * math::Pi; }

// The first of the pair for t <= 0, the second for t >= 1.
math::Vector3 LerpClamped(const math::Vector3& a, const math::Vector3& b, float t)
{
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return math::Lerp(a, b, t);
}

bool ValidParam(int p) { return p >= 0 && p < 4; }
// Keeps every index into the four params in range; an unknown param reads as param 0.
int SafeParam(int p) { return ValidParam(p) ? p : 0; }

Render::Texture* BilinearTexture(const std::string& id)
{
    if (id.empty())
        return nullptr;
    return Core::resourceManager.GetTexture(id, true);
}

int FadeMode(const char* text)
{
    if (!text)
        return 0;
    if (std::strcmp(text, "fadein") == 0)
        return 1;
    if (std::strcmp(text, "fadeout") == 0)
        return 2;
    return 0;
}

// A number of a field that ends where the field does: read from a copy of
// its own, as strtof would read on past the field's end into the next.
float FieldFloat(const char* begin, const char* end)
{
    char copy[64];
    const std::size_t length = static_cast<std::size_t>(end - begin);
    // A length of 64 would leave no room for the terminator, so it already takes the string path.
    if (length >= sizeof copy)
        return ParseFloat(std::string(begin, end));
    std::memcpy(copy, begin, length);
    copy[length] = '\0';
    return ParseFloat(copy);
}

// Four points "x,y,z" cut at ';' and blanks; false with fewer than four.
// Walked in place: a skeleton's anchors hold many, and pieces cut out as
// strings cost a faerie's start more than the numbers.
bool ReadPoints(const char* text, std::array<math::Vector3, 4>& points)
{
    if (!text)
        return false;
    auto outer = [](char c) { return c == ';' || c == ' '; };
    std::array<std::pair<const char*, const char*>, 4> pieces;
    std::size_t count = 0;
    for (const char* p = text; *p && count < pieces.size();) {
        while (*p && outer(*p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && !outer(*p))
            ++p;
        pieces[count++] = {start, p};
    }
    if (count < pieces.size())
        return false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        float v[3] = {0.0f, 0.0f, 0.0f};
        std::size_t k = 0;
        for (const char* p = pieces[i].first; p < pieces[i].second && k < 3;) {
            while (p < pieces[i].second && *p == ',')
                ++p;
            if (p == pieces[i].second)
                break;
            const char* start = p;
            while (p < pieces[i].second && *p != ',')
                ++p;
            v[k++] = FieldFloat(start, p);
        }
        points[i] = math::Vector3(v[0], v[1], v[2]);
    }
    return true;
}

void ReadParamAttributes(const RapidNode* node, FaerieBoneParam& p)
{
    p.x = Float(node, "x");
    p.y = Float(node, "y");
    p.cx = Float(node, "cx");
    p.cy = Float(node, "cy");
    p.scale = Float(node, "scale");
    p.mirrorH = Text(node, "wh") == "true";
    p.mirrorV = Text(node, "wv") == "true";
    p.spaceAngle = Float(node, "space_angle");
    p.widthFactor = p.heightFactor = p.uExtent = p.vExtent = 1.0f;
    p.texture = BilinearTexture(Text(node, "texture"));
}

} // namespace

// ---- bone ----

FaerieBone* FaerieBone::IndependentAncestor() const
{
    for (FaerieBone* a : ancestors)
        if (!a->dependent)
            return a;
    return nullptr;
}

// The joint as the picture is drawn: it glides between two params only while a morpher is active,
// and otherwise sits at the current param's joint. SkeletonPosition glides whenever the params
// differ, with or without a morpher.
math::Vector3 FaerieBone::RenderPosition(float t) const
{
    if (activeMorpher && ValidParam(activeSrc) && ValidParam(activeDst)) {
        const FaerieBoneParam& a = params[std::size_t(activeSrc)];
        const FaerieBoneParam& b = params[std::size_t(activeDst)];
        return math::Vector3(math::Lerp(a.x, b.x, t), math::Lerp(a.y, b.y, t), 0.0f);
    }
    const FaerieBoneParam& p = params[std::size_t(SafeParam(currentParam))];
    return math::Vector3(p.x, p.y, 0.0f);
}

// The joint as cloth anchors and mimics see it. The progress is not clamped here, so a value
// beyond 0..1 carries the joint past its end points.
math::Vector3 FaerieBone::SkeletonPosition() const
{
    if (srcParam == dstParam) {
        const FaerieBoneParam& p = params[std::size_t(SafeParam(currentParam))];
        return math::Vector3(p.x, p.y, 0.0f);
    }
    const FaerieBoneParam& a = params[std::size_t(SafeParam(srcParam))];
    const FaerieBoneParam& b = params[std::size_t(SafeParam(dstParam))];
    return math::Vector3(math::Lerp(a.x, b.x, progress), math::Lerp(a.y, b.y, progress), 0.0f);
}

void FaerieBone::ApplyTransform(float t)
{
    // A dependent bone swings against the motion above it. With inertness 0.5 and two independent
    // ancestors of angular speed 10 and 20, its angle becomes -15. The angle is stored while
    // drawing, so LocalToSkeleton and GetTotalAngle see the value of the last draw until then.
    if (dependent) {
        float speed = 0.0f;
        for (const FaerieBone* a : ancestors)
            if (!a->dependent)
                speed += a->angularSpeed;
        angle = -inertness * speed;
    }
    Render::RenderDeviceImpl& device = *Render::device;
    const math::Vector3 zAxis(0.0f, 0.0f, 1.0f);
    // The list is nearest first, so it is walked backwards: each joint has to be placed in the
    // frame its parent has already moved and turned.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        device.Translate((*it)->RenderPosition(t));
        device.Rotate(zAxis, (*it)->angle);
    }
    device.Translate(RenderPosition(t));
    device.Rotate(zAxis, angle);
}

// Does on the CPU what ApplyTransform does on the device, but with SkeletonPosition for the
// joints. For a lone bone at (10, 0) with angle 90, the local point (5, 0) turns into (0, 5) and
// lands at (10, 5).
math::Vector3 FaerieBone::LocalToSkeleton(float px, float py) const
{
    // R as its two columns; T the offset.
    float r00 = 1.0f, r01 = 0.0f, r10 = 0.0f, r11 = 1.0f;
    float tx = 0.0f, ty = 0.0f;
    auto level = [&](const FaerieBone& b) {
        const math::Vector3 p = b.SkeletonPosition();
        // The joint is added before this bone's own angle enters the matrix, since a bone turns
        // about its joint and does not move it.
        tx += r00 * p.x + r01 * p.y;
        ty += r10 * p.x + r11 * p.y;
        const float a = Radians(b.angle);
        const float c = math::Cos(a), s = math::Sin(a);
        // All four new terms need the old matrix, so they are worked out before any is stored.
        const float n00 = r00 * c + r01 * s, n01 = -r00 * s + r01 * c;
        const float n10 = r10 * c + r11 * s, n11 = -r10 * s + r11 * c;
        r00 = n00;
        r01 = n01;
        r10 = n10;
        r11 = n11;
    };
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        level(**it);
    level(*this);
    return math::Vector3(r00 * px + r01 * py + tx, r10 * px + r11 * py + ty, 0.0f);
}

// Only turns the vector, without any offset, as suits a normal. The rotations all go about the z
// axis, so the angles of the chain simply add up, and z passes through unchanged.
math::Vector3 FaerieBone::RotateVector(float vx, float vy, float vz) const
{
    const float a = Radians(GetTotalAngle());
    const float c = math::Cos(a), s = math::Sin(a);
    return math::Vector3(vx * c - vy * s, vx * s + vy * c, vz);
}

float FaerieBone::GetTotalAngle() const
{
    float total = angle;
    for (const FaerieBone* a : ancestors)
        total += a->angle;
    return total;
}

void FaerieBone::UpdateMorph(float t)
{
    // A morpher belongs to one ordered pair of params; when the bone moves on to another pair, it
    // is let go before a new one is looked up.
    if (activeMorpher && (activeSrc != srcParam || activeDst != dstParam)) {
        activeSrc = activeDst = -1;
        activeMorpher.reset();
    }
    if (!activeMorpher) {
        // The key has a direction: a morpher for (0, 1) does not serve (1, 0). If a pair has none,
        // the bone stays without a morpher and is drawn as a plain picture.
        const auto found = morphers.find({srcParam, dstParam});
        if (found != morphers.end() && found->second) {
            activeSrc = srcParam;
            activeDst = dstParam;
            activeMorpher = found->second;
            activeMorpher->direction = 1;
            activeMorpher->active = true;
            activeMorpher->SetProgress(0.0f);
            activeMorpher->x = 0.0f;
            activeMorpher->y = 0.0f;
        }
    }
    morphProgress = t;
    if (activeMorpher)
        activeMorpher->SetProgress(t);
}

void FaerieBone::Draw()
{
    if (!visible)
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    device.PushMatrix();
    ApplyTransform(progress);
    const bool morphing = activeMorpher && ValidParam(activeSrc) && ValidParam(activeDst);
    // During a morph the source param supplies the sizes and the corner; otherwise the current
    // param does.
    const FaerieBoneParam& P = params[std::size_t(morphing ? activeSrc : SafeParam(currentParam))];
    float Wa = 0.0f, Ha = 0.0f, W = 0.0f, H = 0.0f;
    if (P.texture) {
        Wa = float(P.texture->GetAllocatedRect().width);
        Ha = float(P.texture->GetAllocatedRect().height);
        W = float(P.texture->GetRect().width);
        H = float(P.texture->GetRect().height);
    }
    // The rectangle covers the allocated texture, while the centre comes from the picture's own
    // size. With width 100, allocated width 128, cx 10 and scale 0.5, w is 64 and ox is 60, so the
    // picture runs from -30 to 34.
    float w = Wa * P.scale * P.widthFactor, h = Ha * P.scale * P.heightFactor;
    float ox = (2.0f * P.cx + W) * P.scale * P.widthFactor;
    float oy = (2.0f * P.cy + H) * P.scale * P.heightFactor;
    // Changing the sign of both offset and size flips the picture about the joint: the example
    // above then runs from 30 to -34.
    if (P.mirrorH) {
        ox = -ox;
        w = -w;
    }
    if (P.mirrorV) {
        oy = -oy;
        h = -h;
    }
    const float left = -ox / 2.0f, top = -oy / 2.0f;
    if (!morphing) {
        if (P.texture)
            P.texture->DrawRectUV(left, top, w * P.uExtent, h * P.vExtent, FRect(0.0f, P.uExtent, 0.0f, P.vExtent));
    } else {
        const FaerieBoneParam& S = params[std::size_t(activeSrc)];
        const FaerieBoneParam& D = params[std::size_t(activeDst)];
        auto allocated = [](const FaerieBoneParam& p, bool width) {
            if (!p.texture)
                return 0.0f;
            return float(width ? p.texture->GetAllocatedRect().width : p.texture->GetAllocatedRect().height);
        };
        const float sxS = S.mirrorH ? -1.0f : 1.0f, syS = S.mirrorV ? -1.0f : 1.0f;
        const float sxD = D.mirrorH ? -1.0f : 1.0f, syD = D.mirrorV ? -1.0f : 1.0f;
        const float p = progress;
        const float x0 = math::Lerp(-allocated(S, true) / 2.0f - S.cx * sxS, -allocated(D, true) / 2.0f - D.cx * sxD, p);
        const float y0 = math::Lerp(-allocated(S, false) / 2.0f - S.cy * syS, -allocated(D, false) / 2.0f - D.cy * syD, p);
        const float sx = math::Lerp(S.widthFactor * S.scale, D.widthFactor * D.scale, p);
        const float sy = math::Lerp(S.heightFactor * S.scale, D.heightFactor * D.scale, p);
        // The scale comes first, so the offset after it counts in unscaled texture units; that is
        // why x0 and y0 leave out the scale.
        device.Scale(sx, sy, 1.0f);
        device.Translate(math::Vector3(x0, y0, 0.0f));
        // The morpher is held by a shared pointer, and another holder may have moved it since
        // UpdateMorph, so the bone's own progress is set again right before drawing.
        activeMorpher->SetProgress(morphProgress);
        activeMorpher->Draw();
    }
    device.PushMatrix();
    device.Translate(math::Vector3(left, top, 0.0f));
    for (auto& entry : mimicsContainers)
        if (entry.second)
            entry.second->Draw();
    device.PopMatrix();
    device.PopMatrix();
}

// ---- skeleton: life ----

FaerieSkeleton::FaerieSkeleton(const FaerieSkeleton& other) { CopyFrom(other); }

FaerieSkeleton& FaerieSkeleton::operator=(const FaerieSkeleton& other)
{
    // Copying a skeleton onto itself would clear its cloths before they were read.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

FaerieSkeleton::~FaerieSkeleton() = default;

void FaerieSkeleton::CopyFrom(const FaerieSkeleton& other)
{
    bones = other.bones;
    drawLists = other.drawLists;
    xOffsetCurve = other.xOffsetCurve;
    yOffsetCurve = other.yOffsetCurve;
    transitionFromX = other.transitionFromX;
    transitionToX = other.transitionToX;
    transitionFromY = other.transitionFromY;
    transitionToY = other.transitionToY;
    xOffset = other.xOffset;
    yOffset = other.yOffset;
    file_ = other.file_;
    paramsWithoutList_ = other.paramsWithoutList_;
    // Each mesh is copied straight into its map node, where it stays put, so the pointers handed
    // out by FindCloth hold until the map is cleared.
    cloths.clear();
    for (const auto& [name, mesh] : other.cloths)
        cloths.emplace(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(mesh));
    // Copied bone pointers still point into the other skeleton. Their index there is carried over
    // to this vector: a parent at index 3 becomes this skeleton's bone 3. Each pointer must pass
    // through here once, as a second pass would subtract the wrong base.
    auto mine = [&](const FaerieBone* b) -> FaerieBone* {
        if (!b)
            return nullptr;
        return &bones[std::size_t(b - other.bones.data())];
    };
    for (FaerieBone& b : bones) {
        b.parent = mine(b.parent);
        for (FaerieBone*& a : b.ancestors)
            a = mine(a);
        for (FaerieAnchor& anchor : b.anchors)
            anchor.cloth = anchor.cloth ? FindCloth(anchor.clothName) : nullptr;
    }
    root = mine(other.root);
    head = mine(other.head);
    for (auto& list : drawLists)
        for (FaerieDrawItem& item : list) {
            item.bone = mine(item.bone);
            item.cloth = item.cloth ? FindCloth(item.clothName) : nullptr;
        }
}

void FaerieSkeleton::Complain(const std::string& what) const
{
    LogError("Faerie skeleton " + (file_.empty() ? std::string("(no file)") : file_) + ": " + what);
}

FaerieBone* FaerieSkeleton::FindBone(const std::string& name)
{
    for (FaerieBone& b : bones)
        if (b.name == name)
            return &b;
    return nullptr;
}

const FaerieBone* FaerieSkeleton::FindBone(const std::string& name) const
{
    return const_cast<FaerieSkeleton*>(this)->FindBone(name);
}

SpringMesh* FaerieSkeleton::FindCloth(const std::string& name)
{
    auto it = cloths.find(name);
    return it == cloths.end() ? nullptr : &it->second;
}

// ---- skeleton: loading ----

void FaerieSkeleton::LoadCloths(const rapidxml::xml_node<>* root)
{
    for (const RapidNode* c = First(root, "Cloth"); c; c = Next(c, "Cloth")) {
        const std::string name = Text(c, "name");
        // The first cloth of a name wins, and testing beforehand avoids building a mesh only to
        // discard it.
        if (cloths.count(name))
            continue;
        cloths.emplace(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(c));
    }
}

// Clears everything first, the draw lists included, so draw orders and further params must be
// loaded after it. A null node leaves the skeleton empty.
void FaerieSkeleton::Load(const rapidxml::xml_node<>* rootNode, const std::string& file)
{
    file_ = file;
    bones.clear();
    drawLists.clear();
    cloths.clear();
    root = head = nullptr;
    paramsWithoutList_.clear();
    if (!rootNode) {
        Complain("no skeleton");
        return;
    }
    // Anchors look up their cloth and check their node index while the bones are read, so the
    // cloths must exist by then.
    LoadCloths(rootNode);
    std::size_t count = 0;
    for (const RapidNode* b = First(rootNode, "Bone"); b; b = Next(b, "Bone"))
        ++count;
    bones.reserve(count);
    for (const RapidNode* node = First(rootNode, "Bone"); node; node = Next(node, "Bone")) {
        FaerieBone bone;
        bone.name = Text(node, "name");
        bone.parentName = Text(node, "parent");
        ReadParamAttributes(node, bone.params[0]);
        bone.dependent = Text(node, "dependent") == "true";
        bone.inertness = Float(node, "inertness");
        // Two zero keys give the bone a flat angle curve over 0..1 until an animation sets
        // another.
        bone.angleCurve.AddKey(0.0f, 0.0f);
        bone.angleCurve.AddKey(1.0f, 0.0f);
        bone.angleCurve.CalculateGradient(false);
        for (const RapidNode* a = First(node, "anchor"); a; a = Next(a, "anchor")) {
            FaerieAnchor anchor;
            if (!ReadPoints(Attr(a, "pos"), anchor.position)) {
                Complain("bone \"" + bone.name + "\": an anchor's \"pos\" holds fewer than four points; skipped");
                continue;
            }
            if (Attr(a, "extnorm")) {
                if (!ReadPoints(Attr(a, "extnorm"), anchor.normal)) {
                    Complain("bone \"" + bone.name + "\": an anchor's \"extnorm\" holds fewer than four points; skipped");
                    continue;
                }
                for (math::Vector3& n : anchor.normal)
                    n.Normalize();
            }
            anchor.clothName = Text(a, "cloth");
            anchor.cloth = FindCloth(anchor.clothName);
            if (!anchor.cloth) {
                Complain("bone \"" + bone.name + "\": an anchor names no cloth \"" + anchor.clothName + "\"; skipped");
                continue;
            }
            anchor.nodeIndex = Int(a, "nodeindex");
            // UpdateCloth passes the index on unchecked, so a bad one has to be stopped here.
            if (anchor.nodeIndex < 0 || anchor.nodeIndex >= int(anchor.cloth->Nodes().size())) {
                Complain("bone \"" + bone.name + "\": nodeindex " + std::to_string(anchor.nodeIndex) +
                         " is outside the cloth \"" + anchor.clothName + "\"; skipped");
                continue;
            }
            bone.anchors.push_back(anchor);
        }
        if (const RapidNode* mimics = First(node, "mimics"))
            LoadMimics(mimics, bone.mimicsContainers, bone.mimicsJobs, file_);
        bones.push_back(std::move(bone));
    }
    if (bones.empty()) {
        Complain("no bones");
        return;
    }
    // The links are addresses inside the vector, so they are made only after the last bone has
    // been added.
    LinkBones();
    LoadMorphers(rootNode);
}

void FaerieSkeleton::LinkBones()
{
    head = FindBone("Head");
    if (!head)
        Complain("no bone \"Head\": the faerie has no mimics queue");
    root = nullptr;
    for (FaerieBone& b : bones) {
        // An empty or unknown parent name gives null, which makes the bone a root; so does naming
        // itself.
        b.parent = FindBone(b.parentName);
        if (b.parent == &b)
            b.parent = nullptr;
    }
    const std::size_t n = bones.size();
    for (FaerieBone& b : bones) {
        std::size_t steps = 0;
        // Among n bones a chain without a loop has fewer than n ancestors, so more than n steps
        // prove a loop. If A and B name each other, A is checked first, counts 3 steps with n = 2
        // and loses its parent; B then has the single ancestor A.
        for (FaerieBone* p = b.parent; p && steps <= n; p = p->parent)
            ++steps;
        if (steps > n) {
            Complain("bone \"" + b.name + "\" is its own ancestor; it is taken as a root");
            b.parent = nullptr;
        }
    }
    // The loop does not stop at a match, so with several parentless bones the last one becomes the
    // root, whose params steer the whole drawing.
    for (FaerieBone& b : bones)
        if (!b.parent)
            root = &b;
    if (!root) {
        Complain("no bone without a parent; the last bone is the root");
        root = &bones.back();
        root->parent = nullptr;
    }
    for (FaerieBone& b : bones) {
        // Filled from the parent upwards; the transform code relies on this order when it walks
        // the list backwards.
        b.ancestors.clear();
        for (FaerieBone* p = b.parent; p && b.ancestors.size() < n; p = p->parent)
            b.ancestors.push_back(p);
    }
}

void FaerieSkeleton::LoadMorphers(const rapidxml::xml_node<>* rootNode)
{
    for (FaerieBone& b : bones) {
        // Old morphers go first, because emplace below keeps an existing entry. For the same
        // reason the first morpher of a pair wins within one file.
        b.morphers.clear();
        b.activeMorpher.reset();
        b.activeSrc = b.activeDst = -1;
    }
    for (const RapidNode* node = First(rootNode, "Bone"); node; node = Next(node, "Bone")) {
        const RapidNode* m = First(node, "morpher");
        if (!m)
            continue;
        FaerieBone* bone = FindBone(Text(node, "name"));
        if (!bone) {
            Complain("morphers of a missing bone \"" + Text(node, "name") + "\" are skipped");
            continue;
        }
        for (; m; m = Next(m, "morpher")) {
            const std::string name = Text(m, "name");
            std::shared_ptr<MorpherInterface> morpher = FindMorph(name);
            if (!morpher) {
                Complain("bone \"" + bone->name + "\": no morpher \"" + name + "\"");
                continue;
            }
            bone->morphers.emplace(std::make_pair(Int(m, "src_param"), Int(m, "dst_param")), morpher);
        }
    }
}

// A list's place in drawLists is the param it serves, as Draw picks it by the root's current
// param. Calls must therefore come in param order, one for each. Items that name nothing known are
// left out, but the list is added even when it ends up empty.
void FaerieSkeleton::LoadDrawOrder(const rapidxml::xml_node<>* drawOrder)
{
    std::vector<FaerieDrawItem> list;
    for (const RapidNode* c = First(drawOrder); c; c = Next(c)) {
        const std::string kind = Name(c);
        FaerieDrawItem item;
        if (kind == "Bone") {
            item.kind = FaerieDrawItem::BoneItem;
            item.bone = FindBone(Text(c, "name"));
            if (!item.bone) {
                Complain("the draw order names no bone \"" + Text(c, "name") + "\"");
                continue;
            }
        } else if (kind == "Cloth") {
            item.kind = FaerieDrawItem::ClothItem;
            item.clothName = Text(c, "name");
            item.cloth = FindCloth(item.clothName);
            if (!item.cloth) {
                Complain("the draw order names no cloth \"" + item.clothName + "\"");
                continue;
            }
        } else {
            Complain("the draw order's \"" + kind + "\" is neither \"Bone\" nor \"Cloth\"");
            continue;
        }
        item.lowerMode = FadeMode(Attr(c, "lower_drawing"));
        item.upperMode = FadeMode(Attr(c, "upper_drawing"));
        list.push_back(item);
    }
    drawLists.push_back(std::move(list));
}

void FaerieSkeleton::LoadParam(const rapidxml::xml_node<>* rootNode, int index)
{
    if (!ValidParam(index))
        return;
    for (const RapidNode* node = First(rootNode, "Bone"); node; node = Next(node, "Bone")) {
        FaerieBone* bone = FindBone(Text(node, "name"));
        if (!bone) {
            Complain("param " + std::to_string(index) + " names no bone \"" + Text(node, "name") + "\"");
            continue;
        }
        // Only the name is stored here; the parent pointer and the ancestors follow it at the next
        // LinkBones.
        if (const char* parent = Attr(node, "parent"))
            bone->parentName = parent;
        ReadParamAttributes(node, bone->params[std::size_t(index)]);
    }
}

// Unlike the other overload, this one passes the present joint, centre and scale as fallbacks, so
// an element may give only what changes. The space angle and the texture have no such fallback.
void FaerieSkeleton::LoadParam(const TiXmlElement* rootNode, int index)
{
    if (!ValidParam(index))
        return;
    for (const TiXmlElement* node = First(rootNode, "Bone"); node; node = Next(node, "Bone")) {
        FaerieBone* bone = FindBone(Text(node, "name"));
        if (!bone) {
            Complain("param " + std::to_string(index) + " names no bone \"" + Text(node, "name") + "\"");
            continue;
        }
        FaerieBoneParam& p = bone->params[std::size_t(index)];
        p.x = Float(node, "x", p.x);
        p.y = Float(node, "y", p.y);
        p.cx = Float(node, "cx", p.cx);
        p.cy = Float(node, "cy", p.cy);
        p.scale = Float(node, "scale", p.scale);
        ReadXmlBool(node, "wh", p.mirrorH);
        ReadXmlBool(node, "wv", p.mirrorV);
        p.spaceAngle = Float(node, "space_angle");
        p.widthFactor = p.heightFactor = p.uExtent = p.vExtent = 1.0f;
        p.texture = BilinearTexture(Text(node, "texture"));
    }
}

// Fails only when the base file cannot be read or holds no bones. A missing param file is logged
// and skipped, and the result is still true.
bool FaerieSkeleton::LoadFiles(const std::string& prefix)
{
    auto parse = [](const std::string& path, std::unique_ptr<char[]>& text, rapidxml::xml_document<>& doc) {
        text = ReadWholeFile(path, nullptr, 1);
        if (!text)
            return false;
        try {
            doc.parse<0>(text.get());
        } catch (const rapidxml::parse_error&) {
            return false;
        }
        return First(&doc) != nullptr;
    };
    {
        // RapidXML parses in place and its nodes point into this buffer, so it is declared before
        // the document and outlives it.
        std::unique_ptr<char[]> text;
        rapidxml::xml_document<> doc;
        const std::string path = prefix + "0.xml";
        if (!parse(path, text, doc)) {
            Load(nullptr, path);
            return false;
        }
        const RapidNode* top = First(&doc);
        Load(top, path);
        if (IsEmpty())
            return false;
        if (const RapidNode* order = First(top, "DrawOrder"))
            LoadDrawOrder(order);
    }
    for (int n = 1; n <= 3; ++n) {
        std::unique_ptr<char[]> text;
        rapidxml::xml_document<> doc;
        const std::string path = prefix + std::to_string(n) + ".xml";
        if (!parse(path, text, doc)) {
            Complain("param file " + path + " is missing or unreadable");
            continue;
        }
        const RapidNode* top = First(&doc);
        LoadParam(top, n);
        if (const RapidNode* order = First(top, "DrawOrder"))
            LoadDrawOrder(order);
    }
    return true;
}

// ---- skeleton: cloth and drawing ----

void FaerieSkeleton::UpdateCloth()
{
    for (FaerieBone& b : bones) {
        for (FaerieAnchor& a : b.anchors) {
            if (!a.cloth)
                continue;
            math::Vector3 p, n;
            if (b.srcParam == b.dstParam) {
                p = a.position[std::size_t(SafeParam(b.currentParam))];
                n = a.normal[std::size_t(SafeParam(b.currentParam))];
            } else {
                const std::size_t s = std::size_t(SafeParam(b.srcParam)), d = std::size_t(SafeParam(b.dstParam));
                // The anchor stops at its end points even if progress overshoots, while the bone's
                // joint does not.
                p = LerpClamped(a.position[s], a.position[d], b.progress);
                n = LerpClamped(a.normal[s], a.normal[d], b.progress);
            }
            a.cloth->SetNodeAnchor(a.nodeIndex, b.LocalToSkeleton(p.x, p.y));
            a.cloth->SetNodeNormal(a.nodeIndex, b.RotateVector(n.x, n.y, n.z));
        }
    }
    for (auto& entry : cloths)
        entry.second.Update();
}

void FaerieSkeleton::Draw()
{
    if (!root)
        return;
    const int rootParam = root->currentParam;
    if (rootParam < 0 || rootParam >= int(drawLists.size())) {
        // The insert succeeds only the first time a param turns up, so the log gets one line per
        // param and not one per frame.
        if (paramsWithoutList_.insert(rootParam).second)
            Complain("no draw order for param " + std::to_string(rootParam) + "; nothing is drawn");
        return;
    }
    // The root's space angle blends with its progress and is applied to the cloths alone; the
    // bones' pictures are drawn without it.
    float spaceAngle, px, py;
    if (root->srcParam == root->dstParam) {
        const FaerieBoneParam& p = root->params[std::size_t(SafeParam(root->currentParam))];
        spaceAngle = p.spaceAngle;
        px = p.x;
        py = p.y;
    } else {
        const FaerieBoneParam& a = root->params[std::size_t(SafeParam(root->srcParam))];
        const FaerieBoneParam& b = root->params[std::size_t(SafeParam(root->dstParam))];
        spaceAngle = math::Lerp(a.spaceAngle, b.spaceAngle, root->progress);
        px = math::Lerp(a.x, b.x, root->progress);
        py = math::Lerp(a.y, b.y, root->progress);
    }
    const math::Vector3 pivot(px, py, 0.0f);
    Render::RenderDeviceImpl& device = *Render::device;
    const int src = root->srcParam, dst = root->dstParam;
    const float p = root->progress;
    for (FaerieDrawItem& item : drawLists[std::size_t(rootParam)]) {
        int mode;
        float fadeOut = 0.0f, fadeIn = 1.0f;
        if (src == dst) {
            // At rest, param 0 takes the upper mode and the higher params the lower one. With
            // fadeOut 0 and fadeIn 1, a "fadeout" item is then hidden and a "fadein" item is fully
            // shown.
            mode = src > 0 ? item.lowerMode : item.upperMode;
        } else {
            // Rising, the upper modes hold the first half; falling, the second.
            mode = (src < dst) == (p < 0.5f) ? item.upperMode : item.lowerMode;
            // Both values meet at 0.5 halfway, where the mode switches. Rising, an item with upper
            // "fadein" and lower "fadeout" has alpha 1 at progress 0, 0.75 at 0.25, 0.5 at the
            // middle, 0.25 at 0.75 and 0 at the end, without a jump.
            fadeOut = p < 0.5f ? p : 1.0f - p;
            fadeIn = p < 0.5f ? 1.0f - p : p;
        }
        const float alpha = mode == 2 ? fadeOut : (mode == 1 ? fadeIn : 1.0f);
        Render::PushAlpha(alpha);
        if (item.kind == FaerieDrawItem::BoneItem) {
            if (item.bone)
                item.bone->Draw();
        } else if (item.cloth) {
            device.EnableCulling(false);
            if (spaceAngle != 0.0f) {
                device.PushMatrix();
                device.Translate(-pivot);
                device.Rotate(math::Vector3(0.0f, 1.0f, 0.0f), spaceAngle);
                device.Translate(pivot);
            }
            item.cloth->Draw();
            if (spaceAngle != 0.0f)
                device.PopMatrix();
        }
        Render::PopAlpha();
    }
    DrawRotationCentres();
}

// Marks each joint with a small white square while the editor layer is on screen and its "Test"
// widget answers yes. The marks use LocalToSkeleton, so they show the joints as the cloth anchors
// and mimics see them.
void FaerieSkeleton::DrawRotationCentres()
{
    if (!Core::screen.isLayerOnScreen("FaerieEditor"))
        return;
    Layer* layer = Core::gui.getLayer("FaerieEditor");
    GUI::Widget* test = layer ? layer->getWidget("Test") : nullptr;
    if (!test)
        return;
    const std::string answer = test->QueryState(Message("DrawRotCenters")).getPublisher();
    if (answer != "true" && answer != "1")
        return;
    Render::RenderDeviceImpl& device = *Render::device;
    for (const FaerieBone& b : bones) {
        device.PushMatrix();
        device.Translate(b.LocalToSkeleton(0.0f, 0.0f));
        // Texturing is off so that the square takes the plain colour, and it is put back before
        // the next drawing.
        device.EnableTexturing(false);
        Render::PushColor(Color(255, 255, 255, 255));
        Render::DrawRectTiled(-1.0f, -1.0f, 2.0f, 2.0f, 1.0f, 1.0f);
        Render::PopColor();
        device.EnableTexturing(true);
        device.PopMatrix();
    }
}
