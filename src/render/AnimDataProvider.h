#pragma once
// Frames from an ".anim" zip archive: "index.xml" describes them, and each
// frame is a colour JPEG (name + "c.jpg") and a grey alpha JPEG (name +
// "a.jpg") of its content size. Only the compressed pairs stay in memory.

#include <memory>
#include <vector>

#include "render/AnimationDataProvider.h"

namespace Render {

namespace Detail {
class JpegMemoryDecoder;
}

class AnimDataProvider : public Detail::AnimationDataProvider {
public:
    // Reads the archive's index; an archive that cannot be read, or whose
    // index is incomplete or asks for too large a canvas, is refused (one
    // error line) and has no frames.
    explicit AnimDataProvider(const std::string& path);
    ~AnimDataProvider() override;

    // Reads every frame's two JPEGs. A zip failure is logged and thrown on; a
    // JPEG whose size is not its frame's refuses the archive.
    void Load() override;
    void Unload() override;
    // Throws "jpeg decoding failed" for a broken frame (logged once per frame).
    void DecodeFrame(int index) override;
    bool ComposeFrame(int index) override;
    bool IsOpaqueAt(int index, int x, int y) override;

    bool IsLoaded();

private:
    struct Members {
        std::vector<char> colour;
        std::vector<char> alpha;
    };

    std::string ArchiveName() const { return GetPath() + ".anim"; }
    void LoadLocked();
    void DecodeLocked(int index);
    // The frame decoded, loading and decoding when needed; false when it
    // cannot be shown.
    bool DecodedLocked(int index);

    std::vector<Members> members_;
    bool loaded_ = false;
    bool lazyLoadFailed_ = false;  // a load while drawing failed: wait for the next upload
    int decoded_ = -1;
    bool decodedBroken_ = false;
    std::vector<unsigned char> pixels_;  // B, G, R, A of the decoded frame, bottom row first
    std::vector<unsigned char> alpha_;
    std::vector<bool> reported_;
    std::unique_ptr<Detail::JpegMemoryDecoder> decoder_;
};

}  // namespace Render
