#pragma once
// Menu pieces that loop a static animation, now and then play a random one
// and answer a click with a click animation; each animation is a picture, a
// particle effect or a cycling morph. The masked kinds take a press only on
// the opaque pixels of their mask picture.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/field/features/EffectInstance.h"
#include "game/frontend/MenuItem.h"

class Morpher;

namespace Render {
class Texture;
}

namespace Menu {

class MixedItem : public Item {
public:
    enum AnimationKind { kPicture = 0, kEffect = 1, kMorpher = 2 };
    struct Entry {
        IPoint position{0, 0};
        std::string name;
        int animationKind = kPicture;
    };
    // Entry indices; kNone for no entry.
    static constexpr int kNone = -1;

    MixedItem() : Item(4) {}
    void Load(const TiXmlElement* element) override;
    void Update(float dt) override;
    void Draw() override;

    void StartEntry(int entry);
    void StopCurrent();
    void ClearEntries();

    float staticTime = 0.0f;
    float speed = 1.0f;
    std::vector<Entry> entries;
    int pending = kNone;
    int current = kNone;
    int staticEntry = kNone;
    int randomEntry = kNone;
    int clickEntry = kNone;
    std::shared_ptr<Morpher> morpher;
    Render::Texture* texture = nullptr;
    std::string textureName;
    EffectInstance effect;

private:
    std::set<std::string> missing_;
};

// A mixed item whose presses count only on the opaque pixels of its mask
// "#MainMenu" + the "Mask" "name", at the mask's "x", "y".
class MaskedMixedItem : public MixedItem {
public:
    void Load(const TiXmlElement* element) override;
    void Draw() override;
    bool MouseDown(const IPoint& point) override;

    bool maskVisible = false;
    Render::Texture* mask = nullptr;
    IPoint maskPosition{0, 0};
};

class ChestItem : public MaskedMixedItem {};
class CuckooItem : public MaskedMixedItem {};
class FishItem : public MaskedMixedItem {};
class KrakenItem : public MaskedMixedItem {};
class StumpItem : public MaskedMixedItem {};
class TelescopeItem : public MaskedMixedItem {};

// Also draws "#MainMenuPyramidShadow" at the "Shadow" point under everything.
class PyramidItem : public MaskedMixedItem {
public:
    void Load(const TiXmlElement* element) override;
    void Draw() override;

    IPoint shadowPosition{0, 0};
    Render::Texture* shadow = nullptr;
};

}  // namespace Menu
