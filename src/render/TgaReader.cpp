// TGA pictures: uncompressed and run-length 24- and 32-bit true colour, read
// from disk only. Pixels are stored in file order, which for the usual
// bottom-left origin is already bottom-up.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "foundation/FileAccess.h"
#include "foundation/Log.h"
#include "render/Image.h"
#include "render/ImageDecoding.h"

namespace Render {

namespace {

const char* const kTgaCaption = "Ошибка TGA";

// unique_ptr skips its deleter for a null pointer, so fclose is not called when opening failed.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Buffered little-endian reading; a short file reads as zeros and sets ended.
class TgaInput {
public:
    // The file is borrowed: it must stay open for as long as this object reads, and the caller
    // closes it.
    explicit TgaInput(std::FILE* file) : file_(file) {}

    // Turns true only after a read was tried past the last byte. A file of exactly 18 bytes has
    // not ended once its header is read; one of 17 bytes has.
    bool Ended() const { return ended_ && at_ == end_; }

    unsigned Byte() {
        if (at_ == end_ && !Fill()) return 0;
        return buffer_[at_++];
    }
    unsigned Word() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // evaluation order. Bytes 0x40, 0x01 give 320.
        const unsigned low = Byte();
        return low | Byte() << 8;
    }
    void Skip(std::size_t count) {
        while (count > 0 && !Ended()) {
            // Skipping consumes buffered data block by block, so a count larger than the buffer
            // simply takes several fills.
            if (at_ == end_ && !Fill()) return;
            const std::size_t n = std::min(count, end_ - at_);
            at_ += n;
            count -= n;
        }
    }
    // Copies up to count bytes; returns how many.
    std::size_t Read(unsigned char* to, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            // A short count comes back only when the file has run out, not at a buffer boundary.
            if (at_ == end_ && !Fill()) break;
            const std::size_t n = std::min(count - done, end_ - at_);
            std::memcpy(to + done, buffer_ + at_, n);
            at_ += n;
            done += n;
        }
        return done;
    }

private:
    // Call only when the buffer is used up, as its contents are overwritten. An empty read,
    // whether from end of file or an error, is final: later calls return false without touching
    // the file.
    bool Fill() {
        if (ended_) return false;
        at_ = 0;
        end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
        if (end_ == 0) ended_ = true;
        return end_ > 0;
    }

    std::FILE* file_;
    unsigned char buffer_[1 << 16];
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

struct TgaHeader {
    unsigned idLength = 0;
    unsigned colorMapType = 0;
    unsigned imageType = 0;
    unsigned colorMapFirst = 0;
    unsigned colorMapLength = 0;
    unsigned colorMapEntrySize = 0;
    unsigned xOrigin = 0;
    unsigned yOrigin = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned depth = 0;
    unsigned descriptor = 0;
};

// Reads the 18 header bytes. Position in the stream is the only thing that ties a value to its
// field, so the order of these lines must stay.
TgaHeader ReadHeader(TgaInput& in) {
    TgaHeader h;
    h.idLength = in.Byte();
    h.colorMapType = in.Byte();
    h.imageType = in.Byte();
    h.colorMapFirst = in.Word();
    h.colorMapLength = in.Word();
    h.colorMapEntrySize = in.Byte();
    h.xOrigin = in.Word();
    h.yOrigin = in.Word();
    h.width = in.Word();
    h.height = in.Word();
    h.depth = in.Byte();
    h.descriptor = in.Byte();
    return h;
}

// One file pixel as 4 bytes; 24-bit pixels get alpha 255.
inline void ReadPixel(TgaInput& in, unsigned char* to, int fileBytes) {
    // A pixel cut off by the end of the file is cleared whole, alpha included, so no half-read
    // colour shows. The target needs 4 bytes even for a 3-byte file pixel.
    if (in.Read(to, std::size_t(fileBytes)) < std::size_t(fileBytes)) {
        std::memset(to, 0, 4);
        return;
    }
    if (fileBytes == 3) to[3] = 255;
}

void ReadRaw(TgaInput& in, std::size_t count, int fileBytes) {
    unsigned char* out = decodeBuffer;
    if (fileBytes == 4) {
        // 32-bit file pixels already have the stored layout, so one bulk copy does.
        in.Read(out, count * 4);  // the rest stays zero
        return;
    }
    for (std::size_t i = 0; i < count && !in.Ended(); ++i, out += 4) ReadPixel(in, out, fileBytes);
}

// Packets never store past the picture's last pixel.
void ReadRunLength(TgaInput& in, std::size_t count, int fileBytes) {
    unsigned char* out = decodeBuffer;
    std::size_t stored = 0;
    while (stored < count && !in.Ended()) {
        // The top bit picks the packet kind and the low seven bits hold the length minus one: 0x83
        // repeats the next pixel 4 times, 0x02 is followed by 3 separate pixels. With 98 of 100
        // pixels stored, a run of 4 is cut to 2. Runs may cross rows, since only the total is
        // counted.
        const unsigned c = in.Byte();
        const std::size_t run = std::min<std::size_t>((c & 127) + 1, count - stored);
        if (c & 128) {
            unsigned char pixel[4];
            ReadPixel(in, pixel, fileBytes);
            for (std::size_t k = 0; k < run; ++k, out += 4) std::memcpy(out, pixel, 4);
        } else {
            for (std::size_t k = 0; k < run; ++k, out += 4) ReadPixel(in, out, fileBytes);
        }
        stored += run;
    }
}

}  // namespace

void ReadTga(Image* image, const std::string& path, ImageInfo* info) {
    std::unique_ptr<std::FILE, FileCloser> file(OpenDiskFileForReading(path, "rb"));
    if (!file) return;
    // The reader holds a 64 KB buffer inside itself; allocating it on the heap keeps that off the
    // stack.
    auto input = std::make_unique<TgaInput>(file.get());
    TgaInput& in = *input;
    const TgaHeader h = ReadHeader(in);
    // The header was cut short; image and info are left untouched, without a message.
    if (in.Ended()) return;
    // With info given, only the size is reported and image is ignored, so no pixel is decoded.
    // hasAlpha does not depend on the depth, as 24-bit pixels are stored with an alpha byte as
    // well.
    if (info) {
        info->width = int(h.width);
        info->height = int(h.height);
        info->hasAlpha = true;
        return;
    }
    if (!image) return;
    in.Skip(h.idLength);
    switch (h.imageType) {
    case 1:
    case 9:
        if (h.colorMapType != 1 || h.colorMapEntrySize != 24) {
            ErrorMessage(kTgaCaption, "Only 24bit paletted images are supported.");
            return;
        }
        // The check above fixed the entry size at 24 bits, hence 3 bytes each: 256 entries skip
        // 768 bytes.
        in.Skip(std::size_t(h.colorMapLength) * 3);
        break;
    case 2:
    case 3:
    case 10:
    case 11:
        break;
    default:
        ErrorMessage(kTgaCaption, "Unsupported image type.");
        return;
    }
    // The pixel readers write width x height x 4 bytes into decodeBuffer with no limit of their
    // own, so this check has to come before them.
    if (!FitsDecodeBuffers(path, h.width, h.height, 4)) return;
    // Whatever is not read below shows as transparent.
    ShowAsTransparent(*image, h.width, h.height);
    // Tested after the image was set up, so a wrong depth leaves a transparent picture of the
    // right size, while an unsupported type above leaves the image unchanged.
    if (h.depth != 24 && h.depth != 32) {
        ErrorMessage(kTgaCaption, "Unsupported image depth.");
        return;
    }
    const std::size_t count = std::size_t(h.width) * h.height;
    const int fileBytes = int(h.depth / 8);
    if (h.imageType == 2) ReadRaw(in, count, fileBytes);
    if (h.imageType == 10) ReadRunLength(in, count, fileBytes);
}

}  // namespace Render
