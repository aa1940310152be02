/*
 * Holds one replaceable morph lookup in a function-local static, built on first use, and answers
 * name queries through it.
 */
#include "particles/MorphSeam.h"

#include <utility>

namespace {

MorphMapLookup& Lookup()
{
    static MorphMapLookup lookup;
    return lookup;
}

}  // namespace

MorphMapLookup SetMorphMapLookup(MorphMapLookup lookup)
{
    return std::exchange(Lookup(), std::move(lookup));
}

std::shared_ptr<MorpherInterface> FindMorph(const std::string& name)
{
    return Lookup() ? Lookup()(name) : nullptr;
}
