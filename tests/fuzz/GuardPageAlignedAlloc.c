/* Preloaded in front of Electric Fence by scripts/guard_page_seeds.sh. Electric
 * Fence replaces malloc, free and memalign but not aligned_alloc, so a block
 * that libc's aligned_alloc made (OpenAL's mixer, aligned operator new) reached
 * its free as "address not from malloc()". Through memalign the block is one
 * of its guarded own. */
#include <errno.h>
#include <malloc.h>
#include <stddef.h>
#include <stdlib.h>

void* aligned_alloc(size_t alignment, size_t size)
{
    /* What C11 refuses: an alignment that is no power of two. */
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        errno = EINVAL;
        return NULL;
    }
    return memalign(alignment, size);
}
