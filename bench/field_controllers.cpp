// The field's controller churn of one destroyed chain of 40 squares, two
// simulated seconds at 60 frames: the destroyer, a chip remover per square and sixteen
// pieces per chip, made, run and deleted. Beside it the
// same objects made with plain new and delete and run without the script
// lock. The ratio counter is the pool-and-lock run's time over the plain one.

#include <benchmark/benchmark.h>

#include <chrono>
#include <new>
#include <vector>

#include "foundation/Random.h"
#include "game/field/GameField.h"
#include "game/field/controllers/ChipRemovers.h"
#include "game/field/controllers/PiecesFly.h"
#include "game/field/controllers/SequenceDestroyer.h"

namespace {

constexpr int kChain = 40;
constexpr float kFrame = 1.0f / 60;

// The same kinds, run through their steps without the lock.
struct PlainDestroyer final : SequenceDestroyer {
    using SequenceDestroyer::SequenceDestroyer;
    void Run(float dt) { Step(dt); }
    bool Over() { return Done(); }
};
struct PlainRemover final : Game::ChipRemover {
    using Game::ChipRemover::ChipRemover;
    void Run(float dt) { Step(dt); }
    bool Over() { return Done(); }
};
struct PlainPieces final : ChipPiecesFly {
    using ChipPiecesFly::ChipPiecesFly;
    void Run(float dt) { Step(dt); }
    bool Over() { return Done(); }
};

template <class T, class... Args>
T* PlainNew(Args&&... args)
{
    void* block = ::operator new(sizeof(T));
    return ::new (block) T(std::forward<Args>(args)...);
}

template <class T>
void PlainDelete(T* object)
{
    object->~T();
    ::operator delete(static_cast<void*>(object));
}

// A row of squares without chips: the destroyer walks it and makes nothing
// itself; the removers and pieces are made here, one set per square.
GameField& Field()
{
    static GameField* field = [] {
        auto* made = new GameField("GameField");
        for (int c = 0; c < kChain; ++c)
            made->squares.push_back(Square(c, 0));
        made->RebuildBoard();
        return made;
    }();
    return *field;
}

std::vector<IPoint> Chain()
{
    std::vector<IPoint> cells;
    for (int c = 0; c < kChain; ++c)
        cells.push_back(IPoint(c, 0));
    return cells;
}

template <bool Pooled>
double OneSecond()
{
    GameField& field = Field();
    const std::vector<IPoint> cells = Chain();
    const auto start = std::chrono::steady_clock::now();
    std::vector<GameFieldController*> live;
    GameFieldController* destroyer =
        Pooled ? static_cast<GameFieldController*>(new SequenceDestroyer(cells, &field))
               : static_cast<GameFieldController*>(PlainNew<PlainDestroyer>(cells, &field));
    live.push_back(destroyer);
    int made = 0;
    for (int frame = 0; frame < 120; ++frame) {  // the 40 squares at 20 a second
        // One square a twentieth: its remover and its pieces.
        for (; made < kChain && made * 3 <= frame; ++made) {
            const float x = static_cast<float>(made * 44);
            if (Pooled) {
                live.push_back(new Game::ChipRemover(x, 0, 0, made % 5, 0, std::string(), 0, &field));
                live.push_back(new ChipPiecesFly(x, 0, "#Pieces", Color(255, 255, 255, 255), &field, 0, 3, 1, 1));
            } else {
                live.push_back(PlainNew<PlainRemover>(x, 0.0f, 0.0f, made % 5, 0.0f, std::string(), 0.0f, &field));
                live.push_back(PlainNew<PlainPieces>(x, 0.0f, "#Pieces", Color(255, 255, 255, 255), &field, 0.0f,
                                                     3.0f, 1, 1));
            }
        }
        for (std::size_t i = 0; i < live.size();) {
            GameFieldController* c = live[i];
            bool over;
            if (Pooled) {
                over = c->IsFinished();
                if (!over)
                    c->Update(kFrame);
            } else if (c == destroyer) {
                auto* d = static_cast<PlainDestroyer*>(c);
                over = d->Over();
                if (!over)
                    d->Run(kFrame);
            } else if (c->name == "ChipRemover") {
                auto* r = static_cast<PlainRemover*>(c);
                over = r->Over();
                if (!over)
                    r->Run(kFrame);
            } else {
                auto* p = static_cast<PlainPieces*>(c);
                over = p->Over();
                if (!over)
                    p->Run(kFrame);
            }
            if (over && c != destroyer) {
                if (Pooled)
                    delete c;
                else if (c->name == "ChipRemover")
                    PlainDelete(static_cast<PlainRemover*>(c));
                else
                    PlainDelete(static_cast<PlainPieces*>(c));
                live[i] = live.back();
                live.pop_back();
            } else {
                ++i;
            }
        }
    }
    for (GameFieldController* c : live) {
        if (Pooled)
            delete c;
        else if (c == destroyer)
            PlainDelete(static_cast<PlainDestroyer*>(c));
        else if (c->name == "ChipRemover")
            PlainDelete(static_cast<PlainRemover*>(c));
        else
            PlainDelete(static_cast<PlainPieces*>(c));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double plainSeconds = 0;

void BM_ControllersPlainWithoutLock(benchmark::State& state)
{
    math::SeedRand(1);
    double total = 0;
    for (auto _ : state)
        total += OneSecond<false>();
    plainSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllersPlainWithoutLock)->Unit(benchmark::kMicrosecond);

void BM_ControllersPooledWithLock(benchmark::State& state)
{
    math::SeedRand(1);
    double total = 0;
    for (auto _ : state)
        total += OneSecond<true>();
    const double pooled = total / static_cast<double>(state.iterations());
    if (plainSeconds > 0)
        state.counters["ratio"] = pooled / plainSeconds;
}
BENCHMARK(BM_ControllersPooledWithLock)->Unit(benchmark::kMicrosecond);

}  // namespace
