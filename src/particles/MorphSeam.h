#pragma once
// What mixed effects need of a texture morph and of the global morph map. The
// morph library fills the lookup; until it does, no name is found.

#include <functional>
#include <memory>
#include <string>

class MorpherInterface {
public:
    virtual ~MorpherInterface() = default;

    // +1 runs forward; a cycled morph reverses the direction at its ends.
    int direction = 1;
    bool active = false;
    bool cycled = false;
    float lifetime = 1.0f;  // seconds
    float x = 0.0f;
    float y = 0.0f;

    virtual void SetProgress(float progress) = 0;  // 0..1
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
};

// The morph of that name, shared with the map; none when the map lacks it.
using MorphMapLookup = std::function<std::shared_ptr<MorpherInterface>(const std::string& name)>;

// Returns the previous lookup.
MorphMapLookup SetMorphMapLookup(MorphMapLookup lookup);
std::shared_ptr<MorpherInterface> FindMorph(const std::string& name);
