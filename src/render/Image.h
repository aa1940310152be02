#pragma once
// The decoded-picture record and the two shared pixel buffers every decoder and
// the device upload work in.
//
// Pixels in memory are 4 bytes per pixel in the order blue, green, red, alpha,
// rows bottom-up (the first row is the bottom of the picture), no row padding.
// Compressed pictures keep their blocks as the file has them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Render {

// 16 MiB each: room for 2048 x 2048 pixels of 4 bytes.
constexpr std::size_t kDecodeBufferSize = std::size_t(16) << 20;

// Decoders leave their result in decodeBuffer; the device upload copies from it.
// decodeScratch holds raw decoder output on the way there. A decode must be
// followed by its upload before another decode starts: whoever pairs the two
// holds DecodeBufferLock() across both (the decoders themselves do not lock).
extern unsigned char decodeBuffer[kDecodeBufferSize];
extern unsigned char decodeScratch[kDecodeBufferSize];

// The one lock of the two buffers above. Recursive, so a holder may decode and
// upload through code that takes it again.
std::recursive_mutex& DecodeBufferLock();

// Pixel layouts. The 16-bit ones hold one word per pixel with blue in the top
// bits and alpha in the lowest: 4444 B15-12 G11-8 R7-4 A3-0, 5551 B15-11 G10-6
// R5-1 A0, 565 B15-11 G10-5 R4-0.
enum PixelFormat : int {
    PIXEL_NONE = 0,
    PIXEL_8888 = 1,  // B, G, R, A bytes
    PIXEL_888 = 2,   // B, G, R bytes
    PIXEL_4444 = 3,
    PIXEL_5551 = 4,
    PIXEL_565 = 5,
    PIXEL_GREY = 6,  // one byte
    PIXEL_COMPRESSED = 7,
};

// Four-character codes of pre-compressed pictures.
constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t kFourCCDxt1 = MakeFourCC('D', 'X', 'T', '1');
constexpr uint32_t kFourCCDxt3 = MakeFourCC('D', 'X', 'T', '3');
constexpr uint32_t kFourCCDxt5 = MakeFourCC('D', 'X', 'T', '5');

// What a header tells without decoding: the value of the information cache.
struct ImageInfo {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
};

class Image {
public:
    Image() = default;
    // Clears the image and loads the path.
    explicit Image(const std::string& path);

    uint32_t width = 0;   // after power-of-two enlargement: the enlarged size
    uint32_t height = 0;
    int bytesPerPixel = 0;        // 4, 3, 2 or 1; 0 for compressed pictures
    int compressedSize = 0;       // bytes of compressed data
    uint32_t compressedFormat = 0;  // kFourCCDxt*, 0 when uncompressed
    int mipCount = 0;             // levels of a compressed picture (0 or 1 = one)
    std::unique_ptr<unsigned char[]> pixels;  // optional private copy
    PixelFormat pixelFormat = PIXEL_NONE;
    bool hasAlpha = false;
    // Hit-test mask: rows bottom-up, (maskWidth + 7) / 8 bytes per row, bit
    // (x mod 8) of byte x / 8 set where the pixel is opaque.
    bool maskValid = false;
    std::vector<unsigned char> mask;
    uint32_t maskWidth = 0;
    uint32_t maskHeight = 0;

    // Bytes of the picture data: the compressed size, or width x height x bytes
    // per pixel.
    std::size_t DataSize() const;
    // Copies DataSize() bytes of decodeBuffer into a private pixel block (never
    // more than the buffer holds).
    void CopyFromDecodeBuffer();
    void FreePixels();
    // Frees the pixel block and the mask.
    void Clear();

    // Finds the file behind the path (ResolveImageFile) and decodes it into
    // decodeBuffer, setting the fields. Logs "Image not found <path>*" and
    // changes nothing when no file is found.
    void Load(const std::string& path);
    // Width, height and has-alpha from the information cache, or from the file's
    // header (then added to the cache).
    void ReadInfo(const std::string& path);

    // Converts the pixels in decodeBuffer to a 16-bit format in place (codes
    // PIXEL_4444, PIXEL_5551, PIXEL_565); any other code, a compressed picture or
    // an unsuitable source format does nothing.
    void ConvertPixelFormat(int code);
    // Enlarges the picture in decodeBuffer to powers of two, keeping it in the
    // bottom-left corner with zeros elsewhere. Compressed pictures stay.
    void PadToPowerOfTwo();
    // The hit mask of the logical width x height scaled by the prescale factors,
    // from the alpha bytes of decodeBuffer: opaque where alpha >= alphaLimit.
    // Pixels outside the decoded picture are transparent.
    void BuildMaskFromAlpha(int alphaLimit, int width, int height, float prescaleX, float prescaleY);
    // The hit mask from an ".alphamap" file (the bare mask bits), read only when
    // no prescale is in effect; the mask is valid either way.
    void LoadMaskFile(const std::string& path, int width, int height, float prescaleX, float prescaleY);
    // False without a valid mask; true outside the mask or where its bit is clear.
    bool IsMaskTransparent(int x, int y) const;
};

// File kinds ResolveImageFile finds.
enum ImageFileKind : int {
    IMAGE_FILE_NONE = 0,
    IMAGE_FILE_PNG = 1,
    IMAGE_FILE_JPEG = 2,
    IMAGE_FILE_TGA = 3,
    IMAGE_FILE_DDS = 5,
};

// Drops the path's extension and tries, in order, ".dds", "_pb.jpg" (alpha
// "_pa.jpg" when it exists), "_b.jpg", ".jpg", "_tb.jpg" (alpha "_ta.jpg"),
// ".png" and ".tga" in the packs and on disk. The first found is stored in path
// and decides the kind; alphaPath gets the alpha companion or "".
int ResolveImageFile(std::string& path, std::string& alphaPath);

// The readers. Each takes the image (may be null), the file and an optional
// information record: with a record only the header is read into it.
void ReadPng(Image* image, const std::string& path, ImageInfo* info = nullptr);
void ReadJpegImage(Image* image, const std::string& path, ImageInfo* info = nullptr);
void ReadJpegWithAlpha(Image* image, const std::string& colourPath, const std::string& alphaPath,
                       ImageInfo* info = nullptr);
void ReadTga(Image* image, const std::string& path, ImageInfo* info = nullptr);
void ReadDds(Image* image, const std::string& path, ImageInfo* info = nullptr);
// The JPEG core: decodes the raw scanlines bottom-up into decodeScratch (rows
// of width x components bytes). False when the file does not open or decode.
bool LoadJpeg(Image* image, const std::string& path, ImageInfo* info = nullptr);

}  // namespace Render
