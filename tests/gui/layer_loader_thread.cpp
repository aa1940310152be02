// A loader thread loads a layer file while the main thread looks layers up.

#include "widget_support.h"

#include <atomic>
#include <thread>

namespace {

class LayerLoaderThread : public guitest::LayerFileTest {
protected:
    static void SetUpTestSuite() { guitest::EnsureLuaState(); }
};

TEST_F(LayerLoaderThread, LookupsSeeOnlyWholeLayers)
{
    constexpr int kLayers = 40;
    WriteFile("handler.lua", "function OnLoaded(m) Record('loaded') end");
    std::string file = "<root><include>handler.lua</include>";
    for (int i = 0; i < kLayers; ++i) {
        // Each number gives a normal layer of three widgets with a handler and an alternative
        // layer of one.
        const std::string n = IntToString(i);
        file += "<Layer name='L" + n + "'><Script>OnLoaded</Script><Controls><Probe name='a'><Controls>"
                "<Probe name='b'/></Controls></Probe><Probe name='c'/></Controls></Layer>"
                "<Layer name='L" + n + "' alternative='1'><Controls><Probe name='alt'/></Controls></Layer>";
    }
    WriteFile("layers.xml", file + "</root>");
    // Set before the thread starts, so the switch does not change while both threads use the
    // registry.
    Core::gui.SetAlternativeLayersOn(true);

    // Written by the loader and polled by the main thread, so it has to be atomic; the flag whole
    // is touched by the main thread alone.
    std::atomic<bool> done{false};
    std::thread loader([&done] {
        Core::gui.LoadLayers("layers.xml");
        done = true;
    });

    bool whole = true;
    const auto lookUp = [&whole] {
        int seen = 0;
        for (int i = 0; i < kLayers; ++i) {
            const std::string name = "L" + IntToString(i);
            // A layer not loaded yet is no failure. One that is reported as loaded must already
            // have its three widgets and the link from b to its parent.
            if (!Core::gui.IsLayerLoaded(name))
                continue;
            ++seen;
            Layer* normal = Core::gui.GetLayer(name, false);
            whole = whole && normal && normal->GetWidgets().size() == 3 && normal->getWidget("b") &&
                    normal->getWidget("b")->GetParent() == normal->getWidget("a");
        }
        Core::gui.ForEachLayer([&whole](Layer& layer) { whole = whole && !layer.GetName().empty(); });
        return seen;
    };
    while (!done) {
        lookUp();
        std::this_thread::yield();
    }
    loader.join();

    // After the join nothing is still on its way, so all 40 must be found.
    EXPECT_EQ(lookUp(), kLayers);
    EXPECT_TRUE(whole);
    Layer* last = Core::gui.getLayer("L" + IntToString(kLayers - 1));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->IsAlternative());
    Core::gui.GetLayer("L0", false)->Init();
    // The events of loading may still be in the list, so only the last one is looked at: the
    // handler set by the loader thread, called from this one.
    EXPECT_EQ(guitest::Events().Take().back(), "loaded");
}

}  // namespace
