/*
 * Runs scene items that switch between named animations. Load sorts the "Item" elements into roles
 * held as indices into entries. Update is where animations change: when the current one ends, it
 * starts a pending click, else the random one if the static has run long enough, else the static
 * again. MouseDown only queues a click, so the switch waits for the end of a cycle. current must
 * be kNone or a valid index, as Update, Draw and StopCurrent look up entries with it.
 */
#include "game/frontend/MenuMixedItems.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "game/decorations/MorphMap.h"
#include "game/frontend/MenuEffectItems.h"
#include "render/ResourceManagerImpl.h"
#include "render/Texture.h"

namespace Menu {

void MixedItem::ClearEntries()
{
    // Must run while entries still holds the current entry, because StopCurrent looks up its kind
    // there.
    StopCurrent();
    entries.clear();
    pending = staticEntry = randomEntry = clickEntry = kNone;
    texture = nullptr;
    textureName.clear();
}

void MixedItem::Load(const TiXmlElement* element)
{
    ClearEntries();
    Item::Load(element);
    if (!element)
        return;
    for (const TiXmlElement* item = element->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item")) {
        Entry entry;
        if (const char* name = item->Attribute("texture")) {
            entry.name = name;
            entry.animationKind = kPicture;
        } else if (const char* name = item->Attribute("morpher")) {
            entry.name = name;
            entry.animationKind = kMorpher;
        } else if (const char* name = item->Attribute("effect")) {
            entry.name = name;
            entry.animationKind = kEffect;
        } else {
            LogError("Menu item \"" + id_ + "\": an Item without texture, morpher or effect is skipped");
            continue;
        }
        const char* type = item->Attribute("type");
        if (!type) {
            LogError("Menu item \"" + id_ + "\": the Item \"" + entry.name + "\" without type is skipped");
            continue;
        }
        entry.position = ReadItemPoint(item);
        const int index = int(entries.size());
        entries.push_back(entry);
        // Two Items with the same type leave the later one in the role. With any other type the
        // entry is stored, but Update never picks it.
        const std::string role = type;
        if (role == "static")
            staticEntry = index;
        else if (role == "random")
            randomEntry = index;
        else if (role == "click")
            clickEntry = index;
    }
}

// An index outside entries changes nothing. The caller stops the old entry first, as Update does.
// current is set even if the morph isn't found, and the next Update then moves on.
void MixedItem::StartEntry(int index)
{
    if (index < 0 || index >= int(entries.size()))
        return;
    const Entry& entry = entries[std::size_t(index)];
    switch (entry.animationKind) {
    case kPicture:
        // A static picture is started again on every Update, so the lookup is skipped while the
        // name is unchanged.
        if (!texture || textureName != entry.name) {
            texture = Core::resourceManager.GetTexture("#" + entry.name);
            textureName = entry.name;
        }
        break;
    case kEffect:
        effect.position = FPoint(float(entry.position.x), float(entry.position.y));
        StartEffect(entry.name, effect, missing_);
        break;
    case kMorpher:
        morpher = MorphMap::Get().Find(entry.name);
        if (morpher) {
            morpher->x = float(entry.position.x);
            morpher->y = float(entry.position.y);
            RestartCycledMorpher(*morpher);
        }
        break;
    default:
        break;
    }
    current = index;
}

void MixedItem::StopCurrent()
{
    if (current != kNone) {
        const int kind = entries[std::size_t(current)].animationKind;
        if (kind == kEffect)
            effect.Stop();
        else if (kind == kMorpher)
            morpher.reset();
    }
    current = kNone;
}

void MixedItem::Update(float dt)
{
    // Also true when both are kNone, so an item with no static entry still counts up to its random
    // one.
    if (current == staticEntry)
        staticTime += dt;
    else
        staticTime = 0.0f;
    const float d = dt * speed;
    if (current != kNone) {
        const int kind = entries[std::size_t(current)].animationKind;
        // A missing effect or morph ends at once, as a picture does.
        if (kind == kEffect && effect.IsPlaying()) {
            effect.Update(d);
            if (effect.IsPlaying())
                return;
        } else if (kind == kMorpher && morpher) {
            morpher->Update(d);
            if (morpher->GetProgress() > 0.0f)
                return;
        }
    }
    StopCurrent();
    if (pending != kNone) {
        StartEntry(pending);
        // The fast finish asked for by MouseDown ends here, so the click plays at normal speed.
        speed = 1.0f;
        pending = kNone;
    } else if (randomEntry != kNone && staticTime > 10.0f) {
        // Reached only between cycles: with a static cycle of 3 seconds, staticTime passes 10
        // during the fourth and the random one starts at about 12.
        StartEntry(randomEntry);
    } else if (staticEntry != kNone) {
        StartEntry(staticEntry);
    }
}

void MixedItem::Draw()
{
    if (current == kNone)
        return;
    const Entry& entry = entries[std::size_t(current)];
    switch (entry.animationKind) {
    case kPicture:
        if (texture)
            texture->Draw(entry.position);
        break;
    case kEffect:
        effect.Draw();
        break;
    case kMorpher:
        if (morpher)
            morpher->Draw();
        break;
    default:
        break;
    }
}

void MaskedMixedItem::Load(const TiXmlElement* element)
{
    MixedItem::Load(element);
    const TiXmlElement* maskElement = element ? element->FirstChildElement("Mask") : nullptr;
    if (!maskElement)
        return;
    mask = Core::resourceManager.GetTexture("#MainMenu" + ReadItemString(maskElement, "name"));
    maskPosition = ReadItemPoint(maskElement);
    const std::string visible = ReadItemString(maskElement, "visible");
    // Only the first character counts: "1" shows the mask, "true" doesn't. A hidden mask still
    // serves MouseDown.
    maskVisible = !visible.empty() && visible[0] == '1';
}

void MaskedMixedItem::Draw()
{
    MixedItem::Draw();
    if (maskVisible && mask)
        mask->Draw(maskPosition);
}

bool MaskedMixedItem::MouseDown(const IPoint& point)
{
    if (!mask)
        return false;
    // A press at (250, 180) with the item at (200, 100) and the mask at (10, 20) tests mask pixel
    // (40, 60).
    const IPoint local(point.x - position_.x - maskPosition.x, point.y - position_.y - maskPosition.y);
    if (!mask->HitTest(local.x, local.y))
        return false;
    // A press during the random or click animation queues nothing, yet an opaque hit still returns
    // true.
    if (clickEntry != kNone && current == staticEntry) {
        // The static cycle finishes three times faster, then the click plays.
        pending = clickEntry;
        speed = 3.0f;
    }
    return true;
}

void PyramidItem::Load(const TiXmlElement* element)
{
    MaskedMixedItem::Load(element);
    shadow = Core::resourceManager.GetTexture("#MainMenuPyramidShadow");
    shadowPosition = ReadItemPoint(element ? element->FirstChildElement("Shadow") : nullptr);
}

void PyramidItem::Draw()
{
    if (shadow)
        shadow->Draw(shadowPosition);
    MaskedMixedItem::Draw();
}

}  // namespace Menu
