// The stairs scene's torch and walk files from the bytes, read through
// LoadTorch and LoadWizardWalk, then the scene advanced over its path.

#include <cmath>
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "game/frontend/IntroStairsWidget.h"
#include "gui/MessageManagerImpl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool prepared = [] {
        std::filesystem::current_path(fuzz::WorkFolder().Path());
        return true;
    }();
    (void)prepared;
    const std::string bytes = fuzz::Bytes(data, size);
    const std::string torch = fuzz::WriteWorkFile("TorchSpline.xml", bytes);
    const std::string walk = fuzz::WriteWorkFile("SplinesWizardWalk.xml", bytes);

    IntroStairsWidget stairs("s", nullptr);
    stairs.LoadTorch(torch);
    stairs.LoadWizardWalk(walk);
    stairs.AcceptMessage(Message("Play"));
    for (float dt : {0.0f, 0.1f, 0.5f, 2.0f, 10.0f})
        stairs.Update(dt);
    FUZZ_CHECK(stairs.GetFlame() != nullptr);
    (void)std::isfinite(stairs.GetTorchPosition().x + stairs.GetFlameScale());
    Core::messageManager.ClearAll();
    return 0;
}
