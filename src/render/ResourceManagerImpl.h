#pragma once
// The one owner of every resource a resource list describes: textures, volume
// textures, shaders, sprite sheets, the animation kinds and the textures that
// particle effects ask for by path. Resources are found here by id and belong
// to named groups ("Common" unless a list says otherwise); a group is uploaded
// and released as a whole, the sound system's samples of the same group with it.
//
// Locks. The upload lock is the decode-buffer lock: it is held from every
// decode into the shared buffers until its upload ends, and around every
// upload and release. The leaf mutex guards the maps only and is never held
// across an upload, a release or a hook; group operations copy the members
// under it and work on the copy. Lock order: the script lock, the screen, this
// manager, then sound or the log. Nothing here calls into scripts.

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "foundation/XmlForward.h"
#include "render/ResourceTable.h"

class ResourceFactory;
class TText;
class Timer;
struct TextTableRow;

namespace Render {
class Animation;
class ModelAnimation;
class PartialTexture;
class ShaderProgram;
class StreamingAnimation;
class Texture;
class TextureSheet;
class VolumeTexture;
}  // namespace Render

namespace Core {

class DynamicText;
class SampleGroups;

class ResourceManagerImpl : public Singleton<ResourceManagerImpl> {
public:
    using Node = rapidxml::xml_node<char>;

    // Empty, with the default factory and a do-nothing sound system. Fills the
    // render device's group-upload and shader hooks with this manager; the
    // destructor empties them again when they still point here.
    ResourceManagerImpl();
    ~ResourceManagerImpl() override;

    // --- seams the application and the sound system fill ---
    void SetFactory(std::shared_ptr<ResourceFactory> factory);
    std::shared_ptr<ResourceFactory> GetFactory() const;
    // Paused around uploads and releases; null pauses nothing.
    void SetFrameTimer(Timer* timer) { frameTimer_.store(timer); }
    // Null puts the do-nothing default back.
    void SetSampleGroups(std::shared_ptr<SampleGroups> sampleGroups);

    // --- lookups ---
    // Never null: an id no table knows makes a texture from the file of that name, once.
    Render::Texture* GetTexture(const std::string& id, bool bilinear = false);
    bool HasTexture(const std::string& id);
    Render::VolumeTexture* GetVolumeTexture(const std::string& id, bool bilinear = false);
    Render::ShaderProgram* GetShader(const std::string& id);
    bool HasShader(const std::string& id);
    // Copies the caller owns; empty (after the not-found report) for an unknown id.
    std::shared_ptr<Render::Animation> GetAnimation(const std::string& id);
    std::shared_ptr<Render::StreamingAnimation> CloneStreamingAnimation(const std::string& id);
    std::shared_ptr<Render::ModelAnimation> GetModelAnimation(const std::string& id);
    // A new frame the caller owns, from the first sheet of the group that has it.
    std::unique_ptr<Render::PartialTexture> FindSheetFrame(const std::string& frameName, const std::string& group);
    Render::TextureSheet* FindSheet(const std::string& sheetId, const std::string& group);
    // Made on the first request for the description and kept for the run.
    Render::TextureSheet* GetAnimationSheet(const std::string& descriptionPath, const std::string& picturePath,
                                            const std::string& group, bool compress, bool biteMask, int pixelType);

    // --- loading and registration ---
    // Reads one resource list; a missing file changes nothing and reports nothing.
    void LoadResourceFile(const std::string& path);
    void LoadFonts(Node* section);
    void LoadSheets(Node* section);
    void LoadTextures(Node* section);
    void LoadTextures2D(Node* section);
    void LoadTextures3D(Node* section);
    void LoadAnimations(Node* section);
    void LoadStreamingAnimations(Node* section);
    void LoadModelAnimations(Node* section);
    void LoadShaders(Node* section);
    void LoadSounds(Node* section);

    void AddTexture(const std::string& path, const std::string& id, const std::string& group, bool upload,
                    bool biteMask);
    // Decodes the texture's file again into its own pixel block.
    void ReloadTexture(const std::string& id);

    void RegisterDynamicText(DynamicText* text);
    void UnregisterDynamicText(DynamicText* text);
    void InvalidateDynamicTexts();

    // --- the text store (its texts are built by the GUI library) ---
    // Text tables by path: the OpenDocument form (the ".ods" archive of the
    // path's name, else the path as its "content.xml") and the XML Spreadsheet
    // form. True when the table was read; the first table to define an id
    // keeps it. Every table invalidates the dynamic texts and steps the load.
    bool LoadTextTableOds(const std::string& path);
    bool LoadTextTableXml(const std::string& path);
    // The text of the id; for an id no table defines, "Not found text: " is
    // logged and the store's empty text is given. The shared form keeps the
    // text alive across ClearTexts.
    TText& GetText(const std::string& id);
    std::shared_ptr<TText> GetSharedText(const std::string& id);
    bool HasText(const std::string& id) const;
    // Empties the store; the empty text stays.
    void ClearTexts();

    // --- upload and release ---
    void UploadGroup(const std::string& name);
    void ReleaseGroup(const std::string& name);
    // Counted forms used by layers: the last counted release releases the group.
    void AutoUploadGroup(const std::string& name);
    void AutoReleaseGroup(const std::string& name);
    void UploadResource(const std::string& id);
    void ReleaseResource(const std::string& id);

    Render::Texture* GetEffectTexture(const std::string& path, const std::string& group, bool bilinear);
    void UploadEffectTexture(const std::string& path);
    void ReleaseEffectTexture(const std::string& path);

    // Shutdown: releases and frees every texture of the table.
    void ReleaseAllTextures();
    // "ParticleGroups.xml" in the working folder: the effect textures by group.
    // False when the write failed.
    bool WriteParticleGroups();

    // How many times the group's textures are counted as uploaded.
    int GetTextureUploadCount(const std::string& group) const;
    // The groups with an uploaded texture, sorted, each once.
    std::vector<std::string> GetUploadedGroups();

    // The textures made on demand for ids no table knows: how many, how many
    // of them are uploaded, and the bytes of those (width x height x bytes per
    // pixel, 4 when the picture does not say).
    struct OnDemandTextureStats {
        int count = 0;
        int uploaded = 0;
        std::uint64_t uploadedBytes = 0;
    };
    OnDemandTextureStats GetOnDemandTextureStats() const;
    // The ids of the textures made on demand so far.
    std::set<std::string> GetOnDemandTextureIds() const;
    // Frees the textures made on demand whose ids are not kept, returning the
    // manager to an earlier state; nothing may still point to them.
    void FreeOnDemandTexturesExcept(const std::set<std::string>& kept);

private:
    struct EffectEntry {
        Render::Texture* texture = nullptr;
        std::unique_ptr<Render::Texture> owned;  // when the manager made it
        bool uploaded = false;
        std::vector<std::string> activeGroups;
        std::set<std::string> groups;
    };
    // Holds the upload lock and pauses the frame timer at the outermost upload
    // or release only: a second Pause would move the pause start and count the
    // pause twice.
    class UploadScope {
    public:
        explicit UploadScope(ResourceManagerImpl& manager);
        ~UploadScope();
        UploadScope(const UploadScope&) = delete;
        UploadScope& operator=(const UploadScope&) = delete;

    private:
        ResourceManagerImpl& manager_;
        std::lock_guard<std::recursive_mutex> lock_;
        Timer* timer_ = nullptr;
    };

    // Texture ids are kept without one leading '#'.
    static std::string WithoutHash(const std::string& id);
    void ReadTextureSection(Node* section, const char* entryName);
    template <class T, class Create>
    void ReadUploadedKindSection(Node* section, const char* entryName, const char* kind, ResourceTable<T>& table,
                                 const char* defaultPath, Create create);
    template <class T>
    void AddListedTexture(ResourceTable<T>& table, const char* kind, const std::string& id, std::unique_ptr<T> texture,
                          const std::string& path, const std::string& group, bool upload);
    // False (with the line naming the id) when the id is taken.
    template <class T>
    bool AddListed(ResourceTable<T>& table, const char* kind, const std::string& id, std::unique_ptr<T> resource,
                   const std::string& path, const std::string& group);
    bool RequireAttribute(const Node* entry, const char* attribute) const;

    // Sets the flag and calls the kind's hook when the state changes.
    template <class T>
    void SetUploaded(typename ResourceTable<T>::Holder* holder, bool upload);
    template <class T>
    void SetItemUploaded(ResourceTable<T>& table, const std::string& id, bool upload);
    template <class T>
    void SetGroupUploaded(ResourceTable<T>& table, const std::string& group, bool upload);
    // True when the count reached the resources (first upload, last release).
    template <class T>
    bool CountGroup(ResourceTable<T>& table, const std::string& group, bool upload);
    template <class T>
    void UploadNow(T* resource);
    template <class T>
    void ReleaseNow(T* resource);
    template <class T>
    T* TableGet(const ResourceTable<T>& table, const std::string& id);

    void ActivateEffectEntry(EffectEntry& entry, const std::string& group);
    void SetEffectUploaded(EffectEntry& entry, bool upload);
    EffectEntry* FindEffect(const std::string& path);
    std::vector<EffectEntry*> EffectMembers(const std::string& group);
    Render::Texture* MakeOnDemandTexture(const std::string& id, bool bilinear);
    // Builds the rows' texts outside the leaf mutex and adds those whose id is new.
    void StoreTextTable(const std::vector<TextTableRow>& rows);
    std::shared_ptr<SampleGroups> Samples() const;

    ResourceTable<Render::Texture> textures_;
    std::map<std::string, std::string> textureAliases_;
    ResourceTable<Render::VolumeTexture> volumeTextures_;
    ResourceTable<Render::ShaderProgram> shaders_;
    ResourceTable<Render::Animation> animations_;
    ResourceTable<Render::StreamingAnimation> streamingAnimations_;
    ResourceTable<Render::ModelAnimation> modelAnimations_;
    std::map<std::string, EffectEntry> effectTextures_;
    std::multimap<std::string, EffectEntry*> effectGroupMembers_;
    // Sheet frames handed to effects, one per group and path.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Render::Texture>> effectFrames_;
    std::map<std::string, std::unique_ptr<Render::Texture>> onDemandTextures_;
    std::list<DynamicText*> dynamicTexts_;
    // A text's destructor takes the leaf mutex: none is dropped while it is held.
    std::map<std::string, std::shared_ptr<TText>> texts_;
    std::shared_ptr<TText> emptyText_;  // made at the first lookup that misses
    std::map<std::string, std::vector<std::unique_ptr<Render::TextureSheet>>> sheetsByGroup_;
    std::map<std::string, std::unique_ptr<Render::TextureSheet>> animationSheets_;

    std::recursive_mutex& lock_;  // the decode-buffer lock
    mutable std::mutex mapMutex_;  // leaf: map operations only
    int pauseDepth_ = 0;           // under lock_
    std::atomic<Timer*> frameTimer_{nullptr};
    std::shared_ptr<ResourceFactory> factory_;
    std::shared_ptr<SampleGroups> sampleGroups_;
};

// The one instance; lives for the whole run.
extern ResourceManagerImpl resourceManager;

}  // namespace Core
