#pragma once
// The reader of a picture file: the document, its texture table (id -> path),
// the "picture" element being read, and the group titles. One per load.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/questeffects/HoTitle.h"

class TiXmlElement;
namespace Xml {
class TiXmlDocument;
}

namespace Ho {

class PictureFile {
public:
    using Titles = std::map<std::string, std::shared_ptr<Title>>;

    // A missing or unparsable file is reported by the XML loader and reads as
    // a file without pictures.
    explicit PictureFile(const std::string& fileName);
    ~PictureFile();
    PictureFile(const PictureFile&) = delete;
    PictureFile& operator=(const PictureFile&) = delete;

    bool IsLoaded() const { return loaded_; }
    const std::string& GetFileName() const { return fileName_; }
    // The current "picture" element, or null past the last.
    const TiXmlElement* GetPicture() const { return picture_; }
    // "textureId" of the current picture looked up in the table; an absent id
    // is added with an empty path.
    std::string GetTexturePath();
    void NextPicture();

    const Titles& GetGroupTitles() const { return groupTitles_; }
    const std::map<std::string, std::string>& GetTextureTable() const { return textures_; }

private:
    std::string fileName_;
    std::unique_ptr<Xml::TiXmlDocument> document_;
    bool loaded_ = false;
    std::map<std::string, std::string> textures_;
    const TiXmlElement* picture_ = nullptr;
    Titles groupTitles_;
};

}  // namespace Ho

namespace Ho {

class Item;

// Every "picture" of the file as an item, in file order. A picture lacking a
// required attribute reads 0, false or "" for it, and an "alpha" outside
// 0 .. 255 is clamped; both are told in one log line for the file.
std::vector<std::unique_ptr<Item>> ReadPictureItems(PictureFile& file);

}  // namespace Ho
