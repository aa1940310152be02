// A "Frames" description of a streamed animation, as an archive index or as a
// sheet description: refused with a reason, or read with no negative size.
// The sheet form is also read from disk by its frame source, and played: its
// root element stands for the animation's element of a resource list (its
// "playback" and "frames" children), and the animation is updated a few times.
// The update times are the numbers after the input's first NUL byte, if any.

#include <charconv>
#include <stdexcept>

#include <rapidxml/rapidxml.hpp>

#include "fuzz/FuzzSupport.h"
#include "render/AnimationDataProvider.h"
#include "render/SheetDataProvider.h"
#include "render/StreamingAnimation.h"

namespace {

constexpr std::size_t kMaxUpdates = 8;

std::vector<float> UpdateTimes(const std::string& input)
{
    const std::size_t nul = input.find('\0');
    if (nul == std::string::npos)
        return {0.1f, 10.0f};
    std::vector<float> times;
    const char* at = input.data() + nul + 1;
    const char* end = input.data() + input.size();
    while (at < end && times.size() < kMaxUpdates) {
        float t = 0.0f;
        const std::from_chars_result r = std::from_chars(at, end, t);
        if (r.ec == std::errc())
            times.push_back(t);
        at = r.ptr == at ? at + 1 : r.ptr;
    }
    return times;
}

// Plays the sheet written at base as the input's root element describes it.
void Play(const std::string& input, const std::string& base)
{
    std::vector<char> text(input.begin(), input.end());
    text.push_back('\0');
    rapidxml::xml_document<char> document;
    try {
        document.parse<rapidxml::parse_default>(text.data());
    } catch (const rapidxml::parse_error&) {
        return;
    }
    rapidxml::xml_node<char>* root = document.first_node();
    if (!root)
        return;
    // Only the file just written is played.
    while (rapidxml::xml_attribute<char>* path = root->first_attribute("path"))
        root->remove_attribute(path);
    root->append_attribute(document.allocate_attribute("path", document.allocate_string(base.c_str())));
    const std::shared_ptr<Render::StreamingAnimation> animation = Render::CreateStreamingAnimationFromXml(root);
    if (!animation)
        return;
    animation->Update(0.0f);
    for (float seconds : UpdateTimes(input)) {
        animation->Update(seconds);  // a hang shows as the fuzzer's time-out
        FUZZ_CHECK(animation->GetStep() == 1 || animation->GetStep() == -1);
        FUZZ_CHECK(animation->GetCurrentFrame() >= 0);
    }
}

}  // namespace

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
    {
        Render::SheetDataProvider sheet(base);
        FUZZ_CHECK(sheet.GetFrameCount() >= 0);
        FUZZ_CHECK(!sheet.ComposeFrame(0));  // there is no picture
    }
    Play(text, base);
    return 0;
}
