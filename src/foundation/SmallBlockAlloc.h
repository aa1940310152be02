#pragma once

#include <cstddef>

// Allocator for the many small objects of the match-3 field. Blocks under 2048
// bytes come from one free list per exact size (the block freed last is the first
// handed out again); larger ones from the ordinary heap. Blocks are handed out
// zero-filled; a freed block is filled with 0xFE. Main thread only.
void* SmallBlockAlloc(std::size_t size);
// `size` must be the size the block was allocated with; a null pointer is ignored.
void SmallBlockFree(void* block, std::size_t size);
