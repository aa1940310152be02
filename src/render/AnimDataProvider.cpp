/*
 * Serves animation frames stored as pairs of JPEGs in a zip archive. The constructor reads the
 * index only; the compressed pairs come in with Load, or on the first decode when drawing or hit
 * testing needs them. One frame at a time is unpacked into pixels_, and decoded_ says which.
 * Public methods that touch this state take mutex_, and those ending in Locked expect it to be
 * held already, since the mutex is not recursive.
 */
#include "render/AnimDataProvider.h"

#include <stdexcept>

#include "foundation/Log.h"
#include "foundation/ZipArchive.h"
#include "render/JpegMemoryDecoder.h"

namespace Render {

namespace {

const unsigned char* Bytes(const std::vector<char>& block)
{
    return reinterpret_cast<const unsigned char*>(block.data());
}

std::string SizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

AnimDataProvider::AnimDataProvider(const std::string& path) : AnimationDataProvider(path)
{
    // A bad archive must not throw out of the constructor: the object exists, but is refused.
    try {
        ZipArchive archive(ArchiveName());
        std::vector<char> index;
        archive.ReadFile("index.xml", index, 1);
        TakeDescription(Detail::ReadFramesDescription(index, Detail::FramesKind::Archive));
    } catch (const std::exception& e) {
        Refuse(ArchiveName(), e.what());
    }
}

AnimDataProvider::~AnimDataProvider() = default;

bool AnimDataProvider::IsLoaded()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return loaded_;
}

void AnimDataProvider::Load()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An explicit Load gets a fresh try. After a failure DecodeLocked throws at once instead, so
    // that drawing does not open the archive again for each frame.
    lazyLoadFailed_ = false;
    try {
        LoadLocked();
    } catch (...) {
        lazyLoadFailed_ = true;
        throw;
    }
}

void AnimDataProvider::LoadLocked()
{
    if (loaded_ || IsRefused())
        return;
    const int count = GetFrameCount();
    // Read into a local list and moved to members_ only after all checks, so a failed load leaves
    // the object unloaded.
    std::vector<Members> members(static_cast<std::size_t>(count));
    try {
        ZipArchive archive(ArchiveName());
        for (int i = 0; i < count; ++i) {
            archive.ReadFile(Frame(i).name + "c.jpg", members[std::size_t(i)].colour);
            archive.ReadFile(Frame(i).name + "a.jpg", members[std::size_t(i)].alpha);
        }
    } catch (const std::runtime_error& e) {
        LogError(ArchiveName() + ": " + e.what());
        throw;
    }
    if (!decoder_)
        decoder_ = std::make_unique<Detail::JpegMemoryDecoder>();
    // The decoded blocks are sized from the records: a picture of another size
    // must never reach them.
    for (int i = 0; i < count; ++i) {
        const Detail::StreamFrame& f = Frame(i);
        for (const std::vector<char>* jpeg : {&members[std::size_t(i)].colour, &members[std::size_t(i)].alpha}) {
            int width = 0, height = 0;
            if (!decoder_->ReadSize(Bytes(*jpeg), jpeg->size(), width, height) || width != f.width ||
                height != f.height) {
                Refuse(ArchiveName(), "frame \"" + f.name + "\" has a JPEG of " + SizeText(width, height) +
                                          ", its record says " + SizeText(f.width, f.height));
                return;
            }
        }
    }
    members_ = std::move(members);
    // Starts the reports afresh: after a reload a broken frame is logged once more.
    reported_.assign(std::size_t(count), false);
    decoded_ = -1;
    loaded_ = true;
}

void AnimDataProvider::Unload()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!loaded_)
        return;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<Members>().swap(members_);
    std::vector<unsigned char>().swap(pixels_);
    std::vector<unsigned char>().swap(alpha_);
    FreeCanvas();
    decoded_ = -1;
    loaded_ = false;
}

void AnimDataProvider::DecodeFrame(int index)
{
    std::lock_guard<std::mutex> lock(mutex_);
    DecodeLocked(index);
}

void AnimDataProvider::DecodeLocked(int index)
{
    if (!HasFrame(index))
        return;
    if (!loaded_) {
        if (lazyLoadFailed_)
            throw std::runtime_error("cannot read " + ArchiveName());
        try {
            // Returns without throwing when the archive is refused, so loaded_ has to be looked at
            // afterwards.
            LoadLocked();
        } catch (...) {
            lazyLoadFailed_ = true;
            throw;
        }
        if (!loaded_)
            return;  // refused
    }
    const Detail::StreamFrame& f = Frame(index);
    const Members& m = members_[std::size_t(index)];
    const std::size_t pixelCount = std::size_t(f.width) * std::size_t(f.height);
    decoded_ = index;
    // Counts as broken until both decodes are through. If one throws, decoded_ and the buffer size
    // already match this frame, so DecodedLocked answers false for it without decoding again.
    decodedBroken_ = true;
    pixels_.resize(pixelCount * 4);
    alpha_.resize(pixelCount);
    try {
        decoder_->Decode(Bytes(m.colour), m.colour.size(), f.width, f.height, 4, pixels_.data(), pixels_.size());
        decoder_->Decode(Bytes(m.alpha), m.alpha.size(), f.width, f.height, 1, alpha_.data(), alpha_.size());
    } catch (const std::runtime_error& e) {
        if (!reported_[std::size_t(index)]) {
            reported_[std::size_t(index)] = true;
            LogError(ArchiveName() + ": frame \"" + f.name + "\": " + e.what());
        }
        throw;
    }
    // Alpha goes into the fourth byte of each pixel: alpha_[2] lands in pixels_[11].
    for (std::size_t p = 0; p < pixelCount; ++p)
        pixels_[p * 4 + 3] = alpha_[p];
    decodedBroken_ = false;
}

bool AnimDataProvider::DecodedLocked(int index)
{
    if (!HasFrame(index))
        return false;
    const Detail::StreamFrame& f = Frame(index);
    // Also when another frame of the same size is decoded: its pixels are not
    // this frame's.
    if (index != decoded_ || pixels_.size() != std::size_t(f.width) * std::size_t(f.height) * 4) {
        try {
            DecodeLocked(index);
        } catch (const std::exception&) {
            return false;
        }
    }
    // DecodeLocked can also return quietly without a frame, so the state is checked again.
    return loaded_ && decoded_ == index && !decodedBroken_ && HasFrame(index);
}

bool AnimDataProvider::ComposeFrame(int index)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const bool ready = DecodedLocked(index);
    // Cleared before the result is looked at, so a frame that fails does not leave the previous
    // picture standing.
    ClearCanvas();
    if (!ready)
        return false;
    const Detail::StreamFrame& f = Frame(index);
    PlaceOnCanvas(f, pixels_.data(), std::size_t(f.width) * 4);
    return true;
}

bool AnimDataProvider::IsOpaqueAt(int index, int x, int y)
{
    std::lock_guard<std::mutex> lock(mutex_);
    int cx = 0, cy = 0;
    // The cheap tests come first: a point outside the frame's content causes no load or decode.
    if (!HasFrame(index) || !ContentPixel(Frame(index), x, y, cx, cy) || !DecodedLocked(index))
        return false;
    // Any alpha above zero counts as opaque. With a width of 10, the content pixel (3, 2) has its
    // alpha at (2 * 10 + 3) * 4 + 3 = 95.
    return pixels_[(std::size_t(cy) * std::size_t(Frame(index).width) + std::size_t(cx)) * 4 + 3] != 0;
}

}  // namespace Render
