/*
 * Maps picture paths to sizes and alpha flags in one process-wide object and moves that map to and
 * from an XML file. Lookups and inserts hold the mutex just for the map access, while loading and
 * saving do their parsing, formatting and disk work on local copies outside it. The mutex is not
 * recursive, so code holding it must not call another method that locks.
 */
#include "render/ImageInfoCache.h"

#include <tinyxml.h>

#include "foundation/EditorMode.h"
#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "foundation/NumberText.h"
#include "foundation/SafeWrite.h"
#include "foundation/XmlAttributes.h"
#include "foundation/XmlDocument.h"

namespace Render {

ImageInfoCache& ImageInfoCache::Instance() {
    static ImageInfoCache cache;
    return cache;
}

bool ImageInfoCache::Find(const std::string& path, ImageInfo& info) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(path);
    if (it == entries_.end()) return false;
    // Reached on a hit alone; after a miss the caller's record keeps its old values.
    info = it->second;
    return true;
}

ImageInfo ImageInfoCache::Insert(const std::string& path, const ImageInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Two threads can both miss and read the same header; the later emplace changes nothing and
    // returns the earlier thread's record, so both go on with the same values.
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

void ImageInfoCache::LoadFile(const std::string& path) {
    std::map<std::string, ImageInfo> entries;
    int size = 0;
    const std::unique_ptr<char[]> text = ReadAndCloseFile(OpenDiskFileForReading(path), &size, 1);
    if (text) {
        ::TiXmlDocument document;
        Xml::ParsePaddedText(document, text.get(), static_cast<std::size_t>(size));
        // A damaged file gives no records at all: they are only sizes, read again on demand.
        const TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
        if (!root) LogError("Can't read " + path + ": " + document.ErrorDesc());
        for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            ImageInfo info;
            info.width = Xml::ReadInt(e, "width");
            info.height = Xml::ReadInt(e, "height");
            info.hasAlpha = Xml::ReadBool(e, "alphaChannel");
            // When a fileName occurs twice, emplace keeps the first record.
            entries.emplace(Xml::ReadString(e, "fileName"), info);
        }
    }
    // The new map is complete before the lock is taken, so other threads see the old records or
    // the new ones, not a mixture. A missing or damaged file arrives here with an empty map.
    std::lock_guard<std::mutex> lock(mutex_);
    entries_ = std::move(entries);
}

bool ImageInfoCache::SaveFile(const std::string& path) const {
    ::TiXmlDocument document;
    // InsertEndChild stores a copy and returns it, so the File elements must go into the returned
    // node.
    TiXmlNode* root = document.InsertEndChild(TiXmlElement("root"));
    // Entries() hands over a copy and releases the lock, so other threads are not held up by the
    // disk write.
    for (const auto& [name, info] : Entries()) {
        TiXmlElement file("File");
        file.SetAttribute("fileName", name);
        file.SetAttribute("width", IntToString(info.width));
        file.SetAttribute("height", IntToString(info.height));
        file.SetAttribute("alphaChannel", info.hasAlpha ? "true" : "false");
        root->InsertEndChild(file);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return WriteFileSafely(path, std::string(printer.CStr(), printer.Size()));
}

void LoadImageInfoCache(const std::string& path) { ImageInfoCache::Instance().LoadFile(path); }

bool SaveImageInfoCache(const std::string& path) {
    // Skipping the write counts as success, so the caller sees no failure.
    if (IsEditorMode()) return true;
    return ImageInfoCache::Instance().SaveFile(path);
}

}  // namespace Render
