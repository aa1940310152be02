// The state file of the largest field (200 x 200 squares, every part of the
// pool alive): saved and restored in memory and through a file, beside a safe
// write and a whole-file read of a buffer of the same size. The ratio
// counters are the state file's time over the bare file operation's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/SafeWrite.h"
#include "game/field/FieldServices.h"
#include "game/field/FieldState.h"
#include "game/field/GameField.h"
#include "support/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// A receiver whose record is its corner.
class BenchReceiver : public FieldReceiver {
public:
    // The node is ignored and the corner is fixed, so an empty EnergyReceiver element in the level
    // is enough.
    void LoadFromXml(const rapidxml::xml_node<char>&) override { x = 197, y = 100, OpenAllSides(); }
    void SaveToXml(TiXmlElement&) const override {}
    void SaveState(FieldStateWriter& out) const override
    {
        out.WriteInt(x);
        out.WriteInt(y);
    }
    // Reads in the order SaveState writes, x and then y. The first read that fails ends the load
    // with false.
    bool LoadState(FieldStateReader& in) override { return in.ReadInt(x, 0) && in.ReadInt(y, 0); }
    void SetupGeometry() override {}
    void LoadAltarSprites() override {}
    void StartAppearEffect() override {}
    void Update(float) override {}
    void Draw() override {}
    void DrawEditorOverlay(bool, int) override {}
};

// One 'e' at row 100, column 0 and '0' in the other 39999 cells, plus a single receiver element,
// so the text is the same on every call.
std::string FullLevel()
{
    std::string text = "<Level name=\"full\"><Chips><Chip n=\"1\"/><Chip n=\"2\"/><Chip n=\"3\"/><Chip n=\"4\"/></Chips>"
                       "<PosLevel x=\"0\" y=\"0\"/>";
    for (int row = 0; row < 200; ++row) {
        text += "<Line>";
        for (int col = 0; col < 200; ++col)
            text += row == 100 && col == 0 ? 'e' : '0';
        text += "</Line>";
    }
    return text + "<EnergyReceivers><EnergyReceiver/></EnergyReceivers></Level>";
}

// Stream buffer iterators skip no white space, so the bytes arrive unchanged. A file that cannot
// be opened gives an empty result. Both the state file and the plain file are read this way, which
// keeps the reading cost alike.
Bytes ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Sets up the full field and its saved bytes for one benchmark run. It changes two things the
// whole process shares, the working directory and the field services, so two of these must not be
// alive at once.
struct FullField {
    FullField() : folder("vantorel-bench-state-")
    {
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        std::filesystem::create_directories("Levels");
        std::ofstream("Levels/full.xml", std::ios::binary) << FullLevel();
        // Set before the load, because the level text contains a receiver element.
        FieldServices::Get().EnergyReceiver = [] { return std::unique_ptr<FieldReceiver>(new BenchReceiver); };
        field = std::make_unique<GameField>("GameField");
        field->LoadLevel("full", true);
        field->ResetEnergy(true);
        field->energyHead = field->lastCameraHead = field->energySource;
        // Each part gets a cell of its own: x runs from 5 to 1904, then y steps by 10. Part 1899
        // lands at (1904, 5), part 1900 at (5, 15).
        for (int i = 0; i < EnergyPool::kSize; ++i)
            field->SpawnEnergyPart(0, 5 + (i % 1900), 5 + (i / 1900) * 10, 50);
        // This first save gives the size for the buffers of both benchmarks and the input for the
        // restore.
        FieldStateWriter out(bytes);
        field->SaveState(out);
    }
    // The field goes first, while the services and the working directory it was built with are
    // still in place. Resetting the services drops the bench receiver's factory, so later
    // benchmarks do not get it. The directory is restored here because the folder member is
    // destroyed only after this body.
    ~FullField()
    {
        field.reset();
        FieldServices::Get() = FieldServices();
        std::filesystem::current_path(saved);
    }
    // Declared first, so it is made before the other members and destroyed after them.
    testsupport::TempFolder folder;
    std::filesystem::path saved;
    std::unique_ptr<GameField> field;
    Bytes bytes;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_SaveLargestField(benchmark::State& state)
{
    FullField full;
    const std::string path = full.folder / "state.bin";
    const std::string plain = full.folder / "plain.bin";
    // Only the size matters here: the baseline writes as many bytes as the state file has.
    const Bytes same(full.bytes.size(), 0x5A);
    Clock::duration memory{}, file{}, bare{};
    for (auto _ : state) {
        auto start = Clock::now();
        Bytes bytes;
        // Room for the whole state up front, so the timed save does not include regrowing and
        // copying the buffer.
        bytes.reserve(full.bytes.size());
        FieldStateWriter out(bytes);
        benchmark::DoNotOptimize(full.field->SaveState(out));
        auto middle = Clock::now();
        benchmark::DoNotOptimize(WriteFileSafely(path, bytes.data(), bytes.size()));
        auto end = Clock::now();
        memory += middle - start;
        // Measured from start and not from middle: the file time includes the save in memory. With
        // 2 ms in memory and 3 ms of writing, file grows by 5 ms.
        file += end - start;
        start = Clock::now();
        benchmark::DoNotOptimize(WriteFileSafely(plain, same.data(), same.size()));
        bare += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(full.bytes.size());
    state.counters["memory_ms"] = Seconds(memory) * 1000 / n;
    state.counters["file_ms"] = Seconds(file) * 1000 / n;
    state.counters["safe_write_ms"] = Seconds(bare) * 1000 / n;
    // Both totals cover the same passes, so the iteration count cancels out.
    state.counters["ratio"] = Seconds(file) / Seconds(bare);
}
// With a fixed count the library needs no trial runs to choose one, and each such run would build
// a FullField again.
BENCHMARK(BM_SaveLargestField)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RestoreLargestField(benchmark::State& state)
{
    FullField full;
    const std::string path = full.folder / "state.bin";
    const std::string plain = full.folder / "plain.bin";
    // Both files are written before the loop, so the timed part only reads them.
    WriteFileSafely(path, full.bytes.data(), full.bytes.size());
    const Bytes same(full.bytes.size(), 0x5A);
    WriteFileSafely(plain, same.data(), same.size());
    Clock::duration memory{}, file{}, bare{};
    std::string failure;
    for (auto _ : state) {
        auto start = Clock::now();
        // The field is restored from its own saved bytes, so the passes all load the same state. A
        // new reader each time starts again at the first byte.
        FieldStateReader in(full.bytes);
        if (!full.field->LoadState(in, failure))
            state.SkipWithError(failure.c_str());
        memory += Clock::now() - start;
        start = Clock::now();
        // Unlike the save, the file time has its own start: it covers reading the file and a
        // second full load, without the load from memory above.
        const Bytes read = ReadWhole(path);
        FieldStateReader fromFile(read);
        benchmark::DoNotOptimize(full.field->LoadState(fromFile, failure));
        file += Clock::now() - start;
        start = Clock::now();
        benchmark::DoNotOptimize(ReadWhole(plain).size());
        bare += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["memory_ms"] = Seconds(memory) * 1000 / n;
    state.counters["file_ms"] = Seconds(file) * 1000 / n;
    state.counters["whole_read_ms"] = Seconds(bare) * 1000 / n;
    state.counters["ratio"] = Seconds(file) / Seconds(bare);
}
BENCHMARK(BM_RestoreLargestField)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
