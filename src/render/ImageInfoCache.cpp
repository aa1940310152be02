#include "render/ImageInfoCache.h"

namespace Render {

ImageInfoCache& ImageInfoCache::Instance() {
    static ImageInfoCache cache;
    return cache;
}

bool ImageInfoCache::Find(const std::string& path, ImageInfo& info) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(path);
    if (it == entries_.end()) return false;
    info = it->second;
    return true;
}

ImageInfo ImageInfoCache::Insert(const std::string& path, const ImageInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.emplace(path, info).first->second;
}

void ImageInfoCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

std::map<std::string, ImageInfo> ImageInfoCache::Entries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_;
}

void ImageInfoCache::LoadFile(const std::string&) { Clear(); }

bool ImageInfoCache::SaveFile(const std::string&) const { return false; }

void LoadImageInfoCache(const std::string& path) { ImageInfoCache::Instance().LoadFile(path); }

void SaveImageInfoCache(const std::string& path) { ImageInfoCache::Instance().SaveFile(path); }

}  // namespace Render
