// A PNG or JPEG picture inside a tar pack, decoded through the pack's libpng
// read function and libjpeg source: neither reads outside its entry, and a
// picture that decodes has the size its header gives.

#include "foundation/PackedTextures.h"
#include "fuzz/FuzzSupport.h"
#include "support/PackedPictureDecoding.h"
#include "support/TarBuilder.h"

namespace {

constexpr unsigned kMaxSide = 1024;  // larger pictures cost memory, not findings

void CheckSelectionInside(std::size_t size)
{
    FUZZ_CHECK(PackedTextures::SelectedRemaining() <= size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string picture = fuzz::Bytes(data, size);
    const std::string path =
        fuzz::WriteWorkFile("pictures.tar", testsupport::MakeTar({{"Picture.PNG", picture}, {"picture.jpg", picture}}));
    PackedTextures packs;
    FUZZ_CHECK(packs.MountTar(path, 1));

    FUZZ_CHECK(packs.Open("picture.png"));
    testsupport::PngResult png;
    if (testsupport::DecodeSelectedPng(png, kMaxSide)) {
        FUZZ_CHECK(png.width > 0 && png.height > 0);
        FUZZ_CHECK(static_cast<unsigned>(png.width) <= kMaxSide && static_cast<unsigned>(png.height) <= kMaxSide);
    }
    CheckSelectionInside(size);

    FUZZ_CHECK(packs.Open("PICTURE.JPG"));
    testsupport::JpegResult jpeg;
    if (testsupport::DecodeSelectedJpeg(jpeg, kMaxSide)) {
        FUZZ_CHECK(jpeg.width > 0 && jpeg.height > 0);
        FUZZ_CHECK(jpeg.rgb.size() == static_cast<std::size_t>(jpeg.width) * jpeg.height * 3);
    }
    CheckSelectionInside(size);
    return 0;
}
