#pragma once
// The one store of effect prototypes, read from effect files (XML, or their
// packed ".pbi" twins). Files may be read on loader threads while the main
// thread looks effects up: a file is read into a list of its own and appended
// under the lock once it is whole; prototypes stay in place until Clear, so
// the pointers handed out stay valid.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "particles/ParticleEffect.h"

class EffectLibrary {
public:
    static EffectLibrary& Instance();

    // The ".pbi" twin when it exists (in the packs or on disk), else the XML file.
    bool Load(const std::string& path, const std::string& group);
    bool ReadXmlFile(const std::string& path, const std::string& group);
    bool ReadBinaryFile(const std::string& path, const std::string& group);
    // Like ReadBinaryFile, but a name already present is assigned over the old
    // prototype in its place, without a log line.
    void ReloadBinary(const std::string& path, const std::string& group);
    // Load's choice of file, read the same way as ReloadBinary.
    void Reload(const std::string& path, const std::string& group);

    // The prototype itself; a missing name is logged.
    ParticleEffect* GetEffect(const std::string& name);
    ParticleEffect* Find(const std::string& name) const;
    // A copy of the prototype made under the lock; an empty effect (logged)
    // when there is none.
    std::unique_ptr<ParticleEffect> Copy(const std::string& name);
    void UploadEffectResources(const std::string& name);
    void ReleaseEffectResources(const std::string& name);

    // ".pbi" writes the binary form, ".xml" the XML form (extension in any
    // letter case); false for another extension or a version-1 emitter.
    bool Save(const std::string& path);

    void SetCurrentGroup(const std::string& name);
    std::string GetCurrentGroup() const;
    std::uint8_t GetCurrentVersion() const;

    static std::unique_ptr<AbstractParticleSystem> CreateEmitter(std::uint8_t version, const std::string& group);
    static bool IsSupportedVersion(std::uint8_t version);
    static std::string TwinPath(const std::string& path);

    void Clear();
    std::size_t Count() const;
    // Held while a prototype is copied elsewhere.
    std::mutex& Mutex() const { return mutex_; }

private:
    using Prototypes = std::vector<std::unique_ptr<ParticleEffect>>;

    ParticleEffect* FindLocked(const std::string& name) const;
    // Appends what is not there yet; the rest is logged as a duplicate.
    void Append(Prototypes& read, const std::string& path);
    // Assigns each over the prototype of its name, in place, or appends it.
    void Replace(Prototypes& read);
    bool ReadXmlRecords(const std::string& path, const std::string& group, bool reload, Prototypes& read);
    // Reads the records of a ".pbi" file; false when the file is damaged.
    bool ReadBinaryRecords(const std::string& path, const std::string& group, bool reload, Prototypes& read,
                           std::uint8_t& version);
    bool WriteXmlFile(const std::string& path) const;
    bool WriteBinaryFile(const std::string& path) const;
    void SetCurrentVersion(std::uint8_t version);

    mutable std::mutex mutex_;
    Prototypes prototypes_;
    std::unordered_map<std::string, ParticleEffect*> index_; // first prototype of each name
    std::uint8_t version_ = 2;
    std::string group_ = "Common";
};
