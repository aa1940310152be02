#pragma once
// Allocation through the small-block allocator by exact object size, for the
// many short-lived objects of the field. Main thread only.

#include <cstddef>
#include <new>

#include "foundation/SmallBlockAlloc.h"

class Poolable {
public:
    static void* operator new(std::size_t size)
    {
        void* block = SmallBlockAlloc(size);
        if (!block)
            throw std::bad_alloc();
        return block;
    }
    // The sized form: a class with a virtual destructor is freed with the
    // size of its most derived type, the size it was allocated with.
    static void operator delete(void* block, std::size_t size) { SmallBlockFree(block, size); }
};
