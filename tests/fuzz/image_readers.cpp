// Picture files from outside: the input is loaded as a file of each kind the
// readers know (headers and pixels), as the alpha companion of a JPEG and as
// a hit mask. Whatever a reader keeps lies inside the decode buffers.

#include <mutex>

#include "foundation/FileAccess.h"
#include "fuzz/FuzzSupport.h"
#include "render/Image.h"
#include "render/ImageInfoCache.h"
#include "sampledata/PictureWriters.h"

namespace {

void CheckInside(const Render::Image& image)
{
    FUZZ_CHECK(image.DataSize() <= Render::kDecodeBufferSize);
    FUZZ_CHECK(image.compressedSize >= 0);
    FUZZ_CHECK(image.mask.size() >= (std::size_t(image.maskWidth) + 7) / 8 * image.maskHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    std::lock_guard<std::recursive_mutex> hold(Render::DecodeBufferLock());
    for (const char* name : {"p.png", "j.jpg", "t.tga", "d.dds"}) {
        const std::string path = fuzz::WriteWorkFile(name, bytes);
        Render::Image image(path);
        CheckInside(image);
        image.BuildMaskFromAlpha(1, int(image.width), int(image.height), 1.0f, 1.0f);
        CheckInside(image);
        Render::ImageInfoCache::Instance().Clear();
        Render::Image header;
        header.ReadInfo(path);
        RemoveFile(path);
    }

    const sampledata::Bytes colour = sampledata::EncodeJpeg(sampledata::Picture(16, 8, 0xFF808080u));
    fuzz::WriteWorkFile("q_pb.jpg", std::string(colour.begin(), colour.end()));
    fuzz::WriteWorkFile("q_pa.jpg", bytes);
    Render::Image pair("q");
    CheckInside(pair);

    const std::string map = fuzz::WriteWorkFile("m.alphamap", bytes);
    const int w = size > 0 ? data[0] : 1, h = size > 1 ? data[1] : 1;
    Render::Image masked;
    masked.LoadMaskFile(map, w, h, 1.0f, 1.0f);
    CheckInside(masked);
    for (int y = -1; y <= h; ++y)
        masked.IsMaskTransparent(w / 2, y);
    return 0;
}
