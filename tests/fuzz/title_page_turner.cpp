// A "TitleAnimatedPage" element from the input, built over a page mesh of 21
// frames: its sides drawn, a turn each way started, updated and drawn headless.

#include <cmath>

#include "fuzz/TurnerFuzzing.h"
#include "game/book/TitleAnimatedPage.h"

// Takes one fuzzed page element through a whole life: Init, both directions of turning, then Reset
// and the releases. The same object serves both directions, so the backward turn starts from
// whatever the forward one left. Content calls sit between a Begin that returned true and its
// Finish, and are skipped when Begin refuses.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::OpenTurnerFixture();
    cardtest::XmlText xml(fuzz::Bytes(data, size));
    TiXmlElement* root = xml.Root();
    if (!root)
        return 0;
    fuzz::PointAtFixture(*root);
    TitleAnimatedPage page(root);
    page.Init();
    for (bool forward : {true, false}) {
        if (page.BeginBackSide(true)) {
            page.TranslateToLeftContent();
            page.FinishBackSide();
        }
        page.RenderMenuSide(true);
        if (page.BeginUnderSide(true)) {
            page.PushRightContentTransform();
            page.PopContentTransform();
            page.FinishUnderSide();
        }
        forward ? page.StartForward() : page.StartBackward();
        // Four steps of 0.3 give each direction 1.2 seconds of updates.
        for (int step = 0; step < 4; ++step) {
            page.Update(0.3f);
            page.SetTransform(math::Vector3(1, 1, 1), math::Vector3(), math::Vector3(), step == 2 ? 0.5f : -1.0f);
            page.Draw();
            FUZZ_CHECK(std::isfinite(page.GetProgress()));
        }
        page.NeedsRedraw();
    }
    page.Reset();
    page.ReleaseRenderTargets();
    page.ReleaseMeshes();
    // Checked after the releases too, so they must keep the state at Uninitialised.
    FUZZ_CHECK(page.GetState() == TitleAnimatedPage::Uninitialised);
    return 0;
}
