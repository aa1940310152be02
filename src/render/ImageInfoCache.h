#pragma once
// Sizes and alpha flags of pictures, kept across runs in "GfxFileInfo.xml" so
// that textures know their sizes at start-up without opening their files.

#include <map>
#include <mutex>
#include <string>

#include "render/Image.h"

namespace Render {

// Ordered by the path exactly as a texture gives it (no case folding). Header
// reads run on loader threads and outside the resource lock, so the cache has
// a leaf lock of its own.
class ImageInfoCache {
public:
    static ImageInfoCache& Instance();

    // The record of the path, when there is one.
    bool Find(const std::string& path, ImageInfo& info) const;
    // Adds the record unless the path is known; an existing record stays.
    // Returns the record now stored.
    ImageInfo Insert(const std::string& path, const ImageInfo& info);
    void Clear();
    std::map<std::string, ImageInfo> Entries() const;

    // Empties the cache, then reads the file's records ("fileName", "width",
    // "height", "alphaChannel" of each child of the root). A missing file is
    // not an error; a damaged one is logged.
    void LoadFile(const std::string& path);
    // Writes "root" with one "File" per record in key order through the safe
    // write. False (with one log line) when the write fails.
    bool SaveFile(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, ImageInfo> entries_;
};

constexpr const char* kImageInfoCacheFile = "GfxFileInfo.xml";

// Fills the cache from the file in the working folder (at application start).
void LoadImageInfoCache(const std::string& path = kImageInfoCacheFile);
// Writes it back (at application end); does nothing in editor mode. False
// when the write failed.
bool SaveImageInfoCache(const std::string& path = kImageInfoCacheFile);

}  // namespace Render
