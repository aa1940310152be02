// A quest-sized save stream (10,000 mixed values and 200 messages with three
// variables each) written and read back through the value routines, beside
// copying the same bytes with memcpy. The write gathers the bytes in memory
// and is dropped before the safe write (whose sync would swamp the
// routines); the read runs over the same bytes in memory. The ratio counter
// is the routines' time over the copy's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Message.h"
#include "game/faerie/SaveStream.h"

namespace {

constexpr int kValues = 10000;
constexpr int kMessages = 200;

struct Record {
    std::int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    FPoint p;
};

struct QuestSized {
    QuestSized()
    {
        records.resize(kValues / 5);
        for (std::size_t n = 0; n < records.size(); ++n) {
            records[n] = {int(n), float(n) * 0.5f, n % 2 == 0, "item" + std::to_string(n), FPoint(float(n), 1.0f)};
        }
        for (int n = 0; n < kMessages; ++n) {
            Message m("Publisher" + std::to_string(n), "data", n);
            m.getVariables().setInt("count", n);
            m.getVariables().setString("name", "value");
            m.getVariables().setFPoint("where", FPoint(1.5f, 2.5f));
            messages.push_back(m);
        }
    }
    // Every value goes through its routine, in the save's order.
    bool Transfer(std::vector<Record>& r, std::vector<Message>& m)
    {
        bool ok = true;
        for (Record& record : r)
            ok = SerializeInt(record.i) && SerializeInt(record.f) && SerializeBool(record.b) &&
                 SerializeString(record.s) && SerializeInt(record.p) && ok;
        for (Message& message : m)
            ok = SerializeMessage(message) && ok;
        return ok;
    }

    std::vector<Record> records;
    std::vector<Message> messages;
};

void BM_SaveStreamQuestSized(benchmark::State& state)
{
    QuestSized data;
    using Clock = std::chrono::steady_clock;
    Clock::duration routines{}, copies{};
    std::string bytes;
    for (auto _ : state) {
        const auto start = Clock::now();
        OpenSaveStream(0, "bench_unused.sav");
        data.Transfer(data.records, data.messages);
        bytes.assign(SaveStreamBytes());
        ResetSaveStream();
        std::vector<Record> readRecords(data.records.size());
        std::vector<Message> readMessages(data.messages.size());
        OpenSaveStreamOnBytes(bytes);
        const bool ok = data.Transfer(readRecords, readMessages);
        CloseSaveStream();
        benchmark::DoNotOptimize(ok);
        const auto middle = Clock::now();
        std::string copy(bytes.size(), '\0');
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        std::string back(bytes.size(), '\0');
        std::memcpy(back.data(), copy.data(), copy.size());
        benchmark::DoNotOptimize(back.data());
        const auto end = Clock::now();
        routines += middle - start;
        copies += end - middle;
    }
    state.counters["ratio_to_memcpy"] = static_cast<double>(routines.count()) / static_cast<double>(copies.count());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveStreamQuestSized)->Unit(benchmark::kMicrosecond);

}  // namespace
