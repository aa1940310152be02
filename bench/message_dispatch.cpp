// 10,000 messages put into the queue and dispatched by the screen to a layer
// with a C++ handler, beside the same messages through a plain std::deque with
// the same handler call. "Overhead" reports queue time / deque time: the cost
// of the queue's lock, its copies and the screen's lock guard.

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>

#include "foundation/Message.h"
#include "foundation/MessageFunc.h"
#include "gui/GUIManager.h"
#include "gui/Layer.h"
#include "gui/MessageManagerImpl.h"
#include "gui/ScreenImpl.h"

namespace {

constexpr int kMessages = 10000;

class CountingHandler : public MessageFunc {
public:
    void Invoke(const Message& message) override { total += message.getIntegerParam(); }
    long long total = 0;
};

using Clock = std::chrono::steady_clock;

double ThroughQueue(Core::MessageManagerImpl& queue, Core::ScreenImpl& screen, const Message& message)
{
    const auto start = Clock::now();
    for (int i = 0; i < kMessages; ++i)
        queue.putMessage(message);
    screen.DispatchMessages();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ThroughDeque(MessageFunc& handler, const Message& message)
{
    const auto start = Clock::now();
    std::deque<Message> plain;
    for (int i = 0; i < kMessages; ++i)
        plain.push_back(message);
    while (!plain.empty()) {
        const Message front = std::move(plain.front());
        plain.pop_front();
        handler.Invoke(front);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DispatchTenThousandMessages(benchmark::State& state)
{
    Core::GUIManager gui;
    Core::MessageManagerImpl queue;
    Core::ScreenImpl screen(queue, gui);
    Layer layer;
    auto handler = std::make_unique<CountingHandler>();
    CountingHandler* counting = handler.get();
    layer.SetHandler(std::move(handler));
    screen.pushLayer(&layer);
    const Message message("Button", "press", 1);

    double queueSeconds = 0.0;
    double dequeSeconds = 0.0;
    for (auto _ : state) {
        queueSeconds += ThroughQueue(queue, screen, message);
        dequeSeconds += ThroughDeque(*counting, message);
    }
    benchmark::DoNotOptimize(counting->total);
    state.counters["queue_us"] = benchmark::Counter(queueSeconds * 1e6 / double(state.iterations()));
    state.counters["deque_us"] = benchmark::Counter(dequeSeconds * 1e6 / double(state.iterations()));
    state.counters["Overhead"] = benchmark::Counter(dequeSeconds > 0.0 ? queueSeconds / dequeSeconds : 0.0);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_DispatchTenThousandMessages)->Unit(benchmark::kMillisecond);

}  // namespace
