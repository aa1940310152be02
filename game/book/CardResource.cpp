/*
 * Keeps the card's table of pictures and effects, which layers address by key instead of holding
 * entries themselves.
 */
#include "game/book/CardResource.h"

#include "particles/EffectLibrary.h"
#include "render/ResourceManagerImpl.h"

void AddCardResource(CardResources& resources, const std::string& key, const std::string& name, bool isEffect)
{
    // Layers may share a picture, so a second add must leave the loaded and needed flags as they
    // are.
    if (resources.count(key) != 0)
        return;
    CardResource& entry = resources[key];
    entry.name = name;
    entry.isEffect = isEffect;
}

void MarkCardResourceNeeded(CardResources& resources, const std::string& key)
{
    const auto found = resources.find(key);
    if (found != resources.end())
        found->second.needed = true;
}

void ReleaseCardResourceIfUnneeded(CardResources& resources, const std::string& key)
{
    const auto found = resources.find(key);
    if (found == resources.end())
        return;
    CardResource& entry = found->second;
    if (!entry.loaded || entry.needed)
        return;
    if (entry.isEffect)
        EffectLibrary::Instance().ReleaseEffectResources(entry.name);
    else
        Core::resourceManager.ReleaseResource(entry.name);
    // With the flag cleared, a repeated call returns early and does not release the resource
    // twice.
    entry.loaded = false;
}
