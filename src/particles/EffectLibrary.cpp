/*
 * Keeps the effect prototypes and moves them between memory and effect files. Loading picks the
 * binary twin or the XML file, parses it into a local list without holding the lock for the whole
 * parse, and then merges that list into the store in one locked step: Append keeps the prototypes
 * already there, Replace overwrites them. The vector owns the prototypes and the index only points
 * into them, so both change together under the mutex. That mutex is not recursive, so code that
 * holds it must use FindLocked instead of Find. The current version and group are shared state
 * that each load overwrites.
 */
#include "particles/EffectLibrary.h"

#include <algorithm>
#include <tinyxml.h>
#include <unordered_set>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlAttributes.h"
#include "particles/BinaryStream.h"
#include "particles/ParticleModule.h"
#include "particles/ParticleSystemVer1.h"
#include "particles/ParticleSystemVer2.h"
#include "particles/ParticleSystemVer3.h"

namespace {

// The versions a file may declare. CreateEmitter also knows version 3, which only a binary reload
// can reach, since it goes on after the version check fails.
const std::uint8_t kSupportedVersions[] = {1, 2};
constexpr std::uint8_t kWrittenVersion = 2;

void LogDuplicate(const std::string& path, const std::string& name)
{
    LogError(path + ": effect \"" + name + "\" already exist!");
}

// Finds names repeated within the file being read, which the library's index cannot know before
// the merge.
bool InList(const std::vector<std::unique_ptr<ParticleEffect>>& list, const std::string& name)
{
    return std::any_of(list.begin(), list.end(), [&name](const auto& effect) { return effect->name == name; });
}

} // namespace

EffectLibrary& EffectLibrary::Instance()
{
    static EffectLibrary library;
    return library;
}

// Swaps the last three characters whatever they are: "fx/fire.xml" becomes "fx/fire.pbi". A path
// shorter than three characters becomes just "pbi".
std::string EffectLibrary::TwinPath(const std::string& path)
{
    return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "pbi";
}

bool EffectLibrary::Load(const std::string& path, const std::string& group)
{
    SetCurrentGroup(group);
    const std::string twin = TwinPath(path);
    // The twin's existence alone decides. When it exists but is damaged, the load fails and the
    // XML file is not tried.
    if (ResourceFileExists(twin))
        return ReadBinaryFile(twin, group);
    return ReadXmlFile(path, group);
}

// Gives null for a version without an emitter class, so a caller has to test the result.
std::unique_ptr<AbstractParticleSystem> EffectLibrary::CreateEmitter(std::uint8_t version, const std::string& group)
{
    std::unique_ptr<AbstractParticleSystem> emitter;
    if (version == 1)
        emitter = std::make_unique<ParticleSystemVer1>();
    else if (version == 2)
        emitter = std::make_unique<ParticleSystemVer2>();
    else if (version == 3)
        emitter = std::make_unique<ParticleSystemVer3>();
    if (emitter)
        emitter->SetGroup(group);
    return emitter;
}

bool EffectLibrary::IsSupportedVersion(std::uint8_t version)
{
    for (std::uint8_t supported : kSupportedVersions)
        if (supported == version)
            return true;
    // Besides returning false, a refusal leaves its text as the particle module's last error.
    SetParticleLastError("Unsupported version");
    return false;
}

void EffectLibrary::SetCurrentVersion(std::uint8_t version)
{
    std::lock_guard<std::mutex> lock(mutex_);
    version_ = version;
}

std::uint8_t EffectLibrary::GetCurrentVersion() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return version_;
}

void EffectLibrary::SetCurrentGroup(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    group_ = name;
}

std::string EffectLibrary::GetCurrentGroup() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return group_;
}

// The caller must hold mutex_. The pointer found outlives the lock, but not a call to Clear.
ParticleEffect* EffectLibrary::FindLocked(const std::string& name) const
{
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : it->second;
}

ParticleEffect* EffectLibrary::Find(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return FindLocked(name);
}

ParticleEffect* EffectLibrary::GetEffect(const std::string& name)
{
    ParticleEffect* effect = Find(name);
    if (!effect)
        LogError("Effect \"" + name + "\" not found!");
    return effect;
}

std::unique_ptr<ParticleEffect> EffectLibrary::Copy(const std::string& name)
{
    {
        // The copy is finished before the lock is released, so a reload cannot assign over the
        // prototype halfway through it. The inner scope ends the lock before the miss is logged.
        std::lock_guard<std::mutex> lock(mutex_);
        if (const ParticleEffect* prototype = FindLocked(name))
            return std::make_unique<ParticleEffect>(*prototype);
    }
    LogError("Effect \"" + name + "\" not found!");
    return std::make_unique<ParticleEffect>();
}

void EffectLibrary::UploadEffectResources(const std::string& name)
{
    // Find has released the lock by the time the effect does its work. An unknown name is ignored
    // without a log line, unlike in GetEffect.
    if (ParticleEffect* effect = Find(name))
        effect->UploadResources();
}

void EffectLibrary::ReleaseEffectResources(const std::string& name)
{
    if (ParticleEffect* effect = Find(name))
        effect->ReleaseResources();
}

void EffectLibrary::Append(Prototypes& read, const std::string& path)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& effect : read) {
        // Another file read at the same time may have brought the name first.
        if (FindLocked(effect->name)) {
            LogDuplicate(path, effect->name);
            continue;
        }
        // The index entry is made first because the move below leaves effect null. The heap object
        // itself does not move, so the stored pointer stays right when the vector grows.
        index_.emplace(effect->name, effect.get());
        prototypes_.push_back(std::move(effect));
    }
}

bool EffectLibrary::ReadXmlRecords(const std::string& path, const std::string& group, bool reload, Prototypes& read)
{
    std::unique_ptr<TiXmlDocument> document = Xml::LoadDocument(path);
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    if (!root) {
        LogError("Cannot find file \"" + path + "\"");
        return false;
    }
    // A root without a "version" attribute keeps 0, which is not supported, so the file is
    // refused.
    int number = 0;
    if (const char* text = root->Attribute("version"))
        ScanInt(text, number);
    const std::uint8_t version = static_cast<std::uint8_t>(number & 0xFF);
    SetCurrentVersion(version);
    if (!IsSupportedVersion(version)) {
        LogError("Unsupported effect version: " + path);
        return false;
    }
    for (const TiXmlElement* element = root->FirstChildElement("Effect"); element;
         element = element->NextSiblingElement("Effect")) {
        const char* name = element->Attribute("name");
        if (!name)
            continue;
        // A first load skips names the library already holds; a reload lets them through for
        // Replace to overwrite. Within one file the first effect of a name wins in both cases.
        if ((!reload && Find(name)) || InList(read, name)) {
            LogDuplicate(path, name);
            continue;
        }
        auto effect = std::make_unique<ParticleEffect>(group);
        effect->ReadXml(element, version);
        read.push_back(std::move(effect));
    }
    return true;
}

bool EffectLibrary::ReadXmlFile(const std::string& path, const std::string& group)
{
    Prototypes read;
    if (!ReadXmlRecords(path, group, false, read))
        return false;
    Append(read, path);
    return true;
}

bool EffectLibrary::ReadBinaryRecords(const std::string& path, const std::string& group, bool reload,
                                      Prototypes& read, std::uint8_t& version)
{
    BinaryReader reader;
    if (!reader.LoadFile(path)) {
        LogError("Cannot find file \"" + path + "\"");
        return false;
    }
    const std::int32_t number = reader.ReadInt();
    version = static_cast<std::uint8_t>(number & 0xFF);
    SetCurrentVersion(version);
    // The Ok() test keeps a file too short to hold a version from being reported as an unsupported
    // one; it is reported as damaged further down.
    if (reader.Ok() && !IsSupportedVersion(version)) {
        LogError("Unsupported effect version: " + path);
        // A reload goes on with the emitter class of that version, if any.
        if (!reload || !CreateEmitter(version, group))
            return false;
    }
    // The count is checked against the bytes left before the loop trusts it. With 20 bytes
    // remaining at most 20 / 8 = 2 records can fit, so a count of 3 already marks the file as
    // damaged.
    const std::int32_t count = reader.ReadInt();
    // Every record holds at least a name length and an emitter count.
    bool damaged = !reader.Ok() || count < 0 || std::size_t(count) > reader.Remaining() / 8;
    std::unordered_set<std::string> names;
    for (std::int32_t i = 0; i < count && !damaged; ++i) {
        auto effect = std::make_unique<ParticleEffect>(group);
        effect->name = reader.ReadString();
        if (!reader.Ok() || !effect->ReadBinary(reader, version)) {
            damaged = true;
            break;
        }
        // The record has been read in full by now, even if it is then dropped: records carry no
        // length to skip by, so the next one starts only where this one ended. On a reload
        // repeated names are all kept, and since Replace assigns them in order the last one wins.
        const bool seen = !names.insert(effect->name).second;
        if (!reload && (seen || Find(effect->name))) {
            LogDuplicate(path, effect->name);
            continue;
        }
        read.push_back(std::move(effect));
    }
    if (damaged) {
        LogError("Damaged effect file \"" + path + "\": nothing of it was loaded");
        // Records read before the damage are dropped too, so a file is merged whole or not at all.
        read.clear();
        return false;
    }
    return true;
}

bool EffectLibrary::ReadBinaryFile(const std::string& path, const std::string& group)
{
    Prototypes read;
    std::uint8_t version = 0;
    if (!ReadBinaryRecords(path, group, false, read, version))
        return false;
    Append(read, path);
    return true;
}

void EffectLibrary::ReloadBinary(const std::string& path, const std::string& group)
{
    Prototypes read;
    std::uint8_t version = 0;
    // After a failed read the library keeps its old prototypes; only the current version may have
    // changed.
    if (!ReadBinaryRecords(path, group, true, read, version))
        return;
    Replace(read);
}

void EffectLibrary::Reload(const std::string& path, const std::string& group)
{
    SetCurrentGroup(group);
    const std::string twin = TwinPath(path);
    if (ResourceFileExists(twin)) {
        ReloadBinary(twin, group);
        return;
    }
    Prototypes read;
    if (ReadXmlRecords(path, group, true, read))
        Replace(read);
}

void EffectLibrary::Replace(Prototypes& read)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A name new to the library enters the index at once, so a second effect of that name later in
    // the list is assigned over the first.
    for (auto& effect : read) {
        if (ParticleEffect* old = FindLocked(effect->name)) {
            // In place: pointers handed out keep pointing at the prototype.
            *old = *effect;
            continue;
        }
        index_.emplace(effect->name, effect.get());
        prototypes_.push_back(std::move(effect));
    }
}

bool EffectLibrary::Save(const std::string& path)
{
    // The writers put version_ in the file's header, so it has to be set before they run. It stays
    // set even when the save is then refused.
    SetCurrentVersion(kWrittenVersion);
    {
        // The whole library is checked before anything is written, so one emitter of another
        // version refuses the save and leaves the target file untouched. The scope then frees the
        // mutex, which the writers lock again themselves.
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& effect : prototypes_) {
            for (const auto& emitter : effect->Emitters()) {
                if (emitter->GetVersion() != kWrittenVersion) {
                    LogError("Effect \"" + effect->name + "\" holds an emitter of version " +
                             IntToString(emitter->GetVersion()) + " that cannot be saved");
                    return false;
                }
            }
        }
    }
    // Only the last three characters count, in lower case, so "fire.PBI" is written as binary.
    const std::string extension = ToLowerUtf8(path.substr(path.size() >= 3 ? path.size() - 3 : 0));
    if (extension == "pbi")
        return WriteBinaryFile(path);
    if (extension == "xml")
        return WriteXmlFile(path);
    return false;
}

bool EffectLibrary::WriteBinaryFile(const std::string& path) const
{
    BinaryWriter writer;
    {
        // One lock covers the count and the records, so they agree in the file. It is released
        // before the slower disk write.
        std::lock_guard<std::mutex> lock(mutex_);
        writer.WriteInt(version_);
        writer.WriteInt(std::int32_t(prototypes_.size()));
        for (const auto& effect : prototypes_) {
            writer.WriteString(effect->name);
            effect->WriteBinary(writer);
        }
    }
    return writer.SaveFile(path);
}

bool EffectLibrary::WriteXmlFile(const std::string& path) const
{
    TiXmlDocument document;
    document.InsertEndChild(TiXmlDeclaration("1.0", "", ""));
    TiXmlElement root("Effects");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        root.SetAttribute("version", IntToString(version_));
        for (const auto& effect : prototypes_) {
            TiXmlElement element("Effect");
            effect->WriteXml(&element);
            // InsertEndChild stores a copy, so the element must be complete before it goes in; the
            // same holds for the root and the document below.
            root.InsertEndChild(element);
        }
    }
    document.InsertEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    return WriteFileSafely(path, std::string(printer.CStr()));
}

// Destroys the prototypes, so every pointer given out by Find or GetEffect is dangling afterwards.
// Copies made by Copy are separate objects and stay.
void EffectLibrary::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    index_.clear();
    prototypes_.clear();
}

std::size_t EffectLibrary::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return prototypes_.size();
}
