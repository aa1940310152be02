// Reading resource lists into the resource manager's tables.

#include <cstring>
#include <exception>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "render/Animation.h"
#include "render/FontDescription.h"
#include "render/FontTable.h"
#include "render/LoadStep.h"
#include "render/ModelAnimation.h"
#include "render/ResourceFactory.h"
#include "render/ResourceManagerImpl.h"
#include "render/SampleGroups.h"
#include "render/ShaderProgram.h"
#include "render/StreamingAnimation.h"
#include "render/Texture.h"
#include "render/TextureSheet.h"

namespace Core {

namespace {

using Node = rapidxml::xml_node<char>;

// The list being read on this thread, for the lines about its entries.
thread_local std::string currentList;

// The type is tested first, so text between elements is passed over. strcmp can be used because
// the parse leaves names zero-terminated, and rapidxml gives an empty name, not null, for a node
// without one.
bool IsElement(const Node* node, const char* name) {
    return node->type() == rapidxml::node_element && std::strcmp(node->name(), name) == 0;
}

std::string Attr(const Node* node, const char* name) { return Xml::RapidReadString(node, name); }

std::string AttrOr(const Node* node, const char* name, const std::string& fallback) {
    return Xml::RapidReadStringOr(node, name, fallback);
}

bool BoolOr(const Node* node, const char* name, bool fallback) { return Xml::RapidReadBoolOr(node, name, fallback); }

// "%d": a text that does not start with a number reads as 0.
int IntOr(const Node* node, const char* name, int fallback) {
    // The fallback answers for a missing attribute alone. With a fallback of 2, a missing "mix"
    // gives 2, "5" gives 5 and "loud" gives 0.
    if (!Xml::RapidHasAttr(node, name)) return fallback;
    int value = 0;
    return ScanInt(Attr(node, name), value) ? value : 0;
}

// As in IntOr, the fallback stands for a missing attribute; a text that is present goes to
// ParseFloat, whatever it holds.
float FloatOr(const Node* node, const char* name, float fallback) {
    return Xml::RapidHasAttr(node, name) ? ParseFloat(Attr(node, name)) : fallback;
}

// Writes the text into the node's attribute (added when missing), in memory
// of the node's document.
void SetAttribute(Node* node, const char* name, const std::string& value) {
    // rapidxml nodes keep pointers, not copies, so the text goes into the document's own pool and
    // lives as long as the tree. A node that hangs in no document has no such pool and is left
    // unchanged.
    rapidxml::xml_document<char>* document = node->document();
    if (document == nullptr) return;
    // The extra character copies the terminator, while the stored length leaves it out: "ui/a.png"
    // takes 9 characters and is set with length 8. Code that reads value() as a C string depends
    // on that zero.
    char* text = document->allocate_string(value.c_str(), value.size() + 1);
    if (auto* attribute = node->first_attribute(name)) {
        attribute->value(text, value.size());
    } else {
        // The name is copied into the pool too, so the caller's string need not outlive the node.
        // The 0 lets rapidxml measure the name itself.
        node->append_attribute(document->allocate_attribute(document->allocate_string(name), text, 0, value.size()));
    }
}

// A creation hook that throws made nothing.
template <class Create>
auto Made(const char* kind, Create create) -> decltype(create()) {
    // The return type is the hook's own, so it has to be a pointer type that accepts nullptr.
    // Callers test the result and go on with the next entry, so one failing hook does not end the
    // reading of a list.
    try {
        return create();
    } catch (const std::exception& e) {
        LogError(std::string("Could not make ") + kind + ": " + e.what());
    } catch (...) {
        LogError(std::string("Could not make ") + kind);
    }
    return nullptr;
}

}  // namespace

// Adding a texture of a list resets its group's upload count.
template <class T>
void ResourceManagerImpl::AddListedTexture(ResourceTable<T>& table, const char* kind, const std::string& id,
                                           std::unique_ptr<T> texture, const std::string& path,
                                           const std::string& group, bool upload) {
    // Labelled before the move below, after which this pointer is empty.
    texture->id = id;
    texture->group = group;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        // At 0, the next counted upload of the group passes through CountGroup and reaches the new
        // texture; at 2 it would merely become 3. Textures of the group that are already uploaded
        // are skipped by SetUploaded, so going over them again costs no second upload.
        table.SetCount(group, 0);
    }
    // The upload finds its item by id, so it has to follow the add. When the id is taken the
    // upload is left out, as it would fall on the texture that already holds the id.
    if (AddListed(table, kind, id, std::move(texture), path, group) && upload) SetItemUploaded(table, id, true);
}

// Files one resource and tells the caller whether it is now the one behind the id; callers upload
// on true. The mutex covers the table alone, and the log line is written after it is given up.
template <class T>
bool ResourceManagerImpl::AddListed(ResourceTable<T>& table, const char* kind, const std::string& id,
                                    std::unique_ptr<T> resource, const std::string& path, const std::string& group) {
    bool added = false;
    {
        std::lock_guard<std::mutex> guard(mapMutex_);
        added = table.Add(id, std::move(resource), path, group);
    }
    if (!added) LogError("Resource list " + currentList + ": " + kind + " id " + id + " is taken");
    return added;
}

// Reports the gap and leaves the skipping to the caller. The line names currentList, which
// LoadResourceFile sets while it walks a document.
bool ResourceManagerImpl::RequireAttribute(const Node* entry, const char* attribute) const {
    if (Xml::RapidHasAttr(entry, attribute)) return true;
    LogError("Resource list " + currentList + ": \"" + std::string(entry->name()) + "\" without \"" + attribute +
             "\" skipped");
    return false;
}

// Parses one list and hands its known sections to their readers in document order. That order
// matters: texture sections look for frames in the sheets filed so far, so a "Sheets" section has
// to come before the textures that use its frames. A list that cannot be read or parsed returns
// before a table is touched.
void ResourceManagerImpl::LoadResourceFile(const std::string& path) {
    int size = 0;
    std::unique_ptr<char[]> text = ReadWholeFile(path, &size, 1);
    if (!text) return;
    // The parse works in place: it writes terminators into the text, and the nodes point into it.
    // The text is declared first and so is destroyed after the document.
    rapidxml::xml_document<char> document;
    try {
        document.parse<0>(text.get());
    } catch (const rapidxml::parse_error& e) {
        LogError("Resource list " + path + " does not parse: " + e.what());
        return;
    }
    // Saved and put back at the end, so that a list read from within another one on the same
    // thread leaves the outer path in place for later log lines.
    const std::string previousList = currentList;
    currentList = path;
    // Siblings at the top level are walked too, so more than one "Resources" element in a document
    // would be read.
    for (Node* root = document.first_node(); root; root = root->next_sibling()) {
        if (!IsElement(root, "Resources")) continue;
        for (Node* section = root->first_node(); section; section = section->next_sibling()) {
            if (section->type() != rapidxml::node_element) continue;
            const std::string name = section->name();
            if (name == "Fonts")
                LoadFonts(section);
            else if (name == "Sheets")
                LoadSheets(section);
            else if (name == "Textures")
                LoadTextures(section);
            else if (name == "Textures2D")
                LoadTextures2D(section);
            else if (name == "Textures3D")
                LoadTextures3D(section);
            else if (name == "Animations")
                LoadAnimations(section);
            else if (name == "StreamingAnimations")
                LoadStreamingAnimations(section);
            else if (name == "ModelAnimations")
                LoadModelAnimations(section);
            else if (name == "Shaders")
                LoadShaders(section);
            else if (name == "Sounds")
                LoadSounds(section);
            else
                LogMessage("Unknown resource: " + name);
        }
    }
    currentList = previousList;
}

// An entry is either an alias, whose other attributes are then ignored, or a full description. One
// without a name loads nothing but still advances the load step.
void ResourceManagerImpl::LoadFonts(Node* section) {
    // Held for the whole section: each font's picture is decoded and uploaded
    // through the shared buffers.
    UploadScope scope(*this);
    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (!IsElement(entry, "font")) continue;
        if (Xml::RapidHasAttr(entry, "name")) {
            const std::string name = Attr(entry, "name");
            if (Xml::RapidHasAttr(entry, "aliasOf")) {
                Render::AliasFont(name, Attr(entry, "aliasOf"));
            } else {
                Render::FontDescription font(name);
                // Without a "path", a font named "menu" is loaded from "font/menu".
                font.Load(AttrOr(entry, "path", "font/" + name), BoolOr(entry, "upload", true),
                          Render::ReadPixelType(entry));
                font.spacing = IntOr(entry, "track", 0);
                const int spaceSize = IntOr(entry, "spaceSize", 0);
                // A missing, zero, negative or unreadable size keeps the width the description
                // already has.
                if (spaceSize > 0) font.spaceWidth = spaceSize;
                font.narrowSpaceFactor = FloatOr(entry, "spaceCoeff", 0.0f);
                font.scale = FloatOr(entry, "scale", 1.0f);
                // Comes after the adjustments above, so that it receives the finished description.
                Render::LoadFont(font);
            }
        }
        AdvanceLoadStep();
    }
}

void ResourceManagerImpl::LoadSheets(Node* section) {
    const std::string group = AttrOr(section, "group", "Common");
    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (!IsElement(entry, "sheet")) continue;
        std::unique_ptr<Render::TextureSheet> sheet;
        {
            // The upload lock is taken per sheet and given up between sheets, unlike in the
            // texture sections. The scope also ends before mapMutex_ is taken below.
            UploadScope scope(*this);
            sheet = Made("sheet", [&] { return Render::CreateTextureSheet(entry, group, *this); });
        }
        if (sheet) {
            // The entry's own group wins over the section's. This key decides which textures can
            // find frames in the sheet, as ReadTextureSection and FindSheetFrame search by group.
            // Sheets stay in list order, and the first one that has a frame supplies it.
            const std::string sheetGroup = AttrOr(entry, "group", group);
            std::lock_guard<std::mutex> guard(mapMutex_);
            sheetsByGroup_[sheetGroup].push_back(std::move(sheet));
        }
        AdvanceLoadStep();
    }
}

void ResourceManagerImpl::LoadTextures(Node* section) { ReadTextureSection(section, "texture"); }

void ResourceManagerImpl::LoadTextures2D(Node* section) { ReadTextureSection(section, "texture2D"); }

// Reads both kinds of texture section; entryName selects the elements and, for "texture2D", also
// the mask attributes of sheet frames. An entry becomes an alias, else a frame of a sheet already
// filed under its group, else a texture made by the factory.
void ResourceManagerImpl::ReadTextureSection(Node* section, const char* entryName) {
    // Held for the whole section, so that it does not interleave with a group
    // upload on another thread.
    UploadScope scope(*this);
    const std::string sectionGroup = AttrOr(section, "group", "Common");
    const bool sectionUpload = BoolOr(section, "upload", true);
    const std::string basePath = Attr(section, "basePath");
    const bool isTexture2D = std::strcmp(entryName, "texture2D") == 0;
    // The shared pointer keeps this factory for the whole section, even if SetFactory replaces it
    // midway.
    auto factory = GetFactory();

    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (!IsElement(entry, entryName)) continue;
        if (!RequireAttribute(entry, "id")) continue;
        // Stored without a leading '#', because GetTexture strips it as well: "#logo" and "logo"
        // are one id.
        const std::string id = WithoutHash(Attr(entry, "id"));
        if (Xml::RapidHasAttr(entry, "aliasOf")) {
            // The first alias of an id stays.
            std::lock_guard<std::mutex> guard(mapMutex_);
            // The target need not exist yet, as GetTexture follows aliases at lookup time.
            textureAliases_.emplace(id, WithoutHash(Attr(entry, "aliasOf")));
            continue;
        }
        if (!RequireAttribute(entry, "path")) continue;
        // Joined as written, with no separator added: "ui/" and "logo.png" give "ui/logo.png", but
        // "ui" would give "uilogo.png".
        const std::string fullPath = basePath + Attr(entry, "path");
        // The factory is handed just the entry, so the joined path is written back into it;
        // otherwise the factory would see the path without its base.
        SetAttribute(entry, "path", fullPath);
        const std::string group = AttrOr(entry, "group", sectionGroup);
        const bool upload = BoolOr(entry, "upload", sectionUpload);

        std::unique_ptr<Render::Texture> texture;
        {
            // Sheets are asked for the path with forward slashes and without its extension, the
            // same form GetEffectTexture uses.
            const std::string frameName = RemoveExtension(ToForwardSlashes(fullPath));
            std::lock_guard<std::mutex> guard(mapMutex_);
            auto sheets = sheetsByGroup_.find(group);
            if (sheets != sheetsByGroup_.end()) {
                for (auto& sheet : sheets->second) {
                    if (!sheet->HasFrame(frameName)) continue;
                    texture = sheet->CreateFrame(frameName);
                    texture->path = fullPath;
                    if (isTexture2D) {
                        // A frame does not pass through the factory, so these attributes are
                        // applied here. A missing "biteMask" means false and a missing
                        // "alphaLimit" means 1.
                        const bool hasMask = Xml::RapidHasAttr(entry, "biteMask");
                        texture->biteMask = hasMask && Xml::RapidReadBool(entry, "biteMask");
                        texture->alphaLimit = IntOr(entry, "alphaLimit", 1);
                    }
                    break;
                }
            }
        }
        // Runs after mapMutex_ is given up: that mutex is not recursive, and a hook that asks the
        // manager for something would need it.
        if (!texture) texture = Made("texture", [&] { return factory->CreateTexture(entry); });
        if (texture) AddListedTexture(textures_, "texture", id, std::move(texture), fullPath, group, upload);
        AdvanceLoadStep();
    }
}

// Follows ReadTextureSection, but without aliases and sheet frames. The id keeps a leading '#',
// which GetVolumeTexture allows for by trying the id as given before it strips one.
void ResourceManagerImpl::LoadTextures3D(Node* section) {
    UploadScope scope(*this);
    const std::string sectionGroup = AttrOr(section, "group", "Common");
    const bool sectionUpload = BoolOr(section, "upload", true);
    const std::string basePath = Attr(section, "basePath");
    auto factory = GetFactory();

    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (!IsElement(entry, "texture3D")) continue;
        if (!RequireAttribute(entry, "id") || !RequireAttribute(entry, "path")) continue;
        const std::string id = Attr(entry, "id");
        const std::string fullPath = basePath + Attr(entry, "path");
        SetAttribute(entry, "path", fullPath);
        const std::string group = AttrOr(entry, "group", sectionGroup);
        const bool upload = BoolOr(entry, "upload", sectionUpload);
        auto texture = Made("volume texture", [&] { return factory->CreateVolumeTexture(entry); });
        if (texture)
            AddListedTexture(volumeTextures_, "volume texture", id, std::move(texture), fullPath, group, upload);
        AdvanceLoadStep();
    }
}

// Files prototypes that GetAnimation later clones. This kind has no upload step here, so no upload
// scope is taken; "None" fills the table's path.
void ResourceManagerImpl::LoadAnimations(Node* section) {
    const std::string sectionGroup = AttrOr(section, "group", "Common");
    auto factory = GetFactory();
    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (!IsElement(entry, "animation")) continue;
        auto animation = Made("animation", [&] { return factory->CreateAnimation(entry); });
        if (animation && RequireAttribute(entry, "id")) {
            const std::string id = Attr(entry, "id");
            AddListed(animations_, "animation", id, std::move(animation), "None", AttrOr(entry, "group", sectionGroup));
        }
        AdvanceLoadStep();
    }
}

// Shared by the kinds that are uploaded along with their group. A null entryName accepts every
// element of the section, and a null defaultPath takes the path from the entry. The resource is
// made before its id is checked, so one without an id is dropped again.
template <class T, class Create>
void ResourceManagerImpl::ReadUploadedKindSection(Node* section, const char* entryName, const char* kind,
                                                  ResourceTable<T>& table, const char* defaultPath, Create create) {
    const std::string sectionGroup = AttrOr(section, "group", "Common");
    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (entry->type() != rapidxml::node_element) continue;
        if (entryName != nullptr && std::strcmp(entry->name(), entryName) != 0) continue;
        auto resource = Made(kind, [&] { return create(entry); });
        if (resource && RequireAttribute(entry, "id")) {
            const std::string id = Attr(entry, "id");
            const std::string group = AttrOr(entry, "group", sectionGroup);
            const std::string path = defaultPath ? std::string(defaultPath) : Attr(entry, "path");
            if (AddListed(table, kind, id, std::move(resource), path, group)) {
                // A newcomer catches up with its group: "Common" is uploaded at once, another
                // group if its count shows it is in use. With "Level1" at count 2 the item is
                // uploaded now and the count stays 2; at 0 it waits for the group.
                bool uploadNow = group == "Common";
                if (!uploadNow) {
                    std::lock_guard<std::mutex> guard(mapMutex_);
                    uploadNow = table.Count(group) > 0;
                }
                // Outside the block above, because SetItemUploaded takes the upload lock first and
                // then mapMutex_ itself.
                if (uploadNow) SetItemUploaded(table, id, true);
            }
        }
        AdvanceLoadStep();
    }
}

void ResourceManagerImpl::LoadStreamingAnimations(Node* section) {
    auto factory = GetFactory();
    ReadUploadedKindSection(section, "animation", "streamed animation", streamingAnimations_, nullptr,
                            [&](const Node* entry) { return factory->CreateStreamingAnimation(entry); });
}

void ResourceManagerImpl::LoadModelAnimations(Node* section) {
    auto factory = GetFactory();
    ReadUploadedKindSection(section, "animation", "model animation", modelAnimations_, "None",
                            [&](const Node* entry) { return factory->CreateModelAnimation(entry); });
}

void ResourceManagerImpl::LoadShaders(Node* section) {
    auto factory = GetFactory();
    // The null entry name lets a shader element have whatever name the list gives it.
    ReadUploadedKindSection(section, nullptr, "shader", shaders_, "None",
                            [&](const Node* entry) { return factory->CreateShader(entry); });
}

void ResourceManagerImpl::LoadSounds(Node* section) {
    auto samples = Samples();
    for (Node* entry = section->first_node(); entry; entry = entry->next_sibling()) {
        if (!IsElement(entry, "sample")) continue;
        const std::string modeText = Attr(entry, "mode");
        // The two flags add up: "stream" is 1, "cache" is 2 and "stream+cache" is 3. Another or a
        // missing text gives 0.
        const int mode = modeText == "stream" ? 1 : modeText == "cache" ? 2 : modeText == "stream+cache" ? 3 : 0;
        const std::string kindText = Attr(entry, "volumeMode");
        const int volumeKind = kindText == "sound" ? 1 : kindText == "music" ? 2 : kindText == "ambience" ? 3 : 0;
        // The group is the entry's own, with no fallback to the section's as in the other readers.
        // The defaults are a "mix" of 2, a factor of 1, a centred pan of 0 and pausable.
        samples->AddSample(Attr(entry, "id"), Attr(entry, "path"), mode, IntOr(entry, "mix", 2),
                           FloatOr(entry, "volumeFactor", 1.0f), Attr(entry, "group"), volumeKind,
                           FloatOr(entry, "pan", 0.0f), BoolOr(entry, "pausable", true));
        AdvanceLoadStep();
    }
}

}  // namespace Core
