/*
 * Holds textures, shaders, animations, sheets and texts by id and group, and passes uploads and
 * releases to the factory. Two locks order the work: the recursive upload lock comes first, and
 * mapMutex_, a leaf that guards the maps, is taken inside it for short lookups. Operations collect
 * pointers under mapMutex_, give it up, and call the factory under the upload lock, since the
 * factory getter needs that mutex again. Groups can be uploaded outright or by count. Textures
 * missing from the lists are made on demand, and effect textures are tracked by path with the
 * groups that use them.
 */
#include "render/ResourceManagerImpl.h"

#include <algorithm>
#include <exception>
#include <functional>

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringUtils.h"
#include "foundation/Timer.h"
#include "render/Animation.h"
#include "render/DeviceHooks.h"
#include "render/DynamicText.h"
#include "render/Image.h"
#include "render/ModelAnimation.h"
#include "render/ResourceFactory.h"
#include "render/SampleGroups.h"
#include "render/ShaderProgram.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"
#include "render/TextureSheet.h"

namespace Core {

// Its constructor, which installs the render hooks, runs during static initialisation, and its
// destructor at program exit.
ResourceManagerImpl resourceManager;

namespace {

// GetTexture follows up to 16 aliases and gives up at a seventeenth, which also ends a ring such
// as a to b to a.
constexpr int kMaxAliasDepth = 16;

// The manager whose hooks the render device holds.
std::atomic<ResourceManagerImpl*> hookOwner{nullptr};

void ReportNotFound(const std::string& id) {
    const std::string text = "Resource not found. id=" + id;
    ErrorMessage(text, text);
}

}  // namespace

// The lock is a member set up before the body runs, so pauseDepth_ is touched under it alone.
// Scopes nest: UploadGroup brings the depth to 1, SetGroupUploaded inside it to 2, and the timer
// is paused just at the first. That outermost scope remembers which timer it paused, so the same
// one is resumed even if frameTimer_ changes meanwhile.
ResourceManagerImpl::UploadScope::UploadScope(ResourceManagerImpl& manager)
    : manager_(manager), lock_(manager.lock_) {
    if (manager_.pauseDepth_++ == 0) {
        timer_ = manager_.frameTimer_.load();
        if (timer_) timer_->Pause();
    }
}

// The body runs before the lock member is destroyed, so the count still drops under the lock. The
// depth reaches 0 in the scope that paused the timer.
ResourceManagerImpl::UploadScope::~UploadScope() {
    if (--manager_.pauseDepth_ == 0 && timer_) timer_->Resume();
}

// Takes off one mark at most: "#logo" gives "logo" and "##logo" gives "#logo". An empty id comes
// back as it is.
std::string ResourceManagerImpl::WithoutHash(const std::string& id) {
    return !id.empty() && id[0] == '#' ? id.substr(1) : id;
}

// The upload lock is the decode buffer's own lock, so uploading and decoding into the shared
// buffer exclude each other. The hooks capture this object, and a manager made later takes them
// over; hookOwner records whose they are.
ResourceManagerImpl::ResourceManagerImpl()
    : lock_(Render::DecodeBufferLock()),
      factory_(std::make_shared<ResourceFactory>()),
      sampleGroups_(std::make_shared<SampleGroups>()) {
    hookOwner.store(this);
    Render::SetGroupUploadHook([this](const std::string& group) { UploadGroup(group); });
    Render::SetHasShaderHook([this](const std::string& name) { return HasShader(name); });
}

ResourceManagerImpl::~ResourceManagerImpl() {
    // Texts unregister themselves under the leaf mutex as they go.
    ClearTexts();
    // Moved out under the mutex but dropped after it: a text that unregisters itself takes the
    // same mutex, which would deadlock if it were still held.
    std::shared_ptr<TText> emptyText;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        emptyText = std::move(emptyText_);
    }
    emptyText.reset();
    ResourceManagerImpl* self = this;
    // The hooks are cleared just when they still belong to this object. If a newer manager has
    // taken them over, the exchange fails and its hooks stay.
    if (hookOwner.compare_exchange_strong(self, nullptr)) {
        Render::SetGroupUploadHook(nullptr);
        Render::SetHasShaderHook(nullptr);
    }
}

// Null puts the default factory back, so GetFactory has an object to return at all times.
void ResourceManagerImpl::SetFactory(std::shared_ptr<ResourceFactory> factory) {
    if (!factory) factory = std::make_shared<ResourceFactory>();
    std::lock_guard<std::mutex> guard(mapMutex_);
    factory_ = std::move(factory);
}

// Returns a shared copy, so a caller can go on using the factory after the mutex is given up and
// even after SetFactory replaces it.
std::shared_ptr<ResourceFactory> ResourceManagerImpl::GetFactory() const {
    std::lock_guard<std::mutex> guard(mapMutex_);
    return factory_;
}

// Null puts default sample groups back, as SetFactory does for the factory.
void ResourceManagerImpl::SetSampleGroups(std::shared_ptr<SampleGroups> sampleGroups) {
    if (!sampleGroups) sampleGroups = std::make_shared<SampleGroups>();
    std::lock_guard<std::mutex> guard(mapMutex_);
    sampleGroups_ = std::move(sampleGroups);
}

std::shared_ptr<SampleGroups> ResourceManagerImpl::Samples() const {
    std::lock_guard<std::mutex> guard(mapMutex_);
    return sampleGroups_;
}

// --- the kinds' factory hooks ---------------------------------------------------------

template <>
void ResourceManagerImpl::UploadNow(Render::Texture* r) { GetFactory()->UploadTexture(r); }
// One specialisation per kind lets SetUploaded choose the factory call by the resource's type.
// They fetch the factory through GetFactory, which takes mapMutex_, so a caller must not hold that
// mutex.
template <>
void ResourceManagerImpl::UploadNow(Render::VolumeTexture* r) { GetFactory()->UploadVolumeTexture(r); }
template <>
void ResourceManagerImpl::UploadNow(Render::ShaderProgram* r) { GetFactory()->UploadShader(r); }
template <>
void ResourceManagerImpl::UploadNow(Render::StreamingAnimation* r) { GetFactory()->UploadStreamingAnimation(r); }
template <>
void ResourceManagerImpl::UploadNow(Render::ModelAnimation* r) { GetFactory()->UploadModelAnimation(r); }
// A release hands the factory a plain pointer; the object itself stays owned by its table and can
// be uploaded again.
template <>
void ResourceManagerImpl::ReleaseNow(Render::Texture* r) { GetFactory()->ReleaseTexture(r); }
template <>
void ResourceManagerImpl::ReleaseNow(Render::VolumeTexture* r) { GetFactory()->ReleaseVolumeTexture(r); }
template <>
void ResourceManagerImpl::ReleaseNow(Render::ShaderProgram* r) { GetFactory()->ReleaseShader(r); }
template <>
void ResourceManagerImpl::ReleaseNow(Render::StreamingAnimation* r) { GetFactory()->ReleaseStreamingAnimation(r); }
template <>
void ResourceManagerImpl::ReleaseNow(Render::ModelAnimation* r) { GetFactory()->ReleaseModelAnimation(r); }

// --- table operations ---------------------------------------------------------------------

namespace {

// A hook that throws leaves the resource counted as it was asked: the group
// operation goes on with the next one.
template <class Call>
void Guarded(const char* what, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogError(std::string(what) + " failed: " + e.what());
    } catch (...) {
        LogError(std::string(what) + " failed");
    }
}

}  // namespace

// The single step that moves a table resource on or off the device; callers hold the upload lock.
// A null holder, from an unknown id, and a state that already matches are ignored, so repeated
// requests reach the factory once. The flag changes before the hook runs, so a hook that asks for
// the same resource again finds it done.
template <class T>
void ResourceManagerImpl::SetUploaded(typename ResourceTable<T>::Holder* holder, bool upload) {
    if (holder == nullptr || holder->uploaded == upload) return;
    holder->uploaded = upload;
    T* resource = holder->resource.get();
    Guarded(upload ? "Upload" : "Release", [&] {
        if (upload)
            UploadNow(resource);
        else
            ReleaseNow(resource);
    });
}

// An unknown id does nothing, which lets UploadResource try one id in several tables. The holder
// is used after mapMutex_ is given up, because UploadNow and ReleaseNow need that mutex; the
// upload lock stays held throughout.
template <class T>
void ResourceManagerImpl::SetItemUploaded(ResourceTable<T>& table, const std::string& id, bool upload) {
    UploadScope scope(*this);
    typename ResourceTable<T>::Holder* holder = nullptr;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        if (auto* entry = table.Find(id)) holder = &entry->holder;
    }
    SetUploaded<T>(holder, upload);
}

// Works on a copied list of members, so that the factory runs without mapMutex_. The group's count
// is left alone; callers keep it.
template <class T>
void ResourceManagerImpl::SetGroupUploaded(ResourceTable<T>& table, const std::string& group, bool upload) {
    UploadScope scope(*this);
    std::vector<typename ResourceTable<T>::Holder*> members;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        members = table.Members(group);
    }
    for (auto* holder : members) SetUploaded<T>(holder, upload);
}

// The counted forms: only the first counted upload and the last counted
// release reach the resources.
template <class T>
bool ResourceManagerImpl::CountGroup(ResourceTable<T>& table, const std::string& group, bool upload) {
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        const int count = table.Count(group);
        // Counts that do not cross the edge stop here: an upload at 2 makes 3, a release at 3
        // makes 2. An upload at 0 sets 1 and a release at 1 sets 0, and both go on to the
        // resources. A release at 0 stays at 0, so the count does not go negative.
        if (upload ? count > 0 : count > 1) {
            table.SetCount(group, upload ? count + 1 : count - 1);
            return false;
        }
        table.SetCount(group, upload ? 1 : 0);
    }
    // Reached after the block has given up mapMutex_, which SetGroupUploaded takes again. The true
    // that follows tells the automatic group calls to move the samples as well.
    SetGroupUploaded(table, group, upload);
    return true;
}

// The result is borrowed from the table. An unknown id gives null and is reported after the mutex
// is released.
template <class T>
T* ResourceManagerImpl::TableGet(const ResourceTable<T>& table, const std::string& id) {
    T* resource = nullptr;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        resource = table.Get(id);
    }
    if (resource == nullptr) ReportNotFound(id);
    return resource;
}

// --- lookups ------------------------------------------------------------------------------

Render::Texture* ResourceManagerImpl::GetTexture(const std::string& givenId, bool bilinear) {
    // Looks for a listed texture, then follows aliases, then tries the textures made on demand,
    // and at last makes one. With "#a" an alias of "b" and "b" of "ui/c.png", neither listed, the
    // texture is made from "ui/c.png".
    std::string id = WithoutHash(givenId);
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        std::string current = id;
        for (int depth = 0;; ++depth) {
            // The table is asked before the aliases at every step, so a listed texture wins over
            // an alias with the same id.
            if (Render::Texture* texture = textures_.Get(current)) {
                if (bilinear) texture->SetBilinear(true);
                return texture;
            }
            auto alias = textureAliases_.find(current);
            if (alias == textureAliases_.end()) {
                // The end of the chain becomes the id, so different aliases of one picture share
                // one on-demand texture. When the chain is too long, the id first asked for is
                // kept.
                id = current;
                break;
            }
            if (depth == kMaxAliasDepth) {
                LogError("Texture alias chain too long: " + id);
                break;
            }
            current = alias->second;
        }
        auto onDemand = onDemandTextures_.find(id);
        if (onDemand != onDemandTextures_.end()) return onDemand->second.get();
    }
    // Called without mapMutex_, because it takes the upload lock, which has to come first.
    return MakeOnDemandTexture(id, bilinear);
}

// Makes and uploads a texture for an id that no list supplied: a frame from a "Particles" sheet if
// one has it, else a picture read with the id as its path. The upload lock is held from the check
// to the store, so two threads that ask at once get one texture.
Render::Texture* ResourceManagerImpl::MakeOnDemandTexture(const std::string& id, bool bilinear) {
    UploadScope scope(*this);
    std::unique_ptr<Render::Texture> texture;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        // Another thread may have made it while this one waited for the lock.
        auto onDemand = onDemandTextures_.find(id);
        if (onDemand != onDemandTextures_.end()) return onDemand->second.get();
        auto particles = sheetsByGroup_.find("Particles");
        if (particles != sheetsByGroup_.end()) {
            const std::string frameName = RemoveExtension(id);
            for (auto& sheet : particles->second) {
                if (sheet->HasFrame(frameName)) {
                    texture = sheet->CreateFrame(frameName);
                    break;
                }
            }
        }
    }
    if (!texture) {
        texture = Render::Texture::TextureFromPath(id, false, 1);
        // Its path too, so that a bind after a release decodes this picture
        // and not whatever the shared buffer holds.
        texture->path = id;
    }
    // Uploaded directly and not through the factory, as these textures belong to no table or
    // group.
    texture->Upload(true);
    if (bilinear) texture->SetBilinear(true);
    // The mutex was given up for the decoding and upload. Nothing can have filled the slot since,
    // because entries are added here alone, under the upload lock.
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto& slot = onDemandTextures_[id];
    slot = std::move(texture);
    return slot.get();
}

ResourceManagerImpl::OnDemandTextureStats ResourceManagerImpl::GetOnDemandTextureStats() const {
    OnDemandTextureStats stats;
    std::lock_guard<std::mutex> guard(mapMutex_);
    for (const auto& entry : onDemandTextures_) {
        const Render::Texture* texture = entry.second.get();
        if (!texture) continue;
        ++stats.count;
        if (!texture->uploaded) continue;
        ++stats.uploaded;
        // A size that is not known counts as 4 bytes: a 256 by 128 texture then adds 131072.
        // Negative sides are raised to 0 first, as the unsigned conversion would turn them into
        // huge numbers.
        const int bytesPerPixel = texture->image.bytesPerPixel > 0 ? texture->image.bytesPerPixel : 4;
        stats.uploadedBytes += std::uint64_t(std::max(texture->width, 0)) * std::uint64_t(std::max(texture->height, 0)) *
                               std::uint64_t(bytesPerPixel);
    }
    return stats;
}

// Gives a copy of the ids, which can be passed to FreeOnDemandTexturesExcept later to drop the
// textures made since.
std::set<std::string> ResourceManagerImpl::GetOnDemandTextureIds() const {
    std::set<std::string> ids;
    std::lock_guard<std::mutex> guard(mapMutex_);
    for (const auto& entry : onDemandTextures_) ids.insert(entry.first);
    return ids;
}

// Pointers that GetTexture gave out for the freed ids end here, so ids still in use belong in the
// kept set.
void ResourceManagerImpl::FreeOnDemandTexturesExcept(const std::set<std::string>& kept) {
    std::vector<std::unique_ptr<Render::Texture>> freed;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        for (auto it = onDemandTextures_.begin(); it != onDemandTextures_.end();) {
            if (kept.count(it->first)) {
                ++it;
                continue;
            }
            // Moved out before the erase, which would otherwise destroy the texture under the
            // mutex.
            freed.push_back(std::move(it->second));
            it = onDemandTextures_.erase(it);
        }
    }
    // Destroyed here, outside the lock, as a texture's end reaches the device.
}

// Answers from what is already known and makes nothing. An alias counts without a look at its
// target, and a false does not mean GetTexture would fail, since that goes on to try the id as a
// path.
bool ResourceManagerImpl::HasTexture(const std::string& givenId) {
    const std::string id = WithoutHash(givenId);
    std::lock_guard<std::mutex> guard(mapMutex_);
    if (textures_.Contains(id) || textureAliases_.count(id) || onDemandTextures_.count(id)) return true;
    auto particles = sheetsByGroup_.find("Particles");
    if (particles == sheetsByGroup_.end()) return false;
    const std::string frameName = RemoveExtension(id);
    for (auto& sheet : particles->second)
        if (sheet->HasFrame(frameName)) return true;
    return false;
}

// The id is tried as given, then without its '#': "#lut" looks for "#lut" and then "lut". A
// missing plain id gives null silently, while a missing marked one is reported by TableGet.
Render::VolumeTexture* ResourceManagerImpl::GetVolumeTexture(const std::string& id, bool bilinear) {
    Render::VolumeTexture* texture = nullptr;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        texture = volumeTextures_.Get(id);
    }
    if (texture == nullptr) {
        if (id.empty() || id[0] != '#') return nullptr;
        texture = TableGet(volumeTextures_, id.substr(1));
    }
    if (texture && bilinear) texture->SetBilinear(true);
    return texture;
}

Render::ShaderProgram* ResourceManagerImpl::GetShader(const std::string& id) { return TableGet(shaders_, id); }

// Unlike GetShader, reports nothing when the id is unknown. The render side asks through the hook
// set in the constructor.
bool ResourceManagerImpl::HasShader(const std::string& id) {
    std::lock_guard<std::mutex> guard(mapMutex_);
    return shaders_.Contains(id);
}

// The table keeps a prototype and the caller gets a clone of its own. A missing id gives null and
// has already been reported.
std::shared_ptr<Render::Animation> ResourceManagerImpl::GetAnimation(const std::string& id) {
    Render::Animation* prototype = TableGet(animations_, id);
    return prototype ? std::shared_ptr<Render::Animation>(prototype->Clone()) : nullptr;
}

std::shared_ptr<Render::StreamingAnimation> ResourceManagerImpl::CloneStreamingAnimation(const std::string& id) {
    Render::StreamingAnimation* prototype = TableGet(streamingAnimations_, id);
    return prototype ? std::shared_ptr<Render::StreamingAnimation>(prototype->Clone()) : nullptr;
}

std::shared_ptr<Render::ModelAnimation> ResourceManagerImpl::GetModelAnimation(const std::string& id) {
    Render::ModelAnimation* prototype = TableGet(modelAnimations_, id);
    return prototype ? std::shared_ptr<Render::ModelAnimation>(prototype->Clone()) : nullptr;
}

// Each hit makes a new frame that the caller owns; GetEffectTexture keeps its frames so as not to
// make them twice. Null means that no sheet of the group has the frame.
std::unique_ptr<Render::PartialTexture> ResourceManagerImpl::FindSheetFrame(const std::string& frameName,
                                                                             const std::string& group) {
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto sheets = sheetsByGroup_.find(group);
    if (sheets == sheetsByGroup_.end()) return nullptr;
    for (auto& sheet : sheets->second)
        if (sheet->HasFrame(frameName)) return sheet->CreateFrame(frameName);
    return nullptr;
}

// The sheet stays owned by the manager; the pointer is borrowed. Ids are compared within one
// group.
Render::TextureSheet* ResourceManagerImpl::FindSheet(const std::string& sheetId, const std::string& group) {
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto sheets = sheetsByGroup_.find(group);
    if (sheets == sheetsByGroup_.end()) return nullptr;
    for (auto& sheet : sheets->second)
        if (sheet->GetId() == sheetId) return sheet.get();
    return nullptr;
}

Render::TextureSheet* ResourceManagerImpl::GetAnimationSheet(const std::string& descriptionPath,
                                                             const std::string& picturePath,
                                                             const std::string& group, bool compress, bool biteMask,
                                                             int pixelType) {
    {
        // A quick check that spares known sheets the upload lock. The description path is the
        // whole key, so the other arguments count just for the call that builds the sheet.
        std::lock_guard<std::mutex> guard(mapMutex_);
        auto found = animationSheets_.find(descriptionPath);
        if (found != animationSheets_.end()) return found->second.get();
    }
    // Built under the upload lock, so two threads asking at once make one sheet.
    UploadScope scope(*this);
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        auto found = animationSheets_.find(descriptionPath);
        if (found != animationSheets_.end()) return found->second.get();
    }
    // Built without mapMutex_, as the builder receives this manager and may call methods that take
    // it.
    auto sheet =
        Render::CreateAnimationSheet(descriptionPath, picturePath, group, compress, biteMask, pixelType, *this);
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto& slot = animationSheets_[descriptionPath];
    slot = std::move(sheet);
    return slot.get();
}

// --- registration ----------------------------------------------------------------------------

void ResourceManagerImpl::AddTexture(const std::string& path, const std::string& id, const std::string& group,
                                     bool upload, bool biteMask) {
    // Held over the check, the add and the upload, so that no other upload work comes between
    // them.
    UploadScope scope(*this);
    auto texture = Render::Texture::TextureFromPath(std::string(), biteMask, 1);
    texture->id = id;
    texture->path = path;
    texture->group = group;
    bool uploadNow = upload;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        const auto* known = textures_.Find(id);
        if (known != nullptr) {
            // Animations that share a sheet picture add it again: only another
            // picture under a taken id is worth a line.
            if (known->path != path) LogError("Texture id " + id + " is taken");
            return;
        }
        textures_.Add(id, std::move(texture), path, group);
        // A texture that joins a group already counted as uploaded is uploaded even if the caller
        // did not ask, so that the whole group is in the same state.
        uploadNow = uploadNow || textures_.Count(group) > 0;
    }
    if (uploadNow) SetItemUploaded(textures_, id, true);
}

// Reads the picture again from the path stored with the id. The id is looked up as given, without
// aliases or stripping of '#', and an unknown one is ignored.
void ResourceManagerImpl::ReloadTexture(const std::string& id) {
    UploadScope scope(*this);
    Render::Texture* texture = nullptr;
    std::string path;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        if (auto* entry = textures_.Find(id)) {
            texture = entry->holder.resource.get();
            path = entry->path;
        }
    }
    if (texture == nullptr) return;
    texture->LoadImageWithoutMask(path);
    // The picture stays in the texture's own block: the shared buffer is
    // another decode's once the lock is given up.
    texture->image.CopyFromDecodeBuffer();
}

// Keeps a plain pointer, so a text has to unregister before it is destroyed;
// InvalidateDynamicTexts calls through it.
void ResourceManagerImpl::RegisterDynamicText(DynamicText* text) {
    std::lock_guard<std::mutex> guard(mapMutex_);
    dynamicTexts_.push_back(text);
}

// A text that is not in the list is ignored. One entry is removed per call.
void ResourceManagerImpl::UnregisterDynamicText(DynamicText* text) {
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto found = std::find(dynamicTexts_.begin(), dynamicTexts_.end(), text);
    if (found != dynamicTexts_.end()) dynamicTexts_.erase(found);
}

void ResourceManagerImpl::InvalidateDynamicTexts() {
    // Invalidate only sets a flag, so it may run under the leaf mutex.
    std::lock_guard<std::mutex> guard(mapMutex_);
    for (DynamicText* text : dynamicTexts_) text->Invalidate();
}

bool ResourceManagerImpl::HasText(const std::string& id) const {
    std::lock_guard<std::mutex> guard(mapMutex_);
    return texts_.count(id) != 0;
}

void ResourceManagerImpl::ClearTexts() {
    // The texts are swapped out under the mutex and released after it, because a text that ends
    // here unregisters itself under the same mutex. Texts shared elsewhere live on.
    std::map<std::string, std::shared_ptr<TText>> dropped;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        dropped.swap(texts_);
    }
}

int ResourceManagerImpl::GetTextureUploadCount(const std::string& group) const {
    std::lock_guard<std::mutex> guard(mapMutex_);
    return textures_.Count(group);
}

// The uploaded flags change under the upload lock, so it is taken here before mapMutex_, in the
// usual order. It is locked directly and not through UploadScope, so the frame timer keeps
// running. The set removes repeats and sorts the names.
std::vector<std::string> ResourceManagerImpl::GetUploadedGroups() {
    std::set<std::string> groups;
    std::lock_guard<std::recursive_mutex> upload(lock_);
    std::lock_guard<std::mutex> guard(mapMutex_);
    for (auto* entry : textures_.All())
        if (entry->holder.uploaded) groups.insert(entry->group);
    return {groups.begin(), groups.end()};
}

// --- groups ---------------------------------------------------------------------------------

void ResourceManagerImpl::UploadGroup(const std::string& name) {
    // Uploads the group whatever its counts say; resources already up are skipped. The scope spans
    // all the kinds, so the nested scopes neither let go of the lock nor resume the timer in
    // between.
    UploadScope scope(*this);
    auto factory = GetFactory();
    // BeginGroup and EndGroup bracket the uploads for the factory. Guarded keeps a throwing hook
    // from leaving the later kinds undone.
    Guarded("BeginGroup", [&] { factory->BeginGroup(name); });
    for (EffectEntry* entry : EffectMembers(name)) ActivateEffectEntry(*entry, name);
    SetGroupUploaded(textures_, name, true);
    SetGroupUploaded(volumeTextures_, name, true);
    SetGroupUploaded(streamingAnimations_, name, true);
    SetGroupUploaded(modelAnimations_, name, true);
    SetGroupUploaded(shaders_, name, true);
    auto samples = Samples();
    Guarded("Sample group upload", [&] { samples->UploadSampleGroup(name); });
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        auto atLeastOne = [&name](auto& table) {
            // A group uploaded outright has to count as in use. From 0 the count becomes 1, while
            // a 3 from earlier automatic uploads stays 3. An automatic upload and release after
            // this then go 1, 2, 1 and leave the resources up.
            if (table.Count(name) <= 0) table.SetCount(name, 1);
        };
        atLeastOne(textures_);
        atLeastOne(volumeTextures_);
        atLeastOne(streamingAnimations_);
        atLeastOne(modelAnimations_);
        atLeastOne(shaders_);
    }
    Guarded("EndGroup", [&] { factory->EndGroup(); });
    LogMessage("Upload group: " + name);
}

// Releases the group whatever its counts say and sets them to 0: three automatic uploads are
// undone by one call. Effect textures go just when no other active group needs them.
void ResourceManagerImpl::ReleaseGroup(const std::string& name) {
    UploadScope scope(*this);
    SetGroupUploaded(textures_, name, false);
    for (EffectEntry* entry : EffectMembers(name)) {
        // An entry without active groups was not brought up by a group, so it is left to
        // ReleaseEffectTexture.
        if (entry->activeGroups.empty()) continue;
        auto found = std::find(entry->activeGroups.begin(), entry->activeGroups.end(), name);
        if (found != entry->activeGroups.end()) entry->activeGroups.erase(found);
        // With "Level1" and "Level2" active, releasing "Level1" leaves the texture up; releasing
        // "Level2" then takes it down.
        if (entry->activeGroups.empty()) SetEffectUploaded(*entry, false);
    }
    auto releaseCounted = [this, &name](auto& table) {
        // Runs before the guard below, since it takes mapMutex_ itself.
        SetGroupUploaded(table, name, false);
        std::lock_guard<std::mutex> guard(mapMutex_);
        table.SetCount(name, 0);
    };
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        textures_.SetCount(name, 0);
    }
    releaseCounted(volumeTextures_);
    releaseCounted(streamingAnimations_);
    releaseCounted(modelAnimations_);
    releaseCounted(shaders_);
    auto samples = Samples();
    Guarded("Sample group release", [&] { samples->ReleaseSampleGroup(name); });
    LogMessage("Release group: " + name);
}

// The counted form of UploadGroup, to be paired with AutoReleaseGroup. The tables count
// separately, so one may upload while another just adds to its count. Effect textures are not
// touched.
void ResourceManagerImpl::AutoUploadGroup(const std::string& name) {
    UploadScope scope(*this);
    auto factory = GetFactory();
    Guarded("BeginGroup", [&] { factory->BeginGroup(name); });
    CountGroup(streamingAnimations_, name, true);
    CountGroup(modelAnimations_, name, true);
    CountGroup(shaders_, name, true);
    CountGroup(volumeTextures_, name, true);
    // The textures' count decides for the samples and the log line too, so these follow the first
    // and last use and not the calls between.
    if (CountGroup(textures_, name, true)) {
        auto samples = Samples();
        Guarded("Sample group upload", [&] { samples->UploadSampleGroup(name); });
        LogMessage("Automatic upload group: " + name);
    }
    Guarded("EndGroup", [&] { factory->EndGroup(); });
}

// Undoes one AutoUploadGroup. At count 2 it just goes to 1; at 1 the group's resources are
// released.
void ResourceManagerImpl::AutoReleaseGroup(const std::string& name) {
    UploadScope scope(*this);
    CountGroup(streamingAnimations_, name, false);
    CountGroup(modelAnimations_, name, false);
    CountGroup(shaders_, name, false);
    CountGroup(volumeTextures_, name, false);
    if (CountGroup(textures_, name, false)) {
        auto samples = Samples();
        Guarded("Sample group release", [&] { samples->ReleaseSampleGroup(name); });
        LogMessage("Automatic release group: " + name);
    }
}

// The caller need not know the kind: tables without the id do nothing, and one that has it uploads
// it. Group counts do not change. The outer scope keeps lock and timer steady over the five nested
// ones.
void ResourceManagerImpl::UploadResource(const std::string& id) {
    UploadScope scope(*this);
    SetItemUploaded(textures_, id, true);
    SetItemUploaded(volumeTextures_, id, true);
    SetItemUploaded(streamingAnimations_, id, true);
    SetItemUploaded(modelAnimations_, id, true);
    SetItemUploaded(shaders_, id, true);
}

// Releases the item even if its group is counted as in use; the count stays as it was.
void ResourceManagerImpl::ReleaseResource(const std::string& id) {
    UploadScope scope(*this);
    SetItemUploaded(textures_, id, false);
    SetItemUploaded(volumeTextures_, id, false);
    SetItemUploaded(streamingAnimations_, id, false);
    SetItemUploaded(modelAnimations_, id, false);
    SetItemUploaded(shaders_, id, false);
}

// --- effect textures --------------------------------------------------------------------------

// Effect entries' flags and active groups change only under the upload lock.
void ResourceManagerImpl::ActivateEffectEntry(EffectEntry& entry, const std::string& group) {
    // The first active group uploads the texture and later ones are just recorded, so that
    // ReleaseGroup can tell when the last is gone.
    if (entry.activeGroups.empty()) SetEffectUploaded(entry, true);
    entry.activeGroups.push_back(group);
}

// Does for effect entries what SetUploaded does for table holders, with the same early flag. The
// texture is a borrowed pointer: it may belong to the on-demand map, to effectFrames_ or to the
// entry itself.
void ResourceManagerImpl::SetEffectUploaded(EffectEntry& entry, bool upload) {
    if (entry.uploaded == upload) return;
    entry.uploaded = upload;
    Render::Texture* texture = entry.texture;
    auto factory = GetFactory();
    Guarded(upload ? "Upload" : "Release", [&] {
        if (upload)
            factory->UploadTexture(texture);
        else
            factory->ReleaseTexture(texture);
    });
}

// The entry is used after the mutex is given up. That holds because map entries keep their address
// and effectTextures_ only ever grows here.
ResourceManagerImpl::EffectEntry* ResourceManagerImpl::FindEffect(const std::string& path) {
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto found = effectTextures_.find(path);
    return found == effectTextures_.end() ? nullptr : &found->second;
}

// Copies the pointers out, so that callers can upload without holding mapMutex_.
std::vector<ResourceManagerImpl::EffectEntry*> ResourceManagerImpl::EffectMembers(const std::string& group) {
    std::vector<EffectEntry*> members;
    std::lock_guard<std::mutex> guard(mapMutex_);
    auto range = effectGroupMembers_.equal_range(group);
    for (auto it = range.first; it != range.second; ++it) members.push_back(it->second);
    return members;
}

// Finds or makes the texture for an effect and records that the group uses it. The sources are
// tried in order: an on-demand texture, a frame made before, a frame from the group's sheets or
// from "Common", the entry known for the path, and a new texture. "NoLoadGroup" skips the
// on-demand and sheet sources. The upload itself is left to UploadGroup, except for "Common".
Render::Texture* ResourceManagerImpl::GetEffectTexture(const std::string& path, const std::string& group,
                                                       bool bilinear) {
    Render::Texture* texture = nullptr;
    if (group != "NoLoadGroup") {
        std::unique_ptr<Render::PartialTexture> frame;
        {
            std::lock_guard<std::mutex> guard(mapMutex_);
            auto onDemand = onDemandTextures_.find(path);
            if (onDemand != onDemandTextures_.end()) texture = onDemand->second.get();
            auto made = effectFrames_.find({group, path});
            if (!texture && made != effectFrames_.end()) texture = made->second.get();
        }
        if (!texture) {
            const std::string frameName = RemoveExtension(ToForwardSlashes(path));
            // The group's own sheets go first, so it can have its own version of a frame that
            // "Common" also has.
            frame = FindSheetFrame(frameName, group);
            if (!frame) frame = FindSheetFrame(frameName, "Common");
        }
        if (frame) {
            // One frame per group and path, owned here.
            std::lock_guard<std::mutex> guard(mapMutex_);
            auto& slot = effectFrames_[{group, path}];
            // If another thread stored a frame since the lookup, that one stays, as pointers to it
            // may be in use; the frame made here is dropped.
            if (!slot) slot = std::move(frame);
            texture = slot.get();
        }
    }
    std::unique_ptr<Render::Texture> made;
    if (!texture) {
        std::lock_guard<std::mutex> guard(mapMutex_);
        auto known = effectTextures_.find(path);
        if (known != effectTextures_.end()) texture = known->second.texture;
    }
    if (!texture) {
        made = std::make_unique<Render::Texture>();
        made->path = path;
        made->id = path;
        made->group = group;
        made->biteMask = false;
        // Done before a lock is taken, so reading the picture's information does not hold up other
        // threads. The entry may therefore appear meanwhile, which is checked again below.
        made->ReadImageInfo(path);
        texture = made.get();
    }
    if (bilinear) texture->SetBilinear(true);

    // Taken while mapMutex_ is free, as the upload lock has to come first. From here on the
    // entry's flags and groups may be changed.
    UploadScope scope(*this);
    EffectEntry* entry = nullptr;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        // Does the lookup and the insertion in one step under the mutex, so that one thread
        // registers a path and the others see its entry.
        auto [it, added] = effectTextures_.try_emplace(path);
        entry = &it->second;
        if (added) {
            entry->texture = texture;
            // The entry takes over a texture made here. For a frame or an on-demand texture this
            // is null, and the owner is elsewhere.
            entry->owned = std::move(made);
            entry->groups.insert(group);
            effectGroupMembers_.emplace(group, entry);
        } else {
            // Another thread may have registered the path meanwhile.
            if (made) texture = entry->texture;
            // The insertion succeeds once per group, which keeps the path from being listed twice
            // in effectGroupMembers_.
            if (entry->groups.insert(group).second) {
                effectGroupMembers_.emplace(group, entry);
                // Uploaded again with the new group, without a release.
                entry->uploaded = false;
            }
        }
    }
    // "Common" does not wait for a group upload, so its textures are activated as soon as they are
    // asked for.
    if (group == "Common") ActivateEffectEntry(*entry, group);
    return texture;
}

// Brings one path up without naming an active group, so a later ReleaseEffectTexture can take it
// down again. A path that GetEffectTexture has not registered is logged.
void ResourceManagerImpl::UploadEffectTexture(const std::string& path) {
    UploadScope scope(*this);
    EffectEntry* entry = FindEffect(path);
    if (entry == nullptr)
        LogError("Try to upload: " + path);
    else
        SetEffectUploaded(*entry, true);
}

// A registered texture that an active group still needs is left up without a message; ReleaseGroup
// takes it down later.
void ResourceManagerImpl::ReleaseEffectTexture(const std::string& path) {
    UploadScope scope(*this);
    EffectEntry* entry = FindEffect(path);
    if (entry == nullptr)
        LogError("Try to release: " + path);
    else if (entry->activeGroups.empty())
        SetEffectUploaded(*entry, false);
}

// --- shutdown --------------------------------------------------------------------------------

void ResourceManagerImpl::ReleaseAllTextures() {
    // Covers the listed textures; on-demand and effect textures and the other kinds are not
    // touched. The upload lock is held until the last one is gone.
    UploadScope scope(*this);
    std::vector<ResourceTable<Render::Texture>::Entry*> entries;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        entries = textures_.All();
    }
    for (auto* entry : entries) {
        // The release comes before the reset because the factory needs the live object. The
        // entries themselves stay in the table, with their resource empty.
        SetUploaded<Render::Texture>(&entry->holder, false);
        // Sheet frames made from it must not outlive it: they borrow its name only.
        entry->holder.resource.reset();
    }
}

// Writes one "group" element per effect group, with a "texture" element for each path in it, and
// returns the result of the write. LinkEndChild takes ownership of the new elements, so the
// document frees them.
bool ResourceManagerImpl::WriteParticleGroups() {
    TiXmlDocument document;
    auto* root = document.LinkEndChild(new TiXmlElement("Groups"))->ToElement();
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        TiXmlElement* groupElement = nullptr;
        std::string current;
        for (auto& [group, entry] : effectGroupMembers_) {
            // Equal groups stand next to each other in the multimap, so a change of name is enough
            // to start a new element. The null test covers the first round.
            if (groupElement == nullptr || group != current) {
                current = group;
                groupElement = root->LinkEndChild(new TiXmlElement("group"))->ToElement();
                groupElement->SetAttribute("name", group.c_str());
            }
            auto* textureElement = groupElement->LinkEndChild(new TiXmlElement("texture"))->ToElement();
            textureElement->SetAttribute("path", entry->texture ? entry->texture->path.c_str() : "");
        }
    }
    // The text is built and written after the mutex is given up, so the file access does not block
    // lookups.
    TiXmlPrinter printer;
    document.Accept(&printer);
    return WriteFileSafely("ParticleGroups.xml", printer.Str());
}

// The list readers upload single items of every kind.
template void ResourceManagerImpl::SetItemUploaded(ResourceTable<Render::Texture>&, const std::string&, bool);
// The template's body is in this source file, so ResourceLists.cpp can link against just the kinds
// instantiated here. A new kind that the list readers upload needs its own line.
template void ResourceManagerImpl::SetItemUploaded(ResourceTable<Render::VolumeTexture>&, const std::string&, bool);
template void ResourceManagerImpl::SetItemUploaded(ResourceTable<Render::ShaderProgram>&, const std::string&, bool);
template void ResourceManagerImpl::SetItemUploaded(ResourceTable<Render::StreamingAnimation>&, const std::string&,
                                                   bool);
template void ResourceManagerImpl::SetItemUploaded(ResourceTable<Render::ModelAnimation>&, const std::string&, bool);

}  // namespace Core
