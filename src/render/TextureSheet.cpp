/*
 * Loads a sprite sheet: one atlas picture plus an XML description of the trimmed frames packed
 * into it, from which partial textures are made on request. The atlas is either a texture the
 * sheet owns and uploads at once or one from the resource manager's table, and the creating
 * functions set it before they read the description. Reading fills the named frames, then an index
 * over them and a cache with an empty slot per index. Frames borrow the atlas by raw pointer, so
 * they are of use only while it lives.
 */
#include "render/TextureSheet.h"

#include <cstring>
#include <mutex>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/NumberText.h"
#include "foundation/XmlAttributes.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Render {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The file's bytes with a terminating zero (packs first, then the disk).
std::vector<char> ReadWhole(const std::string& path) {
    FileStream stream;
    stream.Open(path);
    std::vector<char> bytes;
    if (!stream.IsOpen()) return bytes;
    char chunk[4096];
    for (;;) {
        const std::size_t got = stream.Read(chunk, sizeof chunk);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // An empty result stands for a file that did not open as well as one with no bytes; only a
    // non-empty one carries the zero the parser needs.
    if (!bytes.empty()) bytes.push_back('\0');
    return bytes;
}

// A texture of the sheet's own, decoded and uploaded through the device now.
std::unique_ptr<Texture> OwnPicture(const std::string& picturePath, const std::string& group, bool compress,
                                    bool biteMask, int pixelType) {
    // LoadImage fills the shared decode buffer and the upload consumes it, so the lock spans both;
    // otherwise another thread's picture could replace it in between.
    std::lock_guard<std::recursive_mutex> lock(DecodeBufferLock());
    // The empty path defers decoding until the pixel type is set, since LoadImage does the
    // conversion.
    auto texture = Texture::TextureFromPath(std::string(), biteMask, 1);
    texture->SetCompress(compress);
    texture->pixelType = pixelType;
    texture->LoadImage(picturePath);
    texture->path = picturePath;
    texture->id = picturePath;
    texture->group = group;
    device->Upload(texture.get());
    return texture;
}

// The picture as a texture of the manager's table, uploaded with its group.
Texture* TablePicture(Core::ResourceManagerImpl& manager, const std::string& picturePath, const std::string& group,
                      bool compress, bool biteMask, int pixelType) {
    manager.AddTexture(picturePath, picturePath, group, false, biteMask);
    Texture* texture = manager.GetTexture(picturePath, true);
    // No decoding happens here: the settings wait on the texture until its group is uploaded, and
    // only the sizes are read now.
    texture->pixelType = pixelType;
    texture->SetCompress(compress);
    texture->ReadImageInfo(picturePath);
    return texture;
}

}  // namespace

// Ignores the case of ASCII letters: "Walk" and "walk" are the same key, "run" sorts before
// "run2", and "10" before "2" because digits compare as characters. Bytes above 127 compare as
// unsigned, so they sort after ASCII.
bool FrameNameLess::operator()(const std::string& a, const std::string& b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = LowerAscii(a[i]);
        const char cb = LowerAscii(b[i]);
        if (ca != cb) return (unsigned char)ca < (unsigned char)cb;
    }
    return a.size() < b.size();
}

TextureSheet::TextureSheet(std::string picturePath, std::string id)
    : picturePath_(std::move(picturePath)), id_(std::move(id)) {}

// Cached frames go before the atlas they borrow from.
TextureSheet::~TextureSheet() { cache_.clear(); }

// Frames are made from atlas_, so owned and borrowed atlases are handled alike afterwards.
void TextureSheet::SetOwnAtlas(std::unique_ptr<Texture> atlas) {
    ownAtlas_ = std::move(atlas);
    atlas_ = ownAtlas_.get();
}

// Replaces all frames. Pointers handed out by GetFrame die here, while frames from the Create
// calls belong to their callers. A missing file, a parse error or another root element leaves the
// sheet without frames.
void TextureSheet::LoadDescription(const std::string& descriptionPath) {
    std::vector<char> text = ReadWhole(descriptionPath);
    frames_.clear();
    if (!text.empty()) {
        rapidxml::xml_document<char> document;
        try {
            // Parsing writes into the buffer, and the document's names and values point into it,
            // so text must outlive document.
            document.parse<0>(text.data());
            const rapidxml::xml_node<char>* root = document.first_node();
            if (root && std::strcmp(root->name(), "Frames") == 0) {
                // Integers as the data files write them: "08" reads as 0.
                auto readInt = [](const rapidxml::xml_node<char>* node, const char* name, int fallback) {
                    return Xml::RapidHasAttr(node, name) ? StringToInt(Xml::RapidReadString(node, name)) : fallback;
                };
                const int defaultWidth = readInt(root, "frameWidth", 0);
                const int defaultHeight = readInt(root, "frameHeight", 0);
                for (auto* node = root->first_node("frame"); node; node = node->next_sibling("frame")) {
                    // These six have no default; the untrimmed size may be absent and falls back
                    // to the root's.
                    static const char* const required[] = {"x", "y", "width", "height", "innerX", "innerY"};
                    bool complete = true;
                    for (const char* name : required) complete = complete && Xml::RapidHasAttr(node, name);
                    if (!complete) {
                        LogError("Sheet " + descriptionPath + ": a frame without its rectangle skipped");
                        continue;
                    }
                    SheetFrame frame;
                    frame.x = readInt(node, "x", 0);
                    frame.y = readInt(node, "y", 0);
                    frame.width = readInt(node, "width", 0);
                    frame.height = readInt(node, "height", 0);
                    frame.innerX = readInt(node, "innerX", 0);
                    frame.innerY = readInt(node, "innerY", 0);
                    frame.frameWidth = readInt(node, "frameWidth", defaultWidth);
                    frame.frameHeight = readInt(node, "frameHeight", defaultHeight);
                    // Without a path the name is the number of frames stored so far: after two
                    // stored frames the next is "2". Skipped frames don't count.
                    const std::string name = Xml::RapidHasAttr(node, "path")
                                                 ? RemoveExtension(Xml::RapidReadString(node, "path"))
                                                 : IntToString(int(frames_.size()));
                    if (name.empty()) continue;
                    frames_[name] = frame;
                }
            }
        } catch (const rapidxml::parse_error& e) {
            LogError("Sheet " + descriptionPath + " does not parse: " + e.what());
            frames_.clear();
        }
    }
    // order_ holds pointers into frames_, so it must be rebuilt after frames_ is refilled. An
    // index counts in the iteration order of frames_.
    order_.clear();
    for (auto& item : frames_) order_.push_back(&item.second);
    cache_.clear();
    cache_.resize(order_.size());
}

std::unique_ptr<PartialTexture> TextureSheet::MakeFrame(const SheetFrame& f) const {
    return std::make_unique<PartialTexture>(atlas_, f.x, f.y, f.width, f.height, f.innerX, f.innerY, f.frameWidth,
                                            f.frameHeight);
}

// Made on first use and kept, so repeated calls return the same pointer until the next
// LoadDescription or the end of the sheet, which owns it.
PartialTexture* TextureSheet::GetFrame(int index) {
    if (index < 0 || std::size_t(index) >= cache_.size()) return nullptr;
    if (!cache_[index]) cache_[index] = MakeFrame(*order_[index]);
    return cache_[index].get();
}

// Each call makes a new frame for the caller and leaves the cache alone.
std::unique_ptr<PartialTexture> TextureSheet::CreateFrameByIndex(int index) const {
    if (index < 0 || std::size_t(index) >= order_.size()) return nullptr;
    return MakeFrame(*order_[index]);
}

bool TextureSheet::HasFrame(const std::string& name) const { return frames_.count(name) != 0; }

std::unique_ptr<PartialTexture> TextureSheet::CreateFrame(const std::string& name) const {
    auto found = frames_.find(name);
    return found == frames_.end() ? nullptr : MakeFrame(found->second);
}

int ReadPixelType(const rapidxml::xml_node<char>* node) {
    const std::string text = Xml::RapidReadString(node, "pixelType");
    if (text == "8888") return PIXEL_8888;
    if (text == "888") return PIXEL_888;
    if (text == "4444") return PIXEL_4444;
    if (text == "5551") return PIXEL_5551;
    if (text == "565") return PIXEL_565;
    if (text == "compressed") return PIXEL_COMPRESSED;
    return PIXEL_NONE;
}

std::unique_ptr<TextureSheet> CreateTextureSheet(const rapidxml::xml_node<char>* node,
                                                 const std::string& defaultGroup,
                                                 Core::ResourceManagerImpl& manager) {
    if (!Xml::RapidHasAttr(node, "path") || !Xml::RapidHasAttr(node, "xml")) return nullptr;
    const std::string picturePath = Xml::RapidReadString(node, "path");
    const std::string group = Xml::RapidReadStringOr(node, "group", defaultGroup);
    const bool upload = Xml::RapidReadBoolOr(node, "upload", true);
    const bool compress = Xml::RapidReadBoolOr(node, "compress", false);
    const bool biteMask = Xml::RapidReadBoolOr(node, "biteMask", false);
    auto sheet = std::make_unique<TextureSheet>(picturePath, Xml::RapidReadString(node, "id"));
    // An empty group leaves no group upload to wait for, so the picture is loaded now even when
    // upload is false.
    if (upload || group.empty())
        sheet->SetOwnAtlas(OwnPicture(picturePath, group, compress, biteMask, PIXEL_NONE));
    else
        sheet->SetAtlas(TablePicture(manager, picturePath, group, compress, biteMask, PIXEL_NONE));
    // Set before the description is read, and not taken back when that yields no frames.
    sheet->SetLoaded(true);
    sheet->LoadDescription(Xml::RapidReadString(node, "xml"));
    return sheet;
}

std::unique_ptr<TextureSheet> CreateAnimationSheet(const std::string& descriptionPath,
                                                   const std::string& picturePath, const std::string& group,
                                                   bool compress, bool biteMask, int pixelType,
                                                   Core::ResourceManagerImpl& manager) {
    auto sheet = std::make_unique<TextureSheet>(picturePath, std::string());
    // Here the group alone decides: a named group puts the atlas in the manager's table, an empty
    // one gives the sheet its own, uploaded now.
    if (!group.empty())
        sheet->SetAtlas(TablePicture(manager, picturePath, group, compress, biteMask, pixelType));
    else
        sheet->SetOwnAtlas(OwnPicture(picturePath, group, compress, biteMask, pixelType));
    sheet->SetLoaded(true);
    sheet->LoadDescription(descriptionPath);
    return sheet;
}

}  // namespace Render
