/*
 * Finds and reads picture files, then reworks the pixels in one decode buffer shared by all
 * images. Conversion, padding and mask building work on that buffer, with the Image's size and
 * format describing what is in it, so the decode lock has to be held from decoding to the last
 * such step. CopyFromDecodeBuffer gives an image pixels of its own. A mask from alpha has to be
 * built before a 16-bit conversion, which leaves no alpha byte to test.
 */
#include "render/Image.h"

#include <algorithm>
#include <cstring>

#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "render/ImageDecoding.h"
#include "render/ImageInfoCache.h"
#include "render/RenderDeviceImpl.h"

namespace Render {

unsigned char decodeBuffer[kDecodeBufferSize];
unsigned char decodeScratch[kDecodeBufferSize];

std::size_t Image::DataSize() const {
    if (compressedFormat != 0 || pixelFormat == PIXEL_COMPRESSED) return std::size_t(std::max(compressedSize, 0));
    // Widening the first factor makes the whole product size_t arithmetic instead of 32-bit.
    return std::size_t(width) * height * std::size_t(std::max(bytesPerPixel, 0));
}

void Image::CopyFromDecodeBuffer() {
    const std::size_t size = std::min(DataSize(), kDecodeBufferSize);
    pixels.reset(new unsigned char[size]);
    std::memcpy(pixels.get(), decodeBuffer, size);
}

void Image::FreePixels() { pixels.reset(); }

void Image::Clear() {
    // Only pixels and mask go; size and format fields stay. clear() alone would keep the mask's
    // capacity, hence the shrink.
    pixels.reset();
    mask.clear();
    mask.shrink_to_fit();
    maskValid = false;
    maskWidth = 0;
    maskHeight = 0;
}

}  // namespace Render

namespace Render {

// Recursive, so a thread that holds it across several steps can call code that locks it again.
std::recursive_mutex& DecodeBufferLock() {
    static std::recursive_mutex lock;
    return lock;
}

// --- shared reader steps

namespace {

uint64_t PaddedExtent(uint32_t n) {
    if (!device->NeedsPow2Textures()) return n;
    // 64 bits let p pass 2^31: for n = 3,000,000,000 a 32-bit p would wrap to 0 and the loop would
    // never end. An extent of 300 gives 512, and 0 gives 1.
    uint64_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

}  // namespace

bool FitsDecodeBuffers(const std::string& path, uint32_t width, uint32_t height, int rawChannels) {
    // The picture has to fit twice: as four-byte pixels at the padded size, and as the reader's
    // raw channels at its own size. With padding, 300 x 200 needs 512 x 256 x 4 = 524,288 bytes.
    const uint64_t padded = PaddedExtent(width) * PaddedExtent(height) * 4;
    const uint64_t raw = uint64_t(width) * height * uint64_t(std::max(rawChannels, 0));
    if (padded <= kDecodeBufferSize && raw <= kDecodeBufferSize) return true;
    LogError("Can't load texture " + path + ". Picture too large.");
    return false;
}

void BecomeBgraPicture(Image& image, uint32_t width, uint32_t height) {
    image.width = width;
    image.height = height;
    image.bytesPerPixel = 4;
    image.pixelFormat = PIXEL_8888;
    // A leftover compressed format would make DataSize use compressedSize and the conversions
    // return early.
    image.compressedFormat = 0;
    image.compressedSize = 0;
    image.mipCount = 0;
    image.hasAlpha = true;
}

void ShowAsTransparent(Image& image, uint32_t width, uint32_t height) {
    BecomeBgraPicture(image, width, height);
    // Clears the padded extent, not just the picture, so no pixels of an earlier decode show in
    // the padding.
    const uint64_t bytes = PaddedExtent(width) * PaddedExtent(height) * 4;
    std::memset(decodeBuffer, 0, std::size_t(std::min<uint64_t>(bytes, kDecodeBufferSize)));
}

// --- file kinds

int ResolveImageFile(std::string& path, std::string& alphaPath) {
    struct Candidate {
        const char* suffix;
        int kind;
        const char* alphaSuffix;
    };
    // The order is the precedence: with both a .dds and a .png on the same base name, the .dds is
    // taken.
    static const Candidate kCandidates[] = {
        {".dds", IMAGE_FILE_DDS, nullptr},     {"_pb.jpg", IMAGE_FILE_JPEG, "_pa.jpg"},
        {"_b.jpg", IMAGE_FILE_JPEG, nullptr},  {".jpg", IMAGE_FILE_JPEG, nullptr},
        {"_tb.jpg", IMAGE_FILE_JPEG, "_ta.jpg"}, {".png", IMAGE_FILE_PNG, nullptr},
        {".tga", IMAGE_FILE_TGA, nullptr},
    };
    alphaPath.clear();
    // The caller's extension is dropped, so asking for a .png may well give a .tga.
    const std::string base = RemoveExtension(ToForwardSlashes(path));
    // A missing picture is looked for again at each bind: one look at its
    // folder tells when no ending can be on disk.
    const bool mayBeOnDisk = DiskNameMayBeginWith(base);
    auto exists = [mayBeOnDisk](const std::string& file) {
        return PackedFileExists(file) || (mayBeOnDisk && FileExists(file));
    };
    for (const Candidate& c : kCandidates) {
        std::string file = base + c.suffix;
        if (!exists(file)) continue;
        // A colour file whose alpha partner is missing is still accepted; alphaPath stays empty
        // and it loads as a plain JPEG.
        if (c.alphaSuffix) {
            std::string alpha = base + c.alphaSuffix;
            if (exists(alpha)) alphaPath = std::move(alpha);
        }
        path = std::move(file);
        return c.kind;
    }
    // The path is left as the caller gave it when nothing matches.
    return IMAGE_FILE_NONE;
}

// --- loading

Image::Image(const std::string& path) { Load(path); }

void Image::Load(const std::string& path) {
    std::string file = path;
    std::string alpha;
    switch (ResolveImageFile(file, alpha)) {
    case IMAGE_FILE_PNG:
        ReadPng(this, file);
        break;
    case IMAGE_FILE_JPEG:
        if (!alpha.empty()) {
            ReadJpegWithAlpha(this, file, alpha);
        } else {
            // Reset here because the object may have held a picture with alpha before.
            hasAlpha = false;
            ReadJpegImage(this, file);
        }
        break;
    case IMAGE_FILE_TGA:
        ReadTga(this, file);
        break;
    case IMAGE_FILE_DDS:
        ReadDds(this, file);
        break;
    default:
        LogError("Image not found " + path + "*");
        break;
    }
}

void Image::ReadInfo(const std::string& path) {
    ImageInfo info;
    // The key is the path as asked for, not the resolved file, so a hit skips the search through
    // the endings.
    if (!ImageInfoCache::Instance().Find(path, info)) {
        std::string file = path;
        std::string alpha;
        switch (ResolveImageFile(file, alpha)) {
        case IMAGE_FILE_PNG:
            // A null image with an info record asks the reader for the header facts only.
            ReadPng(nullptr, file, &info);
            break;
        case IMAGE_FILE_JPEG:
            if (alpha.empty())
                ReadJpegImage(nullptr, file, &info);
            else
                ReadJpegWithAlpha(nullptr, file, alpha, &info);
            break;
        case IMAGE_FILE_TGA:
            ReadTga(nullptr, file, &info);
            break;
        case IMAGE_FILE_DDS:
            ReadDds(nullptr, file, &info);
            break;
        default:
            LogError("Image not found " + path + "*");
            return;
        }
        // A header that could not be read is not kept: the cache outlives the
        // run, and the file may be mended.
        if (info.width > 0 && info.height > 0) info = ImageInfoCache::Instance().Insert(path, info);
    }
    width = uint32_t(std::max(info.width, 0));
    height = uint32_t(std::max(info.height, 0));
    hasAlpha = info.hasAlpha;
}

// --- conversions

namespace {

inline void PutWord(unsigned char* at, unsigned word) {
    at[0] = uint8_t(word);
    at[1] = uint8_t(word >> 8);
}

// In place, front to back: pixel i's word never lands past pixel i's source.
template <class Pack>
void ConvertInPlace(std::size_t count, int sourceBytes, Pack pack) {
    const unsigned char* in = decodeBuffer;
    unsigned char* out = decodeBuffer;
    for (std::size_t i = 0; i < count; ++i, in += sourceBytes, out += 2) {
        // Three-byte pixels count as fully opaque: alpha 255 becomes 15 in 4444 and 1 in 5551.
        const unsigned a = sourceBytes == 4 ? in[3] : 255u;
        PutWord(out, pack(in[0], in[1], in[2], a));
    }
}

}  // namespace

void Image::ConvertPixelFormat(int code) {
    if (compressedFormat != 0 || pixelFormat == PIXEL_COMPRESSED) return;
    // Bytes per source pixel; 0 means this pair of formats is not converted, and the picture stays
    // as it is. A picture already at 2 bytes ends here too.
    int source = 0;
    if (code == PIXEL_4444 || code == PIXEL_5551) {
        if (pixelFormat == PIXEL_8888 && bytesPerPixel == 4) source = 4;
        if (pixelFormat == PIXEL_888 && bytesPerPixel == 3) source = 3;
    } else if (code == PIXEL_565) {
        if (bytesPerPixel == 3 || bytesPerPixel == 4) source = bytesPerPixel;
    }
    if (source == 0) return;
    const std::size_t count = std::size_t(width) * height;
    if (count * std::size_t(source) > kDecodeBufferSize) return;
    switch (code) {
    case PIXEL_4444:
        ConvertInPlace(count, source, [](unsigned b, unsigned g, unsigned r, unsigned a) {
            // Blue takes the top bits and alpha the lowest. Bytes B 0x10, G 0x80, R 0xFF, A 0x40
            // give 0x18F4.
            return (b >> 4) << 12 | (g >> 4) << 8 | (r >> 4) << 4 | a >> 4;
        });
        break;
    case PIXEL_5551:
        ConvertInPlace(count, source, [](unsigned b, unsigned g, unsigned r, unsigned a) {
            // One bit of alpha is left: 128 and above is opaque, 127 and below transparent.
            return (b >> 3) << 11 | (g >> 3) << 6 | (r >> 3) << 1 | a >> 7;
        });
        break;
    default:
        ConvertInPlace(count, source, [](unsigned b, unsigned g, unsigned r, unsigned) {
            return (b >> 3) << 11 | (g >> 2) << 5 | r >> 3;
        });
        break;
    }
    pixelFormat = PixelFormat(code);
    bytesPerPixel = 2;
}

void Image::PadToPowerOfTwo() {
    if (compressedFormat != 0 || pixelFormat == PIXEL_COMPRESSED) return;
    const std::size_t bpp = std::size_t(std::max(bytesPerPixel, 0));
    const std::size_t w = width, h = height;
    const std::size_t newWidth = std::size_t(math::NextPowerOfTwo(int(std::min<uint32_t>(width, 1u << 30))));
    const std::size_t newHeight = std::size_t(math::NextPowerOfTwo(int(std::min<uint32_t>(height, 1u << 30))));
    // A picture whose padded form would not fit keeps its size, so callers read width and height
    // afterwards.
    if (newWidth * newHeight * bpp > kDecodeBufferSize) return;
    const std::size_t row = w * bpp;
    const std::size_t newRow = newWidth * bpp;
    // The last row first: each row moves up in memory, never over one not yet moved.
    for (std::size_t r = h; r-- > 0;) {
        // For 3 x 2 pixels of 2 bytes, rows grow from 6 to 8 bytes and row 1 moves from byte 6 to
        // byte 8. Doing row 0 first would zero bytes 6 and 7, the start of row 1. Source and
        // target overlap, hence memmove.
        unsigned char* to = decodeBuffer + r * newRow;
        std::memmove(to, decodeBuffer + r * row, row);
        std::memset(to + row, 0, newRow - row);
    }
    std::memset(decodeBuffer + h * newRow, 0, (newHeight - h) * newRow);
    width = uint32_t(newWidth);
    height = uint32_t(newHeight);
}

// --- hit masks

namespace {

uint32_t Scaled(int size, float prescale) {
    const float scaled = float(size) * prescale;
    // Truncates, so 101 at 0.5 gives 50. Anything below 1 becomes 0, which also keeps negative
    // values out of the unsigned cast.
    return scaled >= 1.0f ? uint32_t(scaled) : 0u;
}

}  // namespace

void Image::BuildMaskFromAlpha(int alphaLimit, int maskSourceWidth, int maskSourceHeight, float prescaleX,
                               float prescaleY) {
    if (compressedFormat != 0 || pixelFormat == PIXEL_COMPRESSED) {
        maskValid = false;
        return;
    }
    maskWidth = Scaled(maskSourceWidth, prescaleX);
    maskHeight = Scaled(maskSourceHeight, prescaleY);
    // One bit per mask pixel, with each row starting on a new byte: a width of 10 takes 2 bytes.
    const std::size_t rowBytes = (std::size_t(maskWidth) + 7) / 8;
    mask.assign(rowBytes * maskHeight, 0);
    // Alpha is read only from 4-byte pixels inside the decoded picture; a
    // picture without an alpha byte counts as opaque.
    const bool withAlpha = bytesPerPixel == 4;
    const bool opaque = bytesPerPixel > 0 && !withAlpha;
    const std::size_t pictureBytes = std::size_t(width) * height * std::size_t(std::max(bytesPerPixel, 0));
    if (pictureBytes > kDecodeBufferSize) {
        // The mask counts as valid with no bit set, so every point tests as transparent.
        maskValid = true;
        return;
    }
    for (uint32_t j = 0; j < maskHeight; ++j) {
        // Maps the mask row back to the picture: at a prescale of 0.5, mask row 3 samples picture
        // row 6. Rows past the picture keep their zero bits.
        const uint32_t row = prescaleY != 1.0f ? uint32_t(float(j) / prescaleY) : j;
        if (row >= height) break;
        unsigned char* bits = mask.data() + std::size_t(j) * rowBytes;
        const unsigned char* pixelRow = decodeBuffer + std::size_t(row) * width * 4;
        for (uint32_t i = 0; i < maskWidth; ++i) {
            const uint32_t column = prescaleX != 1.0f ? uint32_t(float(i) / prescaleX) : i;
            if (column >= width) break;
            // A set bit means solid. A limit of 0 sets every pixel of a four-byte picture, and one
            // above 255 sets none.
            const bool set = opaque || (withAlpha && int(pixelRow[std::size_t(column) * 4 + 3]) >= alphaLimit);
            if (set) bits[i >> 3] |= uint8_t(1u << (i & 7));
        }
    }
    maskValid = true;
}

void Image::LoadMaskFile(const std::string& path, int maskSourceWidth, int maskSourceHeight, float prescaleX,
                         float prescaleY) {
    maskWidth = Scaled(maskSourceWidth, prescaleX);
    maskHeight = Scaled(maskSourceHeight, prescaleY);
    mask.assign((std::size_t(maskWidth) + 7) / 8 * maskHeight, 0);
    maskValid = true;
    // The file's bits are laid out for the unscaled size, so they are read only when scaling
    // changed neither side. Otherwise the mask stays all transparent.
    if (int64_t(maskWidth) != maskSourceWidth || int64_t(maskHeight) != maskSourceHeight) return;
    FileStream file;
    file.Open(path);
    // Bytes the file does not supply keep the 0 from above, which is transparent.
    if (file.IsOpen() && !mask.empty()) file.Read(mask.data(), mask.size());
}

bool Image::IsMaskTransparent(int x, int y) const {
    // Without a valid mask no point is transparent, even outside the picture; with one, points
    // outside it are.
    if (!maskValid) return false;
    if (x < 0 || y < 0 || uint32_t(x) >= maskWidth || uint32_t(y) >= maskHeight) return true;
    const std::size_t rowBytes = (std::size_t(maskWidth) + 7) / 8;
    const std::size_t at = std::size_t(y) * rowBytes + std::size_t(x) / 8;
    // Lowest bit first, as BuildMaskFromAlpha writes it: x = 10 is bit 2 of the row's byte 1.
    return at >= mask.size() || (mask[at] & (1u << (x & 7))) == 0;
}

}  // namespace Render
