// A "Frames" description of a streamed animation, as an archive index or as a
// sheet description: refused with a reason, or read with no negative size.
// The sheet form is also read from disk by its frame source.

#include <stdexcept>

#include "fuzz/FuzzSupport.h"
#include "render/AnimationDataProvider.h"
#include "render/SheetDataProvider.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = fuzz::Bytes(data, size);
    for (Render::Detail::FramesKind kind : {Render::Detail::FramesKind::Archive, Render::Detail::FramesKind::Sheet}) {
        std::vector<char> buffer(text.begin(), text.end());
        try {
            const Render::Detail::FramesDescription d = Render::Detail::ReadFramesDescription(buffer, kind);
            FUZZ_CHECK(d.frameWidth >= 0 && d.frameHeight >= 0);
            for (const Render::Detail::StreamFrame& f : d.frames)
                FUZZ_CHECK(f.width >= 0 && f.height >= 0);
        } catch (const std::runtime_error& e) {
            FUZZ_CHECK(e.what()[0] != '\0');
        }
    }
    std::string base = fuzz::WriteWorkFile("sheet.xml", text);
    base.resize(base.size() - 4);
    Render::SheetDataProvider sheet(base);
    FUZZ_CHECK(sheet.GetFrameCount() >= 0);
    FUZZ_CHECK(!sheet.ComposeFrame(0));  // there is no picture
    return 0;
}
