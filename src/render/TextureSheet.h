#pragma once
// A sprite sheet: one atlas picture and the rectangles of the frames packed
// into it, read from a description file (root "Frames"). Frames are kept in
// the order of their names as text, compared without ASCII letter case, so
// frames named by their running number come as 0, 1, 10, 11, 2, ...

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/XmlForward.h"

namespace Core {
class ResourceManagerImpl;
}

namespace Render {

class Texture;
class PartialTexture;

struct SheetFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int innerX = 0;
    int innerY = 0;
    int frameWidth = 0;
    int frameHeight = 0;
};

// ASCII case-insensitive order of frame names.
struct FrameNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class TextureSheet {
public:
    TextureSheet(std::string picturePath, std::string id);
    ~TextureSheet();
    TextureSheet(const TextureSheet&) = delete;
    TextureSheet& operator=(const TextureSheet&) = delete;

    // Reads the frames; a file that cannot be read or parsed, or whose root is
    // not "Frames", leaves the sheet without frames.
    void LoadDescription(const std::string& descriptionPath);

    int GetFrameCount() const { return int(frames_.size()); }
    // The sheet's own frame in name order, made on first request; null past the end.
    PartialTexture* GetFrame(int index);
    // New frames the caller owns; null past the end or for an unknown name.
    std::unique_ptr<PartialTexture> CreateFrameByIndex(int index) const;
    bool HasFrame(const std::string& name) const;
    std::unique_ptr<PartialTexture> CreateFrame(const std::string& name) const;

    // The atlas: a texture of the sheet's own, or one of the manager's table.
    void SetOwnAtlas(std::unique_ptr<Texture> atlas);
    void SetAtlas(Texture* atlas) { atlas_ = atlas; }
    Texture* GetAtlas() const { return atlas_; }
    const std::string& GetId() const { return id_; }
    const std::string& GetPicturePath() const { return picturePath_; }
    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }

private:
    std::unique_ptr<PartialTexture> MakeFrame(const SheetFrame& frame) const;

    std::string picturePath_;
    std::string id_;
    bool loaded_ = false;
    Texture* atlas_ = nullptr;
    std::unique_ptr<Texture> ownAtlas_;
    std::map<std::string, SheetFrame, FrameNameLess> frames_;
    // Index order of frames_, with the cached frame of each.
    std::vector<const SheetFrame*> order_;
    std::vector<std::unique_ptr<PartialTexture>> cache_;
};

// The picture type code of a node's "pixelType" ("default" 0, "8888" 1,
// "888" 2, "4444" 3, "5551" 4, "565" 5, "compressed" 7, other text 0).
int ReadPixelType(const rapidxml::xml_node<char>* node);

// The "sheet" entry of a resource list; null without "path" or "xml".
// Pictures that go into a texture table go into the manager's.
std::unique_ptr<TextureSheet> CreateTextureSheet(const rapidxml::xml_node<char>* node,
                                                 const std::string& defaultGroup, Core::ResourceManagerImpl& manager);
// The sheet behind frame animations: the picture goes into the texture table
// with a non-empty group, else the sheet decodes and uploads it at once.
std::unique_ptr<TextureSheet> CreateAnimationSheet(const std::string& descriptionPath,
                                                   const std::string& picturePath, const std::string& group,
                                                   bool compress, bool biteMask, int pixelType,
                                                   Core::ResourceManagerImpl& manager);

}  // namespace Render
