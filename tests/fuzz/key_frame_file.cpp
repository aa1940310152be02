// Key-frame animation files: the fuzzer's bytes as a file, loaded (and so
// parsed) twice over one animation, then played on and looped.
#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "scenegraph/mesh/MeshAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteWorkFile("animation.xml", fuzz::Bytes(data, size));
    MeshAnimation animation;
    const bool loaded = animation.Load(path);
    if (!loaded) {
        // A refused file leaves the animation as it was made.
        FUZZ_CHECK(animation.GetScaleTrack().keys().empty());
        FUZZ_CHECK(animation.GetLength() == 1.0f);
        return 0;
    }
    FUZZ_CHECK(animation.GetLength() > 0.0f);
    FUZZ_CHECK(!animation.GetScaleTrack().keys().empty());
    animation.Play(true);
    for (float dt : {0.0f, 0.01f, 0.3f, 1.7f, 5.0f, 100.0f})
        animation.Update(dt);
    animation.SetLoop(true);
    animation.Play(true);
    for (float dt : {0.5f, 3.5f, 1000.0f})
        animation.Update(dt);
    if (std::isfinite(animation.GetLength()))
        FUZZ_CHECK(!(animation.GetTime() > animation.GetLength()));
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f})
        animation.Evaluate(t);
    animation.Load(path);
    animation.Rewind();
    return 0;
}
