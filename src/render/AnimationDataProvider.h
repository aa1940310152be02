#pragma once
// Frame sources of streamed animations, shared by every animation of one path.
// Frames stay compressed (or in one sheet picture); only the frame shown is
// decoded and composed into a canvas block of the provider's own, never into
// the decode buffers a loading thread may be using.

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace Render {
namespace Detail {

// The largest canvas side a streamed animation may ask for.
constexpr int kMaxCanvasSide = 2048;

struct StreamFrame {
    int width = 0;   // content size
    int height = 0;
    int innerX = 0;  // content inside the untrimmed frame, from its top-left corner
    int innerY = 0;
    int x = 0;       // content on the canvas, y from the bottom
    int y = 0;
    int sheetX = 0;  // sheet frames: content in the picture, from its top-left corner
    int sheetY = 0;
    std::string name;  // archive frames: members name + "c.jpg" and name + "a.jpg"
};

struct FramesDescription {
    int frameWidth = 0;  // the untrimmed frame
    int frameHeight = 0;
    float fpsFactor = 1.0f;
    std::vector<StreamFrame> frames;
};

enum class FramesKind { Archive, Sheet };

// Reads a "Frames" description from the zero-terminated text (parsed in
// place). An archive's index requires every attribute; a sheet's may give the
// frame size on its frames and leaves innerX and innerY at 0. Throws
// std::runtime_error telling what is wrong: a parse error, a missing
// attribute, a negative size or count.
FramesDescription ReadFramesDescription(std::vector<char>& text, FramesKind kind);

class AnimationDataProvider {
public:
    // path: the frame source without extension.
    explicit AnimationDataProvider(std::string path);
    virtual ~AnimationDataProvider();
    AnimationDataProvider(const AnimationDataProvider&) = delete;
    AnimationDataProvider& operator=(const AnimationDataProvider&) = delete;

    // Brings the frame data into memory (the resource's upload).
    virtual void Load() = 0;
    virtual void Unload() = 0;
    // Prepares a frame's pixels.
    virtual void DecodeFrame(int index) = 0;
    // Writes the frame as a whole canvas into Canvas(); false (canvas cleared)
    // when it has nothing to show. Never throws.
    virtual bool ComposeFrame(int index) = 0;
    // Canvas coordinates, y from the bottom. Never throws.
    virtual bool IsOpaqueAt(int index, int x, int y) = 0;

    // canvas width x canvas height x 4 bytes (B, G, R, A, bottom row first)
    // after ComposeFrame; read on the thread that composed.
    const std::vector<unsigned char>& Canvas() const { return canvas_; }

    const std::string& GetPath() const { return path_; }
    // 0 for a source that was refused.
    int GetFrameCount() const { return refused_.load() ? 0 : int(frames_.size()); }
    int GetFrameWidth() const { return frameWidth_; }
    int GetFrameHeight() const { return frameHeight_; }
    int GetCanvasWidth() const { return canvasWidth_; }
    int GetCanvasHeight() const { return canvasHeight_; }
    int GetCanvasOffsetX() const { return canvasOffsetX_; }
    int GetCanvasOffsetY() const { return canvasOffsetY_; }
    float GetFpsFactor() const { return fpsFactor_; }

protected:
    // Takes the frame size, fps factor and frames and places the frames on the
    // canvas; a canvas larger than kMaxCanvasSide throws std::runtime_error.
    void TakeDescription(FramesDescription description);
    // One error line naming the source; from then on it has no frames.
    void Refuse(const std::string& file, const std::string& reason);
    bool IsRefused() const { return refused_.load(); }
    bool HasFrame(int index) const { return !IsRefused() && index >= 0 && index < int(frames_.size()); }
    const StreamFrame& Frame(int index) const { return frames_[std::size_t(index)]; }

    // Sizes the canvas block and zeroes it.
    void ClearCanvas();
    // Copies the frame's content rows (bottom row first, stride bytes apart,
    // 4 bytes per pixel) to its place on the cleared canvas.
    void PlaceOnCanvas(const StreamFrame& frame, const unsigned char* rows, std::size_t stride);
    void FreeCanvas();
    // True inside the frame's content on the canvas; then cx, cy are the
    // content pixel (y from the content's bottom).
    static bool ContentPixel(const StreamFrame& frame, int x, int y, int& cx, int& cy);

    std::mutex mutex_;  // the frame data, the decoded pixels and the canvas

private:
    std::string path_;
    float fpsFactor_ = 1.0f;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    int canvasOffsetX_ = 0;
    int canvasOffsetY_ = 0;
    // Set while the provider is made, before any other thread sees it.
    std::vector<StreamFrame> frames_;
    std::atomic<bool> refused_{false};
    std::vector<unsigned char> canvas_;
};

}  // namespace Detail
}  // namespace Render
