#pragma once
// The pictures, frame animations and particle-effect prototypes of one scene
// list, by resource id. Every clip of the list adds its "Resources" element to
// the same tables; the first declaration of an id wins.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "particles/ParticleEffect.h"
#include "render/Image.h"
#include "render/Texture.h"

class TiXmlElement;

// The frames of one animation in playing order; they are released and deleted with it.
class MoviePlayerAnimationResource {
public:
    MoviePlayerAnimationResource() = default;
    ~MoviePlayerAnimationResource();
    MoviePlayerAnimationResource(const MoviePlayerAnimationResource&) = delete;
    MoviePlayerAnimationResource& operator=(const MoviePlayerAnimationResource&) = delete;

    std::vector<std::unique_ptr<Render::Texture>> frames;
};

// The pixels of one frame cut out of a sprite sheet (rows bottom-up, as decoded).
struct MoviePlayerTextureCutter {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    Render::PixelFormat format = Render::PIXEL_NONE;
    bool hasAlpha = false;

    // A new texture of the cut size and format holding the pixels, uploaded with
    // its pixel image freed. The caller holds the decode-buffer lock.
    std::unique_ptr<Render::Texture> MakeTexture() const;
};

namespace MoviePlayer {

class ResourceManager {
public:
    // Most frames one animation may have.
    static constexpr int kMaxFrames = 4096;

    ResourceManager() = default;
    // As Release: the pictures are released and deleted, the effects release theirs.
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    void LoadResources(const TiXmlElement* resources);
    void Release();

    // Lookups of an id that a table does not hold add an empty entry under it.
    Render::Texture* GetPicture(const std::string& id);
    ParticleEffect GetEffect(const std::string& id);
    MoviePlayerAnimationResource* GetAnimation(const std::string& id);

    bool HasPicture(const std::string& id) const { return pictures_.count(id) != 0; }

    // Cuts frames first..last of width x height out of a decoded sheet of
    // sheetWidth x sheetHeight pixels of bytesPerPixel bytes, rows bottom-up:
    // frame 0 is the top-left frame as a viewer sees it. Empty, with a log line
    // naming the path, when the geometry does not fit the block.
    static std::vector<MoviePlayerTextureCutter> CutSheet(const unsigned char* block, int sheetWidth, int sheetHeight,
                                                          int bytesPerPixel, int width, int height, int first,
                                                          int last, const std::string& path);
    // The picture files of a numbered-files animation.
    static std::vector<std::string> FrameFileNames(const std::string& path, const std::string& prefix,
                                                   const std::string& extension, int count, int start, int step);

private:
    std::unique_ptr<MoviePlayerAnimationResource> LoadSheet(const TiXmlElement* element);
    std::unique_ptr<MoviePlayerAnimationResource> LoadNumberedFiles(const TiXmlElement* element);

    std::map<std::string, std::unique_ptr<Render::Texture>> pictures_;
    std::map<std::string, ParticleEffect> effects_;
    std::map<std::string, std::shared_ptr<MoviePlayerAnimationResource>> animations_;
    // Kind and id of every declaration read, so the first one wins.
    std::set<std::string> declared_;
};

}  // namespace MoviePlayer
