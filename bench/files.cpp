// The file layer's overhead against plain library calls: reading a 1 MiB file
// and looking up 1,000 names in the tar packs versus std::ifstream and a hash set.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/FileAccess.h"
#include "foundation/FileStream.h"
#include "foundation/PackedTextures.h"
#include "foundation/StringUtils.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 1 << 20;
constexpr int kNames = 1000;

void AppendTarMember(std::string& tar, const std::string& name, const std::string& data)
{
    char header[512] = {};
    std::memcpy(header, name.data(), std::min<std::size_t>(name.size(), 100));
    std::snprintf(header + 124, 12, "%011o", static_cast<unsigned>(data.size()));
    header[156] = '0';
    tar.append(header, sizeof header);
    tar += data;
    tar.append((512 - data.size() % 512) % 512, '\0');
}

// A working folder holding "bench.tar" (the big file and 1,000 small entries)
// and the big file on disk, made once per run and removed at exit.
struct Fixture {
    testsupport::TempFolder folder{"vantorel-bench-"};
    std::vector<std::string> names;  // as data would write them: mixed case, backslashes

    Fixture()
    {
        if (!folder.Made())
            std::abort();
        fs::current_path(folder.Path());

        std::string big(kFileSize, '\0');
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>('a' + i % 26);
        std::ofstream("big.bin", std::ios::binary) << big;

        std::string tar;
        AppendTarMember(tar, "big.bin", big);
        for (int i = 0; i < kNames; ++i) {
            const std::string name = "textures/level" + std::to_string(i % 40) + "/item_" + std::to_string(i) + ".png";
            AppendTarMember(tar, name, "x");
            names.push_back("Textures\\Level" + std::to_string(i % 40) + "\\Item_" + std::to_string(i) + ".PNG");
        }
        tar.append(1024, '\0');
        std::ofstream("bench.tar", std::ios::binary) << tar;
        PackedTextures::Instance();
    }
};

const Fixture& Files()
{
    static const Fixture fixture;
    return fixture;
}

void BM_ReadFile_Ifstream(benchmark::State& state)
{
    Files();
    for (auto _ : state) {
        std::ifstream in("big.bin", std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_ReadFile_Ifstream);

void BM_ReadFile_ReadWholeFile(benchmark::State& state)
{
    Files();
    for (auto _ : state) {
        int size = 0;
        auto bytes = ReadWholeFile("big.bin", &size, 1);
        benchmark::DoNotOptimize(bytes.get());
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_ReadFile_ReadWholeFile);

// A packed entry copied out of the mapping, as a loader does.
void BM_ReadFile_PackedStream(benchmark::State& state)
{
    Files();
    std::vector<char> buffer(kFileSize);
    for (auto _ : state) {
        FileStream stream("big.bin", 0);
        benchmark::DoNotOptimize(stream.Read(buffer.data(), buffer.size()));
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_ReadFile_PackedStream);

void BM_Lookup1000_HashSet(benchmark::State& state)
{
    const Fixture& files = Files();
    std::unordered_set<std::string> set;
    std::vector<std::string> keys;
    for (const std::string& name : files.names) {
        keys.push_back(ToForwardSlashes(ToLowerUtf8(name)));
        set.insert(keys.back());
    }
    for (auto _ : state) {
        int found = 0;
        for (const std::string& key : keys)
            found += static_cast<int>(set.count(key));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_Lookup1000_HashSet);

// The names as data writes them, folded and searched in every pack.
void BM_Lookup1000_Packs(benchmark::State& state)
{
    const Fixture& files = Files();
    const PackedTextures& packs = PackedTextures::Instance();
    for (auto _ : state) {
        int found = 0;
        for (const std::string& name : files.names)
            found += static_cast<int>(static_cast<bool>(packs.Find(name)));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_Lookup1000_Packs);

// Disk look-ups of a wrongly cased name go through the cached folder listing.
void BM_Lookup_DiskCaseFallback(benchmark::State& state)
{
    Files();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileExists("BIG.BIN"));
}
BENCHMARK(BM_Lookup_DiskCaseFallback);

}  // namespace
