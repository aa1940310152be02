#include "foundation/SmallBlockAlloc.h"

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kSmallLimit = 2048;
constexpr std::size_t kBlocksPerRefill = 64;

struct Pool {
    std::array<std::vector<void*>, kSmallLimit> freeLists;
    std::vector<std::unique_ptr<unsigned char[]>> chunks;

    void Refill(std::size_t size)
    {
        // A size-0 block still needs an address of its own.
        const std::size_t stride = size == 0 ? 1 : size;
        chunks.push_back(std::make_unique<unsigned char[]>(kBlocksPerRefill * stride));
        unsigned char* chunk = chunks.back().get();
        std::vector<void*>& list = freeLists[size];
        // Pushed in reverse so the chunk is handed out from its start.
        for (std::size_t i = kBlocksPerRefill; i-- > 0;)
            list.push_back(chunk + i * stride);
    }
};

// Never destroyed: objects of other globals may still free blocks while the
// process exits. The memory stays with the process, as the lists never shrink.
Pool& ThePool()
{
    static Pool* const pool = new Pool;
    return *pool;
}

}  // namespace

void* SmallBlockAlloc(std::size_t size)
{
    void* block;
    if (size >= kSmallLimit) {
        block = ::operator new(size);
    } else {
        Pool& pool = ThePool();
        std::vector<void*>& list = pool.freeLists[size];
        if (list.empty())
            pool.Refill(size);
        block = list.back();
        list.pop_back();
    }
    std::memset(block, 0, size);
    return block;
}

void SmallBlockFree(void* block, std::size_t size)
{
    if (!block)
        return;
    if (size >= kSmallLimit) {
        ::operator delete(block);
        return;
    }
    std::memset(block, 0xFE, size);
    ThePool().freeLists[size].push_back(block);
}
