// The faeries' block of the quest save read from a stream opened on the
// input, into the field faerie widget and the four faeries. A block that is
// refused leaves the widget and the faeries as they were; one that loads
// leaves only states, kinds and counts the faeries can run.

#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"
#include "game/faerie/FaerieStateSave.h"
#include "game/faerie/MyFaerieWidget.h"
#include "game/faerie/SaveStream.h"

namespace {

struct World {
    World()
    {
        FaerieCalls calls;
        calls.play = [](const std::string&, bool, float) { return 1; };
        calls.playSample = [](const std::string&) {};
        calls.stopSample = [](int) {};
        calls.callWithString = [](const char*, const std::string&) {};
        calls.callWithStringBool = [](const char*, const std::string&) { return false; };
        calls.callWithMessage = [](const char*, const Message&) {};
        SetFaerieCalls(calls);
        SetTutorialStateQuery([](const std::string&) { return std::string(); });
        for (const char* element : {"air", "fire", "earth", "water"}) {
            faeries.push_back(Faerie::Create(element));
            faeries.back()->name = element;
            faeries.back()->hint.Init(element);
        }
        widget = std::make_unique<MyFaerieWidget>("MyFaerieWidget");
    }
    std::vector<std::shared_ptr<Faerie>> faeries;
    std::unique_ptr<MyFaerieWidget> widget;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Made for each input: a block that loads leaves states the next must not see.
    World world;
    MyFaerieWidget& widget = *world.widget;
    widget.RestoreState(0, 1);
    for (auto& faerie : world.faeries) {
        faerie->queue.clear();
        faerie->position = FPoint(-1, -1);
    }

    FUZZ_CHECK(OpenSaveStreamOnBytes(fuzz::Bytes(data, size)));
    const bool ok = LoadFaerieState();
    FUZZ_CHECK(CloseSaveStream() == ok);
    if (!ok) {
        FUZZ_CHECK(widget.GetState() == 0 && widget.GetEnabled() == 1);
        for (auto& faerie : world.faeries)
            FUZZ_CHECK(faerie->queue.empty() && faerie->position.x == -1.0f);
        return 0;
    }
    FUZZ_CHECK(widget.GetState() >= 0 && widget.GetState() <= 7);
    for (Faerie* faerie : widget.GetShownFaeries()) {
        FUZZ_CHECK(faerie->state >= Faerie::Shown && faerie->state <= Faerie::Disappearing);
        for (const FaerieAction& action : faerie->queue) {
            FUZZ_CHECK(action.kind >= 0 && action.kind <= 5);
            FUZZ_CHECK(action.kind != FaerieAction::FlyAlongSpline || action.spline);
        }
    }
    return 0;
}
