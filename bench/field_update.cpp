// One frame of the field's update on the largest level: 200 x 200 open
// squares of resting chips, a full energy front of 3500 parts in a band, a
// receiver far off with its timer running, and the nine feature collections
// as fakes that only count their calls. GameField::Update runs beside
// UpdateEnergyFlow plus UpdateSquares alone on the same field; the ratio is
// what the rest of the loop (clocks, timer, hint, camera, features, receivers,
// refills) costs on top of the two passes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

#include "foundation/Random.h"
#include "game/field/FieldServices.h"
#include "game/field/GameField.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBandX = 1000;

class CountingFeature : public FieldFeatureCollection {
public:
    void Update(float) override { ++updates; }
    long updates = 0;
};

// Every override is empty and LoadState reports success, so this receiver adds nothing of its own;
// what it costs in a frame is the field's own work on it.
class FarReceiver : public FieldReceiver {
public:
    void LoadFromXml(const rapidxml::xml_node<char>&) override {}
    void SaveToXml(TiXmlElement&) const override {}
    void SaveState(FieldStateWriter&) const override {}
    bool LoadState(FieldStateReader&) override { return true; }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}
};

// Builds the field on the first call and hands out the same one afterwards. Google Benchmark may
// run a benchmark function several times while it settles the iteration count, so later runs go on
// from the state that earlier ones left.
GameField& BigField()
{
    static std::unique_ptr<GameField> field;
    static std::once_flag made;
    std::call_once(made, [] {
        // A fixed seed, set before the field exists, makes the random draws of the set-up repeat
        // from run to run.
        math::SeedRand(7);
        FieldFeatureCreators& features = FieldServices::Get().features;
        const auto fake = [](GameField*) { return std::unique_ptr<FieldFeatureCollection>(new CountingFeature); };
        // The fakes go in before the field is made, so whatever it builds through these creators
        // is a fake. The braced list deduces a single pointer type, so the nine members must share
        // one creator type.
        for (auto* slot : {&features.Barriers, &features.RingsPuzzles, &features.BlocksPuzzles, &features.SnapGadgets,
                           &features.TubesPuzzles, &features.PreInstalledChips, &features.EnergySpeedFields,
                           &features.LuaFields, &features.BombFields})
            *slot = fake;
        field = std::make_unique<GameField>("GameField");
        field->energyFlowRate = 1;
        field->squares.reserve(GameField::kBoardSize * GameField::kBoardSize);
        for (int c = 0; c < GameField::kBoardSize; ++c)
            for (int r = 0; r < GameField::kBoardSize; ++r) {
                Square square(c, r);
                // Chips run from 1 to 4 along the diagonals: (0,0) gets 1, (1,0) and (0,1) get 2,
                // (3,0) gets 4 and (4,0) gets 1 again. Squares that share a side therefore never
                // hold equal chips.
                square.chip = 1 + (c + r) % 4;
                field->squares.push_back(square);
            }
        field->RebuildBoard();
        field->FindUsedArea();
        auto receiver = std::make_unique<FarReceiver>();
        receiver->x = 190;
        receiver->y = 190;
        // Near 1e9 neighbouring floats are 64 apart, so taking 1/60 off rounds back to the same
        // value and such a timer cannot run out.
        receiver->initTime = receiver->timeLimit = receiver->timer = 1e9f;
        receiver->timerRunning = true;
        // The field takes ownership here and the local pointer becomes null, so the receiver has
        // to be set up before this line.
        field->receivers.push_back(std::move(receiver));
        field->ResetEnergy(true);
        field->energyClosed = false;
        // Each row spawns two parts, so half of kSize rows ask for a full pool: 1750 rows for 3500
        // parts. The walled slots form an unbroken line in sub-column 999, beside the band.
        for (int y = 0; y < EnergyPool::kSize / 2; ++y) {
            field->WallEnergySlot(kBandX - 1, y, 0);
            field->SpawnEnergyPart(0, kBandX, y, 100);
            field->SpawnEnergyPart(0, kBandX + 1, y, 100);
        }
        field->paused = false;
        field->energyStarted = true;
        field->firstPressDone = true;
        field->playTime = 1;
        field->FindPossibleChains();
        // Three frames run before any timing starts, which keeps first-frame work out of the
        // figures. The count printed below is taken after them.
        for (int i = 0; i < 3; ++i)
            field->Update(kStep);
        std::printf("Scenario: 200 x 200 squares of resting chips, %d live parts in a band at sub-columns %d-%d, "
                    "nine counting feature fakes, one far receiver, dt %.6f s\n",
                    field->energyParts.liveCount, kBandX, kBandX + 1, double(kStep));
    });
    return *field;
}

// One iteration steps the same field through Update and then through the two passes again. The
// time the library reports covers both halves; the counters separate them.
void BM_FieldUpdateFrame(benchmark::State& state)
{
    GameField& field = BigField();
    using Clock = std::chrono::steady_clock;
    double updateSeconds = 0, passesSeconds = 0;
    for (auto _ : state) {
        const auto a = Clock::now();
        field.Update(kStep);
        // This reading ends the first span and starts the second, so nothing falls between the
        // two.
        const auto b = Clock::now();
        field.UpdateEnergyFlow(kStep);
        field.UpdateSquares(kStep);
        const auto c = Clock::now();
        updateSeconds += std::chrono::duration<double>(b - a).count();
        passesSeconds += std::chrono::duration<double>(c - b).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["update_us"] = updateSeconds / frames * 1e6;
    state.counters["flow_and_squares_us"] = passesSeconds / frames * 1e6;
    // With 12 us for Update and 10 us for the passes the ratio is 1.2, meaning the rest of the
    // loop adds a fifth.
    state.counters["ratio"] = passesSeconds > 0 ? updateSeconds / passesSeconds : 0;
    state.counters["live_parts"] = field.energyParts.liveCount;
}
BENCHMARK(BM_FieldUpdateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
