// The Fire jar's settings from the input's bytes (BankaLid::Load), then every
// animation played through, the jar opened and its effect advanced.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/quest/objects/BankaLid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BankaLid lid;
    const bool loaded = lid.Load(reinterpret_cast<const char*>(data), size);
    if (!loaded)
        FUZZ_CHECK(lid.animations.empty() && !lid.openEffect);
    std::vector<std::string> names;
    for (const auto& entry : lid.animations)
        names.push_back(entry.first);
    for (const std::string& name : names) {
        FUZZ_CHECK(lid.PlayAnimation(name));
        for (int i = 0; i < 8 && !lid.current.empty(); ++i)
            lid.Update(0.3f);
    }
    // The input may name a spline so too: only a name it lacks must fail.
    const std::string missing("\x01missing");
    FUZZ_CHECK(lid.PlayAnimation(missing) == (lid.animations.count(missing) > 0));
    lid.Open();
    for (int i = 0; i < 4; ++i)
        lid.Update(0.25f);
    return 0;
}
