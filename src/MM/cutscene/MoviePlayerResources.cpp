/*
 * Turns resource declarations in XML into uploaded textures, frame animations and effect
 * prototypes, kept in tables by id. LoadResources walks the elements and picks a loader by tag;
 * sheets go through CutSheet and MakeTexture, numbered files through FrameFileNames and
 * PictureFromFile. Both routes use the one global decode buffer, so decoding and upload stay under
 * its lock. Release empties the tables, which ends the raw pointers the lookups gave out for
 * pictures.
 */
#include "MM/cutscene/MoviePlayerResources.h"

#include <tinyxml.h>

#include <cstring>
#include <mutex>

#include "foundation/Log.h"
#include "foundation/XmlAttributes.h"
#include "particles/EffectLibrary.h"
#include "render/Texture.h"

namespace {

const char* const kEffectGroup = "MultResourceManegerEffect";

void PrepareAndUpload(Render::Texture& texture) {
    texture.SetBilinear(true);
    texture.SetAddressMode(1);
    texture.Upload(true);
}

// Decoded and uploaded under one hold of the decode-buffer lock.
std::unique_ptr<Render::Texture> PictureFromFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
    auto texture = Render::Texture::TextureFromPath(path, false, 1);
    PrepareAndUpload(*texture);
    return texture;
}

}  // namespace

MoviePlayerAnimationResource::~MoviePlayerAnimationResource() {
    for (auto& frame : frames)
        if (frame) frame->Release();
}

std::unique_ptr<Render::Texture> MoviePlayerTextureCutter::MakeTexture() const {
    auto texture = std::make_unique<Render::Texture>();
    // The cap keeps the copy inside the shared buffer. Frames from LoadSheet fit anyway, since the
    // whole sheet was checked against the same size.
    const std::size_t size = std::min(pixels.size(), Render::kDecodeBufferSize);
    std::memcpy(Render::decodeBuffer, pixels.data(), size);
    Render::Image decoded;
    decoded.width = uint32_t(width);
    decoded.height = uint32_t(height);
    decoded.bytesPerPixel = bytesPerPixel;
    decoded.pixelFormat = format;
    decoded.hasAlpha = hasAlpha;
    texture->SetImage(decoded);
    PrepareAndUpload(*texture);
    return texture;
}

namespace MoviePlayer {

ResourceManager::~ResourceManager() { Release(); }

// Pictures need an explicit Release before clear deletes them, while animations release their
// frames in their own destructor. Clearing declared_ lets the same ids be declared again.
void ResourceManager::Release() {
    for (auto& picture : pictures_)
        if (picture.second) picture.second->Release();
    pictures_.clear();
    for (auto& effect : effects_) effect.second.ReleaseResources();
    effects_.clear();
    animations_.clear();
    declared_.clear();
}

// An unknown id yields null and leaves an empty entry, after which HasPicture answers true for it.
Render::Texture* ResourceManager::GetPicture(const std::string& id) { return pictures_[id].get(); }

ParticleEffect ResourceManager::GetEffect(const std::string& id) { return effects_[id]; }

MoviePlayerAnimationResource* ResourceManager::GetAnimation(const std::string& id) {
    return animations_[id].get();
}

void ResourceManager::LoadResources(const TiXmlElement* resources) {
    if (resources == nullptr) return;
    for (const TiXmlElement* e = resources->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string kind = e->ValueStr();
        const std::string id = Xml::ReadString(e, "id");
        // The two animation kinds fill one table, so they share one key: a "FrameAnimation" with
        // the id of an earlier "Animation" is dropped. A texture and an effect may carry the same
        // id.
        const bool isAnimation = kind == "Animation" || kind == "FrameAnimation";
        if (kind != "texture" && kind != "Effect" && !isAnimation) continue;
        // Tested before the id is recorded, so a texture without a path does not block a later,
        // complete one with the same id.
        if (kind == "texture" && !Xml::HasAttr(e, "path")) {
            LogError("Movie resources: texture \"" + id + "\" without \"path\"; left out");
            continue;
        }
        // The empty entry a lookup left behind is no declaration: a later clip may still declare the id.
        if (!declared_.insert((isAnimation ? std::string("animation") : kind) + '\n' + id).second) continue;
        if (kind == "texture") {
            pictures_[id] = PictureFromFile(Xml::ReadString(e, "path"));
        } else if (kind == "Effect") {
            EffectLibrary::Instance().SetCurrentGroup(kEffectGroup);
            ParticleEffect effect(kEffectGroup);
            effect.ReadXml(e, 1);
            effect.UploadResources();
            effects_[id] = std::move(effect);
        } else if (kind == "Animation") {
            // Both animation loaders return an animation without frames when they refuse, so the
            // id stays declared and a later declaration does not replace it.
            animations_[id] = LoadSheet(e);
        } else if (kind == "FrameAnimation") {
            animations_[id] = LoadNumberedFiles(e);
        }
    }
}

std::vector<MoviePlayerTextureCutter> ResourceManager::CutSheet(const unsigned char* block, int sheetWidth,
                                                                 int sheetHeight, int bytesPerPixel, int width,
                                                                 int height, int first, int last,
                                                                 const std::string& path) {
    const auto refuse = [&path](const std::string& why) {
        LogError("Movie resources: sheet \"" + path + "\" refused: " + why);
        return std::vector<MoviePlayerTextureCutter>();
    };
    if (block == nullptr || sheetWidth <= 0 || sheetHeight <= 0 || bytesPerPixel <= 0)
        return refuse("no decoded picture");
    if (width <= 0 || height <= 0) return refuse("frame size not above 0");
    // Keeps columns at 1 or more, so the divisions by it below are defined.
    if (width > sheetWidth) return refuse("frame wider than the sheet");
    if (first < 0 || last < first) return refuse("\"first\" and \"last\" out of order");
    // Widened to 64 bits because 0 to 2147483647 counts one more than an int can hold.
    if (int64_t(last) - first + 1 > kMaxFrames) return refuse("more than 4096 frames");
    // Whole columns count: a sheet 100 wide with frames 30 wide has 3, and the 10 pixels left at
    // the right go unused.
    const int columns = sheetWidth / width;
    // Bands count from the end of the block; the last frame's band lies nearest its start.
    if (int64_t(height) * (last / columns + 1) > sheetHeight) return refuse("frames beyond the picture");

    std::vector<MoviePlayerTextureCutter> cut(std::size_t(last - first + 1));
    const std::size_t lineBytes = std::size_t(width) * bytesPerPixel;
    for (int k = first; k <= last; ++k) {
        const int column = k % columns;
        const int row = k / columns;
        MoviePlayerTextureCutter& frame = cut[std::size_t(k - first)];
        frame.width = width;
        frame.height = height;
        frame.bytesPerPixel = bytesPerPixel;
        frame.pixels.resize(lineBytes * std::size_t(height));
        // Lines are stored bottom-up, so the band a viewer sees at the top lies at the end of the
        // block. With a 256 x 128 sheet of 4 bytes per pixel and 64 x 32 frames, frame 5 has
        // column 1 and row 1; its first line is 128 - 64 = 64 and its first byte (64 * 256 + 64) *
        // 4 = 65792. Lines keep their stored order, so the cut is bottom-up too.
        const int firstLine = sheetHeight - height * (row + 1);
        for (int j = 0; j < height; ++j) {
            const unsigned char* from = block + (std::size_t(firstLine + j) * std::size_t(sheetWidth) +
                                                 std::size_t(width) * std::size_t(column)) *
                                                    std::size_t(bytesPerPixel);
            std::memcpy(frame.pixels.data() + lineBytes * std::size_t(j), from, lineBytes);
        }
    }
    return cut;
}

std::unique_ptr<MoviePlayerAnimationResource> ResourceManager::LoadSheet(const TiXmlElement* e) {
    auto animation = std::make_unique<MoviePlayerAnimationResource>();
    const std::string path = Xml::ReadString(e, "path");
    const int width = Xml::ReadInt(e, "width");
    const int height = Xml::ReadInt(e, "height");
    const int first = Xml::ReadInt(e, "first");
    const int last = Xml::ReadInt(e, "last");
    // From the sheet's decode to its last frame's upload nothing else may use the buffers.
    std::lock_guard<std::recursive_mutex> lock(Render::DecodeBufferLock());
    Render::Image sheet;
    sheet.Load(path);
    if (sheet.compressedFormat != 0) {
        LogError("Movie resources: sheet \"" + path + "\" refused: compressed pictures cannot be cut");
        return animation;
    }
    // The decoders keep the picture at its own size; a block larger than the
    // buffer is not one they made.
    if (std::size_t(sheet.width) * sheet.height * std::size_t(sheet.bytesPerPixel) > Render::kDecodeBufferSize)
        return animation;
    std::vector<MoviePlayerTextureCutter> cut =
        CutSheet(Render::decodeBuffer, int(sheet.width), int(sheet.height), sheet.bytesPerPixel, width, height,
                 first, last, path);
    // CutSheet knows just the byte count per pixel, so format and alpha are copied over before any
    // texture is made.
    for (MoviePlayerTextureCutter& frame : cut) {
        frame.format = sheet.pixelFormat;
        frame.hasAlpha = sheet.hasAlpha;
    }
    // The frames become textures only once all are cut: each upload reuses the buffer.
    animation->frames.reserve(cut.size());
    for (const MoviePlayerTextureCutter& frame : cut) animation->frames.push_back(frame.MakeTexture());
    return animation;
}

std::vector<std::string> ResourceManager::FrameFileNames(const std::string& path, const std::string& prefix,
                                                         const std::string& extension, int count, int start,
                                                         int step) {
    std::vector<std::string> names;
    if (count <= 0) return names;
    const std::string base = path + prefix;
    // The padded width comes from start + count, not from the last number: start 0 and count 10
    // give two digits, "00" to "09" with step 1. The step plays no part, so start 0, count 5 and
    // step 10 give "0", "10" and on to "40".
    const std::size_t target = base.size() + std::to_string(int64_t(start) + count).size();
    names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string digits = std::to_string(int64_t(start) + int64_t(i) * step);
        std::string name = base;
        // The test keeps the unsigned subtraction from wrapping when the number is wider than the
        // padding; such a number is written in full.
        if (name.size() + digits.size() < target) name.append(target - name.size() - digits.size(), '0');
        names.push_back(name + digits + "." + extension);
    }
    return names;
}

std::unique_ptr<MoviePlayerAnimationResource> ResourceManager::LoadNumberedFiles(const TiXmlElement* e) {
    auto animation = std::make_unique<MoviePlayerAnimationResource>();
    const std::string path = Xml::ReadString(e, "path");
    const int count = Xml::ReadInt(e, "count");
    if (count > kMaxFrames) {
        LogError("Movie resources: frame animation \"" + path + "\" refused: more than 4096 frames");
        return animation;
    }
    // Each file takes and drops the lock by itself, unlike a sheet, because no file depends on
    // what another left in the buffer. A count of 0 or less gives an animation without frames.
    for (const std::string& file : FrameFileNames(path, Xml::ReadString(e, "prefix"), Xml::ReadString(e, "extension"),
                                                  count, Xml::ReadInt(e, "start"), Xml::ReadInt(e, "step")))
        animation->frames.push_back(PictureFromFile(file));
    return animation;
}

}  // namespace MoviePlayer
