/*
 * Builds a model tree from an XML file: nodes, their meshes with materials and bones, and then the
 * animations. Load parses the text and ReadModel walks it, with ReadNode and ReadMesh descending
 * into the elements. Bones are collected in pendingBones_ while meshes are read and are tied to
 * their nodes once the whole tree stands. A bad count or face index is recorded through Refuse,
 * which makes the callers unwind and Load return null. Missing elements and attributes are mostly
 * tolerated and read as empty text, zero or identity.
 */
#include "scenegraph/model/XmlContentProvider.h"

#include <rapidxml/rapidxml.hpp>

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <set>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"
#include "scenegraph/Material.h"
#include "scenegraph/model/Animation.h"
#include "scenegraph/model/BoneContent.h"
#include "scenegraph/model/KeyFramedAnimationChannel.h"
#include "scenegraph/model/Mesh.h"
#include "scenegraph/model/MeshNode.h"
#include "scenegraph/model/ModelNode.h"
#include "scenegraph/model/SkinnedMesh.h"

namespace SceneGraph {

namespace {

using Element = XmlContentProvider::Element;

// Gives empty text for a missing element as well as a missing attribute, so callers can pass the
// result of Child unchecked. The pointer leads into the parsed document and is good only while
// that lives.
const char* Attr(const Element* e, const char* name)
{
    if (!e) return "";
    const rapidxml::xml_attribute<char>* a = e->first_attribute(name);
    return a ? a->value() : "";
}

bool HasAttr(const Element* e, const char* name) { return e && e->first_attribute(name); }

// std::from_chars accepts neither leading white space nor a plus sign, so both are passed over
// here: "  +1.5" becomes "1.5". A plus that no digit or point follows stays, and the text then
// fails to parse as a number.
const char* SkipToNumber(const char* text)
{
    while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (*text == '+' && (text[1] == '.' || std::isdigit(static_cast<unsigned char>(text[1])))) ++text;
    return text;
}

// C-locale decimal text; text that does not start with a number gives 0.
double ReadDouble(const Element* e, const char* name)
{
    const char* text = SkipToNumber(Attr(e, name));
    double value = 0.0;
    // Parsing stops at the first character that doesn't fit, so "1.5abc" gives 1.5. A value out of
    // range gives 0.
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    return result.ec == std::errc() ? value : 0.0;
}

float ReadFloat(const Element* e, const char* name) { return static_cast<float>(ReadDouble(e, name)); }

// Integer text; out-of-range values saturate so that the count checks see them.
long long ReadInt(const Element* e, const char* name)
{
    const char* text = SkipToNumber(Attr(e, name));
    long long value = 0;
    const auto result = std::from_chars(text, text + std::strlen(text), value);
    // Twenty nines, for example, give LLONG_MAX, which then fails an upper limit instead of
    // passing as 0.
    if (result.ec == std::errc::result_out_of_range) return *text == '-' ? LLONG_MIN : LLONG_MAX;
    return result.ec == std::errc() ? value : 0;
}

// Accepting null lets lookups be nested, as in Child(Child(element, "positions"), "position").
const Element* Child(const Element* e, const char* name) { return e ? e->first_node(name) : nullptr; }

// Returns the first item whose id matches; later duplicates are never reached.
const Element* FindById(const Element* model, const char* container, const char* item, const char* id)
{
    const Element* list = Child(model, container);
    for (const Element* e = Child(list, item); e; e = e->next_sibling(item))
        if (std::strcmp(Attr(e, "id"), id) == 0) return e;
    return nullptr;
}

}  // namespace

math::Matrix XmlContentProvider::ReadMatrix(const Element* element)
{
    // A missing element means identity, but a present one starts from zero. Each attribute it
    // lacks, including those on the diagonal, therefore reads as 0.
    if (!element) return math::Matrix::Identity();
    math::Matrix m = math::Matrix::Zero();
    char name[4] = {'_', '1', '1', 0};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Names run from "_11" to "_44", row first: row 2 and column 3 give "_34".
            name[1] = static_cast<char>('1' + row);
            name[2] = static_cast<char>('1' + column);
            m.m[row][column] = ReadFloat(element, name);
        }
    return m;
}

math::Vector3 XmlContentProvider::ReadVector3(const Element* e)
{
    return math::Vector3(ReadFloat(e, "x"), ReadFloat(e, "y"), ReadFloat(e, "z"));
}

math::Quaternion XmlContentProvider::ReadQuaternion(const Element* e)
{
    return math::Quaternion(ReadFloat(e, "x"), ReadFloat(e, "y"), ReadFloat(e, "z"), ReadFloat(e, "w"));
}

// Keeps the first reason only, so the log names the original cause. A non-empty refusal_ is also
// the signal that callers test after each read.
void XmlContentProvider::Refuse(const std::string& reason)
{
    if (refusal_.empty()) refusal_ = reason;
}

std::shared_ptr<ModelNode> XmlContentProvider::Load(const std::string& path)
{
    if (path.empty()) return nullptr;
    int size = 0;
    std::unique_ptr<char[]> text = ReadAndCloseFile(OpenDiskFileForReading(path), &size, 1);
    if (!text) return nullptr;
    // The parser needs a terminated string and modifies it in place. Names and values in the
    // document point into this buffer, so it must outlive the document, as the order of
    // declaration ensures.
    text[size] = '\0';
    rapidxml::xml_document<char> document;
    try {
        document.parse<rapidxml::parse_default>(text.get());
    } catch (const rapidxml::parse_error&) {
        // Unreadable files, malformed XML and a missing model element return null without a log
        // entry; only a refusal is logged below.
        return nullptr;
    }
    const Element* model = document.first_node("model");
    if (!model) return nullptr;
    // These members serve a single load. model_ points into the local document and must not be
    // used after Load returns, while clearing the other two keeps an earlier refused file from
    // affecting this one.
    model_ = model;
    path_ = path;
    refusal_.clear();
    pendingBones_.clear();
    std::shared_ptr<ModelNode> root = ReadModel(model);
    if (!refusal_.empty()) {
        LogError("Model file " + path + " refused: " + refusal_);
        return nullptr;
    }
    return root;
}

// The order matters: bones and animation channels look up nodes by name, and a bone may name a
// node that comes later in the file, so both wait until all nodes are in the tree.
std::shared_ptr<ModelNode> XmlContentProvider::ReadModel(const Element* model)
{
    auto root = std::make_shared<ModelNode>(Attr(model, "name"), std::weak_ptr<SceneNode>(),
                                            std::weak_ptr<ModelNode>());
    for (const Element* e = Child(model, "node"); e; e = e->next_sibling("node")) {
        std::shared_ptr<SceneNode> node = ReadNode(e, root);
        if (!refusal_.empty()) return nullptr;
        root->AddNode(node);
        RegisterMeshNodes(root, node);
    }
    // A set, so a name that several bones share is logged once.
    std::set<std::string> missing;
    for (auto& entry : pendingBones_) {
        std::shared_ptr<SceneNode> node = root->FindNode(entry.first);
        entry.second->SetNode(node);
        if (!node) missing.insert(entry.first);
    }
    pendingBones_.clear();
    // Such bones move by their offset alone.
    for (const std::string& name : missing)
        LogError("Model file " + path_ + ": bone node \"" + name + "\" not found");
    if (const Element* animations = Child(model, "animations"))
        for (const Element* e = Child(animations, "animation"); e; e = e->next_sibling("animation"))
            root->AddAnimation(ReadAnimation(e, root));
    return root;
}

std::shared_ptr<SceneNode> XmlContentProvider::ReadNode(const Element* element,
                                                        const std::shared_ptr<SceneNode>& parent)
{
    const std::string name = Attr(element, "name");
    std::shared_ptr<SceneNode> node;
    // One mesh child is enough to make this a mesh node, and all its mesh children go into that
    // node.
    if (Child(element, "mesh")) {
        auto meshNode = std::make_shared<MeshNode>(name, parent, parent->GetOwnerModel());
        for (const Element* e = Child(element, "mesh"); e; e = e->next_sibling("mesh")) {
            meshNode->AddMesh(ReadMesh(e));
            // The test is on refusal_ and not on the mesh, because ReadMesh also returns null for
            // an unknown ref, which doesn't end the load.
            if (!refusal_.empty()) return nullptr;
        }
        node = meshNode;
    } else {
        node = std::make_shared<SceneNode>(name, parent, parent->GetOwnerModel(), SceneNode::KIND_NODE);
    }
    const math::Matrix m = ReadMatrix(Child(element, "matrix"));
    node->SetLocalTransform(m);
    // The pose starts equal to the local transform, so the node stands at rest before any
    // animation runs.
    node->SetCurrentTransform(m);
    for (const Element* e = Child(element, "node"); e; e = e->next_sibling("node")) {
        std::shared_ptr<SceneNode> child = ReadNode(e, node);
        if (!refusal_.empty()) return nullptr;
        // The child got its parent link when it was built; only a fully read subtree is entered in
        // the parent's map.
        node->AddChild(child);
    }
    return node;
}

// Walks the subtree, parents before children, and hands each mesh node to the root, however deep
// it lies.
void XmlContentProvider::RegisterMeshNodes(const std::shared_ptr<ModelNode>& root,
                                           const std::shared_ptr<SceneNode>& node)
{
    if (!node) return;
    if (node->GetKind() == SceneNode::KIND_MESH) root->AddChild(node);
    for (const auto& entry : node->GetChildren()) RegisterMeshNodes(root, entry.second);
}

// Works in a fixed order: resolve the reference, check counts and indices, create the mesh and its
// bones, fill the data, build the buffers and attach the material. Nothing is allocated for the
// mesh until the checks have passed.
std::shared_ptr<Mesh> XmlContentProvider::ReadMesh(const Element* element)
{
    if (HasAttr(element, "ref")) {
        // From here on everything is read from the shared definition, including the material
        // attribute. Each reference still builds a Mesh object of its own.
        element = FindById(model_, "meshes", "mesh", Attr(element, "ref"));
        if (!element) return nullptr;
    }
    const Element* vertices = Child(element, "vertices");
    const Element* faces = Child(element, "faces");
    const long long n = ReadInt(vertices, "count");
    const long long f = ReadInt(faces, "count");
    // Tested as long long, before the value is narrowed to int and used as a size. A missing count
    // reads as 0 and passes.
    if (n < 0 || n > kMaxVertices) {
        Refuse("vertex count " + std::to_string(n));
        return nullptr;
    }
    if (f < 0 || f > kMaxFaces) {
        Refuse("face count " + std::to_string(f));
        return nullptr;
    }
    // Every index is checked before a buffer exists: the device would read
    // past the vertices and the 16-bit store would wrap.
    long long faceIndex = 0;
    for (const Element* e = Child(faces, "face"); e && faceIndex < f; e = e->next_sibling("face"), ++faceIndex)
        for (const char* corner : {"a", "b", "c"}) {
            const long long index = ReadInt(e, corner);
            // With 3 vertices the indices 0 to 2 pass and 3 is refused. With no vertices, any face
            // within the count is refused.
            if (index < 0 || index >= n) {
                Refuse("face index " + std::to_string(index) + " of " + std::to_string(n) + " vertices");
                return nullptr;
            }
        }

    const int vertexCount = static_cast<int>(n);
    const int faceCount = static_cast<int>(f);
    auto data = std::make_shared<MeshData>(static_cast<size_t>(vertexCount), static_cast<size_t>(faceCount) * 3);
    std::shared_ptr<Mesh> mesh;
    const Element* bones = Child(element, "bones");
    const long long boneCount = ReadInt(bones, "count");
    // Without a count of at least 1 the mesh is a plain one, even if bone elements are present.
    if (bones && boneCount >= 1) {
        std::shared_ptr<SkinnedMesh> skinned;
        // The first test guards the cast. A count beyond INT_MAX, like one the device doesn't
        // support, leads to blending on the processor.
        if (boneCount <= INT_MAX && Render::device->IsSkinningSupported(static_cast<int>(boneCount)))
            skinned = GPUSkinnedMesh::Create(vertexCount, faceCount);
        else
            skinned = SoftwareSkinnedMesh::Create(vertexCount, faceCount);
        for (const Element* e = Child(bones, "bone"); e; e = e->next_sibling("bone")) skinned->AddBone(ReadBone(e));
        mesh = skinned;
    } else {
        mesh = Mesh::Create(vertexCount, faceCount);
    }

    int read = 0;
    // Stops at the declared count or the last element, whichever comes first, so the data may hold
    // fewer vertices than declared.
    for (const Element* e = Child(vertices, "vertex"); e && read < vertexCount; e = e->next_sibling("vertex"), ++read) {
        MeshVertex v;
        v.position = math::Vector3(ReadFloat(e, "x"), ReadFloat(e, "y"), ReadFloat(e, "z"));
        v.normal = math::Vector3(ReadFloat(e, "nx"), ReadFloat(e, "ny"), ReadFloat(e, "nz"));
        v.u = ReadFloat(e, "tu");
        v.v = ReadFloat(e, "tv");
        data->AddVertex(v);
    }
    read = 0;
    // Uses the same limit as the index check above, so only faces that were checked are stored.
    for (const Element* e = Child(faces, "face"); e && read < faceCount; e = e->next_sibling("face"), ++read) {
        data->AddIndex(static_cast<uint16_t>(ReadInt(e, "a")));
        data->AddIndex(static_cast<uint16_t>(ReadInt(e, "b")));
        data->AddIndex(static_cast<uint16_t>(ReadInt(e, "c")));
    }
    mesh->SetMeshData(data);
    // Must follow both AddBone and SetMeshData: the skinned meshes build their influences from the
    // bones here and write no vertices or indices without data.
    mesh->UpdateBuffers();

    if (HasAttr(element, "material")) {
        if (const Element* found = FindById(model_, "materials", "material", Attr(element, "material"))) {
            std::shared_ptr<Material> material = ReadMaterial(found);
            const Element* texture = Child(found, "texture");
            if (HasAttr(texture, "name")) {
                if (Render::Texture* t = Core::resourceManager.GetTexture(Attr(texture, "name"), true)) {
                    t->SetAddressMode(0);
                    // The resource manager hands out a raw pointer, so null_deleter keeps the
                    // material's shared pointer from deleting the texture.
                    material->SetTexture(std::shared_ptr<Render::Texture>(t, null_deleter()));
                }
            }
            mesh->SetMaterial(material);
        }
    }
    return mesh;
}

// An absent element leaves the value from Material::Create untouched, but a present one replaces
// it whole, with 0 for each missing attribute. A diffuse element without "a" thus gives alpha 0.
std::shared_ptr<Material> XmlContentProvider::ReadMaterial(const Element* element)
{
    auto material = Material::Create();
    if (const Element* e = Child(element, "diffuse")) {
        const ColorValue c{ReadFloat(e, "r"), ReadFloat(e, "g"), ReadFloat(e, "b"), ReadFloat(e, "a")};
        material->SetDiffuse(c);
        // The file's diffuse colour serves as the ambient colour too.
        material->SetAmbient(c);
    }
    if (const Element* e = Child(element, "specular")) {
        material->SetSpecular(ColorValue{ReadFloat(e, "r"), ReadFloat(e, "g"), ReadFloat(e, "b"), 1.0f});
        material->SetPower(ReadFloat(e, "power"));
    }
    if (const Element* e = Child(element, "emissive"))
        material->SetEmissive(ColorValue{ReadFloat(e, "r"), ReadFloat(e, "g"), ReadFloat(e, "b"), 1.0f});
    return material;
}

std::shared_ptr<BoneContent> XmlContentProvider::ReadBone(const Element* element)
{
    auto bone = std::make_shared<BoneContent>();
    bone->SetOffset(ReadMatrix(Child(element, "matrix")));
    // Only the name is noted, since the node may not have been read yet; ReadModel connects the
    // two later.
    pendingBones_.emplace(Attr(element, "node"), bone);
    for (const Element* e = Child(element, "weight"); e; e = e->next_sibling("weight")) {
        const long long vertex = ReadInt(e, "vertex");
        // Skips the single weight instead of refusing the file. An index past the last vertex is
        // still accepted here and dropped when the influences are built.
        if (vertex < 0 || vertex > INT_MAX) continue;
        bone->AddWeight(static_cast<int>(vertex), ReadFloat(e, "weight"));
    }
    return bone;
}

std::shared_ptr<Animation> XmlContentProvider::ReadAnimation(const Element* element,
                                                             const std::shared_ptr<ModelNode>& root)
{
    auto animation = std::make_shared<KeyFramedAnimation>(Attr(element, "name"), ReadDouble(element, "duration"),
                                                          ReadDouble(element, "ticksPerSec"));
    std::shared_ptr<Animation> base = animation;
    for (const Element* e = Child(element, "channel"); e; e = e->next_sibling("channel")) ReadChannel(e, root, base);
    return base;
}

void XmlContentProvider::ReadChannel(const Element* element, const std::shared_ptr<ModelNode>& root,
                                     const std::shared_ptr<Animation>& animation)
{
    std::shared_ptr<SceneNode> node = root->FindNode(Attr(element, "node"));
    // A channel for an unknown node is left out without a log entry, and the rest of the animation
    // still loads.
    if (!node || !animation) return;
    auto channel = std::make_shared<KeyFramedAnimationChannel>(node->GetName(), animation);
    for (const Element* e = Child(Child(element, "positions"), "position"); e; e = e->next_sibling("position"))
        channel->AddPositionKey(ReadDouble(e, "time"), ReadVector3(e));
    for (const Element* e = Child(Child(element, "rotations"), "rotation"); e; e = e->next_sibling("rotation"))
        channel->AddRotationKey(ReadDouble(e, "time"), ReadQuaternion(e));
    for (const Element* e = Child(Child(element, "scalings"), "scaling"); e; e = e->next_sibling("scaling"))
        channel->AddScalingKey(ReadDouble(e, "time"), ReadVector3(e));
    for (const Element* e = Child(Child(element, "transforms"), "transform"); e; e = e->next_sibling("transform"))
        channel->AddTransformKey(ReadDouble(e, "time"), ReadMatrix(e));
    // The file may list keys in any order, so they are sorted once all four kinds are in and
    // before the animation receives the channel.
    channel->SortKeys();
    animation->AddChannel(node, channel);
}

}  // namespace SceneGraph
