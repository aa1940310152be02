// A "LaminatingPage" element from the input, built over a page mesh of 21
// frames: its faces drawn, a forward and a reversed turn started, updated and
// drawn headless, the targets released at the end of each.

#include "fuzz/TurnerFuzzing.h"
#include "game/book/LaminatingPage.h"
#include "render/RenderTargetHolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::OpenTurnerFixture();
    cardtest::XmlText xml(fuzz::Bytes(data, size));
    TiXmlElement* root = xml.Root();
    if (!root)
        return 0;
    fuzz::PointAtFixture(*root);
    LaminatingPage page(root);
    page.Init();
    for (bool reversed : {false, true}) {
        for (int side = 0; side < 2; ++side) {
            if (page.BeginRightSide(side, true)) {
                page.PushRightContentTransform();
                page.FinishRightSide(side);
            }
            if (page.BeginLeftSide(side, true)) {
                page.TranslateToLeftContent();
                page.ResetBlendMode();
                page.FinishLeftSide(side);
            }
        }
        page.Start(reversed);
        for (int step = 0; step < 6 && page.GetState() == LaminatingPage::Turning; ++step) {
            page.Update(0.4f);
            page.Draw();
            page.GetProgress();
        }
        if (page.GetState() == LaminatingPage::Idle)
            for (int i = 0; i < LaminatingPage::kTargets; ++i)
                FUZZ_CHECK(!page.GetTarget(i) || !page.GetTarget(i)->HasTarget());
    }
    page.Reset();
    page.ReleaseMeshes();
    FUZZ_CHECK(page.GetState() == LaminatingPage::Uninitialised);
    return 0;
}
