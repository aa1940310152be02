#pragma once
// One picture or effect a card's layers draw, and the card's table of them.
// Layers add their entries while they load and mark them needed while they
// show; the card uploads and releases by the table.

#include <map>
#include <string>

struct CardResource {
    bool loaded = false;
    bool needed = false;
    std::string name;  // the texture id, or the effect's name
    bool isEffect = false;
};

// Keyed by the texture id, or "eff_" + the effect name, so a texture and an
// effect of one name never share an entry.
using CardResources = std::map<std::string, CardResource>;

// Adds the entry only when the key is absent; entries are never removed.
void AddCardResource(CardResources& resources, const std::string& key, const std::string& name, bool isEffect);
// Marks the entry of that key needed; nothing for an absent key.
void MarkCardResourceNeeded(CardResources& resources, const std::string& key);
// Releases the entry when it is loaded and not needed (through the effect
// library for an effect, else the resource manager) and clears loaded.
void ReleaseCardResourceIfUnneeded(CardResources& resources, const std::string& key);
