#pragma once

#include <atomic>

// An object shared through an intrusive count. It starts with one reference,
// its creator's; ReleaseReference drops one, from any thread, and destroys the
// object with the last.
class ReferenceCounted {
public:
    ReferenceCounted() = default;
    ReferenceCounted(const ReferenceCounted&) = delete;
    ReferenceCounted& operator=(const ReferenceCounted&) = delete;
    virtual ~ReferenceCounted() = default;

    void AddReference() { references_.fetch_add(1, std::memory_order_relaxed); }
    int ReferenceCount() const { return references_.load(std::memory_order_acquire); }

private:
    template <class T>
    friend void ReleaseReference(T*& object);
    // True when this was the last reference.
    bool DropReference() { return references_.fetch_sub(1, std::memory_order_acq_rel) == 1; }

    std::atomic<int> references_{1};
};

// Drops the caller's reference and forgets the pointer; null does nothing.
template <class T>
void ReleaseReference(T*& object)
{
    if (!object)
        return;
    ReferenceCounted* counted = object;
    object = nullptr;
    if (counted->DropReference())
        delete counted;
}
