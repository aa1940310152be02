/*
 * Serves animation frames out of one sheet picture. The constructor reads only the description;
 * pixels arrive later, through Load or through EnsureLoaded when ComposeFrame or IsOpaqueAt first
 * needs them. Both routes end in LoadLocked, which checks the frames against the picture and fills
 * picture_. mutex_ guards that copy and its flags, and the decode-buffer lock must be taken before
 * it.
 */
#include "render/SheetDataProvider.h"

#include <stdexcept>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "render/Image.h"

namespace Render {

SheetDataProvider::SheetDataProvider(const std::string& path) : AnimationDataProvider(path)
{
    const std::string name = DescriptionName();
    int size = 0;
    std::unique_ptr<char[]> data = ReadAndCloseFile(OpenDiskFileForReading(name), &size, 1);
    if (!data) {
        Refuse(name, "cannot open file " + name);
        return;
    }
    // Copies size + 1 bytes, so the buffer must hold one byte past the contents: a 10-byte file
    // gives 11 elements.
    std::vector<char> text(data.get(), data.get() + size + 1);
    try {
        TakeDescription(Detail::ReadFramesDescription(text, Detail::FramesKind::Sheet));
    } catch (const std::exception& e) {
        Refuse(name, e.what());
    }
}

SheetDataProvider::~SheetDataProvider() = default;

bool SheetDataProvider::IsLoaded()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_;
}

void SheetDataProvider::Load()
{
    // The decode-buffer lock first, as the resource manager's uploads take it.
    std::lock_guard<std::recursive_mutex> decode(DecodeBufferLock());
    std::lock_guard<std::mutex> lock(mutex_);
    // An explicit load forgets an earlier lazy failure, so drawing may try again.
    lazyLoadFailed_ = false;
    LoadLocked();
}

void SheetDataProvider::LoadLocked()
{
    if (loaded_ || IsRefused())
        return;
    Image image;
    image.Load(PictureName());
    const int width = int(image.width);
    const int height = int(image.height);
    const int bpp = image.bytesPerPixel;
    if (width <= 0 || height <= 0 || image.compressedFormat != 0 || (bpp != 4 && bpp != 3 && bpp != 1)) {
        if (width > 0 && height > 0)
            LogError("Streaming animation " + PictureName() + ": the sheet picture is not in 8-bit pixels");
        return;
    }
    // Checked before pixels are copied, since ContentRows indexes without checks. The 64-bit sums
    // cannot overflow; x 200 plus width 64 gives 264 and is refused in a 256-pixel picture.
    for (int i = 0; i < GetFrameCount(); ++i) {
        const Detail::StreamFrame& f = Frame(i);
        if (f.sheetX < 0 || f.sheetY < 0 || int64_t(f.sheetX) + f.width > width ||
            int64_t(f.sheetY) + f.height > height) {
            Refuse(DescriptionName(), "frame " + std::to_string(i) + " lies outside the " + std::to_string(width) +
                                          " x " + std::to_string(height) + " picture " + PictureName());
            return;
        }
    }
    // The decode buffer is shared; the sheet keeps a copy of its own in 4 bytes
    // per pixel.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (image.DataSize() > kDecodeBufferSize)
        return;
    picture_.resize(count * 4);
    const unsigned char* source = decodeBuffer;
    for (std::size_t p = 0; p < count; ++p) {
        unsigned char* out = &picture_[p * 4];
        const unsigned char* in = source + p * std::size_t(bpp);
        // A grey byte fills all three colours and missing alpha becomes opaque: grey 90 is stored
        // as 90, 90, 90, 255.
        out[0] = in[0];
        out[1] = bpp == 1 ? in[0] : in[1];
        out[2] = bpp == 1 ? in[0] : in[2];
        out[3] = bpp == 4 ? in[3] : 255;
    }
    pictureWidth_ = width;
    pictureHeight_ = height;
    loaded_ = true;
}

bool SheetDataProvider::EnsureLoaded()
{
    {
        // This lock is released before the decode-buffer lock is taken; holding it would reverse
        // Load's order and could deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        if (loaded_)
            return true;
        if (lazyLoadFailed_ || IsRefused())
            return false;
    }
    std::lock_guard<std::recursive_mutex> decode(DecodeBufferLock());
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested again because another thread may have loaded or failed between the two locks.
    if (!loaded_ && !lazyLoadFailed_) {
        LoadLocked();
        lazyLoadFailed_ = !loaded_;
    }
    return loaded_;
}

void SheetDataProvider::Unload()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<unsigned char>().swap(picture_);
    FreeCanvas();
    pictureWidth_ = pictureHeight_ = 0;
    loaded_ = false;
}

const unsigned char* SheetDataProvider::ContentRows(const Detail::StreamFrame& frame) const
{
    // sheetY counts from the top, but rows are stored bottom first: in a 100-row picture, y 10 and
    // height 20 give row 70.
    const std::size_t row = std::size_t(pictureHeight_ - frame.sheetY - frame.height);
    return picture_.data() + (row * std::size_t(pictureWidth_) + std::size_t(frame.sheetX)) * 4;
}

bool SheetDataProvider::ComposeFrame(int index)
{
    const bool ready = EnsureLoaded();
    std::lock_guard<std::mutex> lock(mutex_);
    ClearCanvas();
    // loaded_ is tested again because Unload may run after EnsureLoaded drops the lock.
    if (!ready || !loaded_ || !HasFrame(index))
        return false;
    PlaceOnCanvas(Frame(index), ContentRows(Frame(index)), std::size_t(pictureWidth_) * 4);
    return true;
}

bool SheetDataProvider::IsOpaqueAt(int index, int x, int y)
{
    const bool ready = EnsureLoaded();
    std::lock_guard<std::mutex> lock(mutex_);
    int cx = 0, cy = 0;
    if (!ready || !loaded_ || !HasFrame(index) || !ContentPixel(Frame(index), x, y, cx, cy))
        return false;
    const unsigned char* rows = ContentRows(Frame(index));
    // Byte 3 of the pixel is alpha; any non-zero value counts as a hit.
    return rows[(std::size_t(cy) * std::size_t(pictureWidth_) + std::size_t(cx)) * 4 + 3] != 0;
}

}  // namespace Render
