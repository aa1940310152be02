#pragma once
// Frames cut from one sheet picture (path + ".png", or any picture kind of that
// base name) as its description (path + ".xml") places them. The picture is
// decoded on demand and kept as a private copy.

#include <vector>

#include "render/AnimationDataProvider.h"

namespace Render {

class SheetDataProvider : public Detail::AnimationDataProvider {
public:
    // Reads the description from disk; one that cannot be read or parsed is
    // refused (one error line) and has no frames.
    explicit SheetDataProvider(const std::string& path);
    ~SheetDataProvider() override;

    // Decodes the picture under the decode-buffer lock. A frame lying outside
    // it refuses the sheet.
    void Load() override;
    void Unload() override;
    void DecodeFrame(int) override {}
    bool ComposeFrame(int index) override;
    bool IsOpaqueAt(int index, int x, int y) override;

    bool IsLoaded();

private:
    std::string DescriptionName() const { return GetPath() + ".xml"; }
    std::string PictureName() const { return GetPath() + ".png"; }
    // Both the decode-buffer lock and mutex_ are held.
    void LoadLocked();
    // Loads when needed (for drawing and hit tests); false while nothing is loaded.
    bool EnsureLoaded();
    // The frame's bottom content row in the picture, bottom row first.
    const unsigned char* ContentRows(const Detail::StreamFrame& frame) const;

    bool loaded_ = false;
    bool lazyLoadFailed_ = false;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    std::vector<unsigned char> picture_;  // B, G, R, A, bottom row first
};

}  // namespace Render
