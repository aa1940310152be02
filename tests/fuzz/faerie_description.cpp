// A faerie's description, animation database and spline database (three
// texts, each ended by a line "@@"), read through her initialisation on the
// sample's skeleton files, then played: shown, flown along every spline and
// to a point, every animation run and finished early. Whatever they hold, she
// stays where numbers can say.

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/MessageBoxSink.h"
#include "fuzz/EffectsFuzzing.h"
#include "fuzz/FuzzSupport.h"
#include "game/faerie/Faerie.h"
#include "game/faerie/FaerieCalls.h"

namespace {

std::vector<std::string> Pieces(const std::string& input)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() < 2) {
        const std::size_t end = input.find("\n@@\n", start);
        if (end == std::string::npos)
            break;
        pieces.push_back(input.substr(start, end - start));
        start = end + 4;
    }
    pieces.push_back(input.substr(start));
    pieces.resize(3);
    return pieces;
}

// The sample's skeleton files where the sample's description names them.
void CopySkeleton()
{
    static bool copied = false;
    if (copied)
        return;
    copied = true;
    fuzz::WriteWorkFile("unused", "");
    std::filesystem::create_directories("Faeries/Air");
    for (int n = 0; n <= 3; ++n) {
        const std::string name = "Faeries/Air/AirSkeleton" + std::to_string(n) + ".xml";
        std::filesystem::copy_file(std::string(VANTOREL_SAMPLE_DIR) + "/" + name, name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

bool Finite(const FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Recorded for this input only.
    MessageBoxRecorder boxes;  // no box waits for a click
    static const bool quiet = [] {
        FaerieCalls calls;
        calls.play = [](const std::string&, bool, float) { return 1; };
        calls.playSample = [](const std::string&) {};
        calls.stopSample = [](int) {};
        calls.callWithString = [](const char*, const std::string&) {};
        calls.callWithStringBool = [](const char*, const std::string&) { return false; };
        calls.callWithMessage = [](const char*, const Message&) {};
        SetFaerieCalls(calls);
        return true;
    }();
    (void)quiet;
    CopySkeleton();
    const std::vector<std::string> pieces = Pieces(fuzz::Bytes(data, size));
    fuzz::WriteWorkFile("description.xml", pieces[0]);
    fuzz::WriteWorkFile("Faeries/Air/AirAnimations.xml", pieces[1]);
    fuzz::WriteWorkFile("Faeries/Air/AirSplines.xml", pieces[2]);

    auto faerie = Faerie::Create("air");
    faerie->Init("description.xml");
    faerie->ShowFaerie(true, true);
    std::vector<std::string> splines, animations;
    for (const auto& entry : faerie->splines)
        splines.push_back(entry.first);
    for (const auto& entry : faerie->animations)
        animations.push_back(entry.first);
    for (std::size_t i = 0; i < splines.size() && i < 8; ++i)
        faerie->FlyBySpline(animations.empty() ? "" : animations[i % animations.size()], splines[i]);
    faerie->FlyTo(animations.empty() ? "" : animations.front(), IPoint(100, 100), 0.5f);
    for (std::size_t i = 0; i < animations.size() && i < 8; ++i)
        faerie->AddAnimAction(animations[i], 1.0f, 2);
    for (int frame = 0; frame < 200 && !faerie->queue.empty(); ++frame) {
        faerie->drawn = true;
        faerie->Update(0.05f);
        FUZZ_CHECK(Finite(faerie->position));
        if (frame == 100)
            faerie->FastFinishAction();
    }
    faerie->ReloadAnimations();
    faerie->Hide(false, true);
    for (int frame = 0; frame < 20; ++frame)
        faerie->Update(0.1f);
    FUZZ_CHECK(faerie->state == Faerie::Hidden);
    faerie.reset();
    fuzz::RetireFinishedEffects();
    return 0;
}
