// Mixed-effect descriptions loaded from a file, then moved through their
// stages forward, back and by jumps while the clock runs.

#include <algorithm>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "particles/MixedEffect.h"
#include "particles/MorphSeam.h"

namespace {

// A morph that does nothing lets the stage changes run without real morph data. The lookup that
// hands it out is set once per process, before the first load, while each input gets its own
// effect. Stage moves past either end are part of the run.
class NullMorph : public MorpherInterface {
public:
    void SetProgress(float) override {}
    void Update(float) override {}
    void Draw() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool lookupSet = [] {
        SetMorphMapLookup([](const std::string& name) -> std::shared_ptr<MorpherInterface> {
            // One-byte names find a morph and others get null, so the input can reach both
            // outcomes.
            return name.size() == 1 ? std::make_shared<NullMorph>() : nullptr;
        });
        return true;
    }();
    (void)lookupSet;

    const std::string path = fuzz::WriteWorkFile("show.xml", fuzz::Bytes(data, size));
    std::unique_ptr<MixedEffect> show;
    LoadMixedEffect(path, show);
    if (!show)
        return 0;
    const int last = static_cast<int>(show->GetStageCount()) - 1;
    for (int step = 0; step < 4; ++step) {
        show->Update(0.5f);
        show->NextStage();
    }
    // Four steps from stage 0 stop at the last stage: ten stages give 4, three give 2, none gives
    // 0.
    FUZZ_CHECK(show->GetCurrentStage() == (last < 0 ? 0 : std::min(last, 4)));
    show->GoToStage(last + 5);
    show->Update(0.25f);
    show->PrevStage();
    show->GoToFirstStage();
    FUZZ_CHECK(show->GetCurrentStage() == 0);
    show->Update(1.0f);
    return 0;
}
