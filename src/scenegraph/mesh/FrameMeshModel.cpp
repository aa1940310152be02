/*
 * Keeps a set of frame meshes in step, so that a model made of several parts plays as one.
 * Commands are passed on to each mesh in the list, while questions about the clock are answered by
 * the first one. That works because meshes are accepted only if their frame counts agree. Setters
 * reach just the meshes present at the time of the call, so load first and configure afterwards.
 */
#include "scenegraph/mesh/FrameMeshModel.h"

#include "foundation/Log.h"

namespace {

// Durations at or below this are ignored.
constexpr float kTiny = 1.1920929e-7f;

}  // namespace

FrameMeshModel::FrameMeshModel() = default;
FrameMeshModel::~FrameMeshModel() = default;

void FrameMeshModel::Clear()
{
    meshes_.clear();
    ResetTransform();
}

// A frame count of -1 means none is fixed yet, so the next mesh accepted decides it.
void FrameMeshModel::ResetTransform()
{
    frameCount_ = -1;
    scale_ = math::Vector3(1.0f, 1.0f, 1.0f);
    rotation_ = math::Vector3();
    offset_ = math::Vector3();
}

// Adds every mesh of the file to those already held. It stops at the first one that is refused or
// has a different frame count; the ones before it stay in the list. A file without any mesh counts
// as a failure.
bool FrameMeshModel::Load(const std::string& path)
{
    std::unique_ptr<char[]> text = ReadMeshCache(path);
    if (!text)
        return false;
    rapidxml::xml_document<char> document;
    try {
        // Parsing happens inside the text buffer, so text has to stay alive as long as document.
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    const rapidxml::xml_node<char>* root = document.first_node();
    if (!root)
        return false;
    const rapidxml::xml_node<char>* node = root->first_node("mesh");
    if (!node)
        return false;
    for (; node; node = node->next_sibling("mesh")) {
        auto mesh = std::make_unique<FrameMesh>();
        if (!mesh->Load(node)) {
            // The name comes from the element, since a refused mesh has been cleared and no longer
            // knows its own.
            const rapidxml::xml_attribute<char>* name = node->first_attribute("name");
            LogError("Mesh cache '" + path + "': mesh '" + (name ? name->value() : "") +
                     "' refused: " + mesh->GetLoadError());
            return false;
        }
        if (!AcceptFrameCount(*mesh))
            return false;
        meshes_.push_back(std::move(mesh));
    }
    return true;
}

// Logs only when the mesh was found but refused. An unreadable file or an unknown name leaves the
// load error empty and just returns false.
bool FrameMeshModel::LoadMesh(const std::string& path, const std::string& name)
{
    auto mesh = std::make_unique<FrameMesh>();
    if (!mesh->LoadFromFile(path, name)) {
        if (!mesh->GetLoadError().empty())
            LogError("Mesh cache '" + path + "': mesh '" + name + "' refused: " + mesh->GetLoadError());
        return false;
    }
    return AddMesh(std::move(mesh));
}

// Takes ownership in either case: a mesh that is turned down is destroyed on return.
bool FrameMeshModel::AddMesh(std::unique_ptr<FrameMesh> mesh)
{
    if (!mesh || !AcceptFrameCount(*mesh))
        return false;
    meshes_.push_back(std::move(mesh));
    return true;
}

// Searches from the back, so among equal names the last one added goes, whereas FindMesh returns
// the first. The agreed frame count stays, even when the list becomes empty.
void FrameMeshModel::RemoveMesh(const std::string& name)
{
    for (auto it = meshes_.rbegin(); it != meshes_.rend(); ++it) {
        if ((*it)->GetName() == name) {
            // A reverse iterator's base is one past its element, so it is advanced by one first:
            // for the last mesh, next(rbegin).base() is end - 1.
            meshes_.erase(std::next(it).base());
            return;
        }
    }
}

// The first mesh sets the count and later ones must match it: after a 20-frame mesh, one with 21
// frames is turned down.
bool FrameMeshModel::AcceptFrameCount(const FrameMesh& mesh)
{
    if (frameCount_ == -1) {
        frameCount_ = mesh.GetFrameCount();
        return true;
    }
    return mesh.GetFrameCount() == frameCount_;
}

FrameMesh* FrameMeshModel::FindMesh(const std::string& name) const
{
    for (const auto& mesh : meshes_)
        if (mesh->GetName() == name)
            return mesh.get();
    return nullptr;
}

bool FrameMeshModel::SetMeshTexture(const std::string& name, Render::Texture* texture)
{
    FrameMesh* mesh = FindMesh(name);
    if (!mesh)
        return false;
    mesh->SetTexture(texture);
    return true;
}

bool FrameMeshModel::SetMeshRenderTarget(const std::string& name, Render::RenderTargetHolder* target)
{
    FrameMesh* mesh = FindMesh(name);
    if (!mesh)
        return false;
    mesh->SetRenderTarget(target);
    return true;
}

// Null for an index outside the list, which DrawMesh relies on.
FrameMesh* FrameMeshModel::GetMesh(int index) const
{
    return index >= 0 && index < int(meshes_.size()) ? meshes_[std::size_t(index)].get() : nullptr;
}

int FrameMeshModel::GetFrameCount() const { return meshes_.empty() ? 0 : meshes_[0]->GetFrameCount(); }
float FrameMeshModel::GetCurrentFrame() const { return meshes_.empty() ? 0.0f : meshes_[0]->GetCurrentFrame(); }
float FrameMeshModel::GetNormalizedTime() const
{
    return meshes_.empty() ? 0.0f : meshes_[0]->GetNormalizedTime();
}
// An empty model answers false to all of these, so it is neither playing nor rewound.
bool FrameMeshModel::IsPlaying() const { return !meshes_.empty() && meshes_[0]->IsPlaying(); }
bool FrameMeshModel::IsStopped() const { return !meshes_.empty() && meshes_[0]->IsStopped(); }
bool FrameMeshModel::IsEnded() const { return !meshes_.empty() && meshes_[0]->IsEnded(); }
bool FrameMeshModel::IsRewound() const { return !meshes_.empty() && meshes_[0]->IsRewound(); }
bool FrameMeshModel::IsReversed() const { return !meshes_.empty() && meshes_[0]->IsReversed(); }

void FrameMeshModel::SetScale(const math::Vector3& scale)
{
    scale_ = scale;
    for (auto& mesh : meshes_)
        mesh->SetScale(scale);
}

void FrameMeshModel::SetRotation(const math::Vector3& radians)
{
    rotation_ = radians;
    for (auto& mesh : meshes_)
        mesh->SetRotation(radians);
}

void FrameMeshModel::SetOffset(const math::Vector3& offset)
{
    offset_ = offset;
    for (auto& mesh : meshes_)
        mesh->SetOffset(offset);
}

// This and the other light setters only store values in the meshes. They show at the next rebuild,
// which Update triggers only for meshes that are playing.
void FrameMeshModel::SetLighting(bool on)
{
    for (auto& mesh : meshes_)
        mesh->SetLighting(on);
}

void FrameMeshModel::SetLightDirection(const math::Vector3& direction)
{
    for (auto& mesh : meshes_)
        mesh->SetLightDirection(direction);
}

void FrameMeshModel::SetLightRange(float low, float high)
{
    for (auto& mesh : meshes_)
        mesh->SetLightRange(low, high);
}

// Changes the vertices already built, and the next rebuild makes them opaque again. For a playing
// model, call it after Update and before Draw.
void FrameMeshModel::SetAlpha(float alpha)
{
    for (auto& mesh : meshes_)
        mesh->SetAlpha(alpha);
}

void FrameMeshModel::SetReverse(bool reverse)
{
    for (auto& mesh : meshes_)
        mesh->SetReverse(reverse);
}

void FrameMeshModel::SetDuration(float seconds)
{
    if (!(seconds > kTiny))
        return;
    for (auto& mesh : meshes_)
        mesh->SetDuration(seconds);
}

// Each mesh works out its duration from its own frame count; the counts agree, so the durations do
// too. 31 frames at 15 fps last 2 seconds.
void FrameMeshModel::SetFrameRate(float fps)
{
    for (auto& mesh : meshes_)
        mesh->SetFrameRate(fps);
}

void FrameMeshModel::SetFrame(int index)
{
    for (auto& mesh : meshes_)
        mesh->SetFrame(index);
}

void FrameMeshModel::SetNormalizedTime(float f)
{
    for (auto& mesh : meshes_)
        mesh->SetNormalizedTime(f);
}

// Continues from the current time up to the given frame, or to the end of the clip for -1.
void FrameMeshModel::Play(int stopFrame)
{
    for (auto& mesh : meshes_)
        mesh->PlayTo(stopFrame, false);
}

// Unlike Play, this drops any stop frame and can start again from time 0.
void FrameMeshModel::PlayAll(bool rewind)
{
    for (auto& mesh : meshes_)
        mesh->Play(rewind);
}

void FrameMeshModel::Stop()
{
    for (auto& mesh : meshes_)
        mesh->Stop();
}

void FrameMeshModel::Rewind()
{
    for (auto& mesh : meshes_)
        mesh->Rewind();
}

void FrameMeshModel::JumpToEnd()
{
    for (auto& mesh : meshes_)
        mesh->JumpToEnd();
}

// Each mesh has its own clock; they stay together because they all receive the same dt.
void FrameMeshModel::Update(float dt)
{
    for (auto& mesh : meshes_)
        mesh->Advance(dt);
}

// Meshes are drawn in the order they were added, which matters when they are blended over each
// other.
void FrameMeshModel::Draw()
{
    for (auto& mesh : meshes_)
        mesh->Draw();
}

void FrameMeshModel::DrawMesh(int index)
{
    if (FrameMesh* mesh = GetMesh(index))
        mesh->Draw();
}

void FrameMeshModel::ReloadTextures()
{
    for (auto& mesh : meshes_)
        mesh->ReloadTexture();
}
