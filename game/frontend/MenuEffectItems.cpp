/*
 * Plays the menu scene's particle effects: one started at load, and a spot that alternates a
 * static animation with effects picked at random. The spot's mode, chosen at load, decides which
 * of three update methods runs: plain pauses, a repeated static effect, or a cycling morph. All of
 * them play the random effect in the same slot, and the static modes count repeats down to decide
 * when it is due. Starts by name go through StartEffect, which records names the library lacks.
 */
#include "game/frontend/MenuEffectItems.h"

#include <tinyxml.h>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/Random.h"
#include "game/decorations/MorphMap.h"
#include "particles/EffectLibrary.h"

namespace Menu {

namespace {

float NewPause() { return 3.0f + math::RandFraction() * 3.0f; }

}  // namespace

// Also brings back a morph that UpdateStaticMorpher has hidden and switched off.
void RestartCycledMorpher(Morpher& morpher)
{
    morpher.cycled = true;
    morpher.visible = true;
    morpher.Start();
}

bool StartEffect(const std::string& name, EffectInstance& slot, std::set<std::string>& missing)
{
    if (!EffectLibrary::Instance().Find(name)) {
        slot.Stop();
        // The slot keeps the missing name, because EffectRandomItem::Update looks up
        // staticEffect.name in the same set to fall back to pauses.
        slot.name = name;
        if (missing.insert(name).second)
            EffectLibrary::Instance().GetEffect(name);  // logs the miss
        return false;
    }
    EffectHolder::SetEffect(name, slot);
    return slot.IsPlaying();
}

void EffectItem::Load(const TiXmlElement* element)
{
    effect.Stop();
    // Has to come before StartEffect, since the id read here is the effect's name.
    Item::Load(element);
    StartEffect(id_, effect, missing_);
}

void EffectItem::Update(float dt) { effect.Update(dt); }

void EffectItem::Draw() { effect.Draw(); }

EffectRandomItem::EffectRandomItem() : Item(1), pauseTimer(NewPause()) {}

void EffectRandomItem::Load(const TiXmlElement* element)
{
    mainEffect.Stop();
    staticEffect.Stop();
    Item::Load(element);
    if (!element)
        return;
    if (const TiXmlElement* still = element->FirstChildElement("Static")) {
        if (const char* effectName = still->Attribute("effect")) {
            mode = kStaticEffect;
            // A fraction of 0.5 gives 2 + int(2.5) = 4 repeats.
            repeatCount = 2 + int(math::RandFraction() * 5.0f);
            StartEffect(effectName, staticEffect, missing_);
        }
        // Read after "effect", so when both attributes are present the morph's mode and count win.
        if (const char* morpherName = still->Attribute("morpher")) {
            mode = kStaticMorpher;
            repeatCount = 3 + int(math::RandFraction() * 5.0f);
            morpher = MorphMap::Get().Find(morpherName);
            if (morpher) {
                RestartCycledMorpher(*morpher);
                const IPoint at = ReadItemPoint(still);
                morpher->x = float(at.x);
                morpher->y = float(at.y);
            } else {
                LogError("Menu item \"" + id_ + "\": no morpher " + morpherName);
            }
        }
    }
    for (const TiXmlElement* item = element->FirstChildElement("Item"); item;
         item = item->NextSiblingElement("Item"))
        names.push_back(ReadItemString(item, "name"));
}

void EffectRandomItem::StartRandomEffect()
{
    // With an empty list there is no valid index to pick.
    if (names.empty())
        return;
    const int index = math::RandomInt(int(names.size()));
    StartEffect(names[std::size_t(index)], mainEffect, missing_);
}

void EffectRandomItem::Update(float dt)
{
    switch (mode) {
    case kPauses:
        UpdatePauses(dt);
        break;
    case kStaticEffect:
        // A static effect the library lacks would "end" every frame: the spot
        // waits between random effects instead, as without a static animation.
        if (missing_.count(staticEffect.name))
            UpdatePauses(dt);
        else
            UpdateStaticEffect(dt);
        break;
    case kStaticMorpher:
        // Without its morph the spot waits between random effects instead:
        // the morph's "cycle end" would come every frame.
        if (morpher)
            UpdateStaticMorpher(dt);
        else
            UpdatePauses(dt);
        break;
    default:
        break;
    }
}

// The timer runs only while no random effect plays, so a pause is measured from the end of the
// last one. It is renewed even when nothing started, which puts the next try a whole pause away.
void EffectRandomItem::UpdatePauses(float dt)
{
    if (mainEffect.IsPlaying()) {
        mainEffect.Update(dt);
        return;
    }
    pauseTimer -= dt;
    if (pauseTimer < 0.0f) {
        StartRandomEffect();
        pauseTimer = NewPause();
    }
}

void EffectRandomItem::UpdateStaticEffect(float dt)
{
    mainEffect.Update(dt);
    staticEffect.Update(dt);
    if (mainEffect.IsPlaying() || staticEffect.IsPlaying())
        return;
    // Each time both slots fall silent one repeat is used up. A count of 4 at load gives four
    // static plays, the first started by Load, and then a random effect. The end of a random
    // effect takes a repeat too, so a later count of 4 gives three static plays.
    if (--repeatCount == 0) {
        StartRandomEffect();
        repeatCount = 2 + int(math::RandFraction() * 5.0f);
    } else {
        StartEffect(staticEffect.name, staticEffect, missing_);
    }
}

void EffectRandomItem::UpdateStaticMorpher(float dt)
{
    mainEffect.Update(dt);
    morpher->Update(dt);
    if (mainEffect.IsPlaying())
        return;
    // Progress back at 0 marks the end of a cycle; until then the count must not move.
    if (morpher->GetProgress() > 0.0f)
        return;
    if (--repeatCount == 0) {
        StartRandomEffect();
        repeatCount = 3 + int(math::RandFraction() * 5.0f);
        // Hidden and inactive while the random effect plays. The inactive flag is what makes a
        // later pass restart the morph.
        morpher->visible = false;
        morpher->active = false;
    } else if (!morpher->active) {
        RestartCycledMorpher(*morpher);
    }
}

void EffectRandomItem::Draw()
{
    mainEffect.Draw();
    staticEffect.Draw();
    if (morpher)
        morpher->Draw();
}

}  // namespace Menu

